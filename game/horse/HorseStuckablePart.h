#pragma once
// A horse piece that obstacles can catch: a fixed joint from the rig's stuck object to the
// obstacle's body holds the horse until the player's next tap (allowed jump or not) or until the
// obstacle lets go.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/obstacles/ObstacleContracts.h"

namespace engine {
class FixedJoint;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace Horse {

class HorseMoveController;

class HorseStuckablePart : public engine::Component, public Obstacles::IStuckable {
 public:
  void Init(HorseMoveController* horseMoveController, engine::GameObject* stuckObject);

  // Caught again while held: a new body moves the catch there (the old holder hears
  // UnStuckEvent); the same body keeps the one joint. Either way one tap handler.
  void PositionStickTo(engine::Rigidbody* stickTo) override;
  void DisableStuck() override;
  bool IsStuck() const override;

  engine::GameObject* stuckObject() const { return _stuckObject.Get(); }
  engine::FixedJoint* stuckJoint() const { return _stuckObjectJoint.Get(); }

  void Awake() override;
  // A catch does not survive the horse: holders hear UnStuckEvent when a caught part goes.
  void OnDestroy() override;

 private:
  void OnJumpInput();
  void ListenToTap();
  void DropJoint();

  engine::Handle<HorseMoveController> _horseMoveController;
  engine::Handle<engine::GameObject> _stuckObject;
  engine::Handle<engine::FixedJoint> _stuckObjectJoint;
  engine::ScopedSubscription _tap;  // the move controller's JumpInputPressed, while caught
  bool _caught = false;
};

}  // namespace Horse
