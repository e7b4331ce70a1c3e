#pragma once
// The windmill: its turning sails catch the horse and carry it until the player taps; after a
// release the sails are passable for a moment so the horse drops clear, then they catch again.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/obstacles/IForbiddenPosition.h"
#include "game/obstacles/ObstacleContracts.h"
#include "game/obstacles/StuckableRef.h"
#include "game/sound/SoundType.h"

namespace engine {
class Collider;
class Rigidbody;
struct Collision;
}  // namespace engine

namespace Obstacles {

class ObstacleCollisionCollider;
class ObstacleVibrationController;

// Turns its object steadily about a local axis in the physics step; the kinematic sails under it
// follow.
class MillRotor : public engine::Component {
 public:
  glm::vec3 axis{1, 0, 0};
  float degreesPerSecond = 40;
  void FixedUpdate() override;
};

class MillController : public engine::Component, public IForbiddenPosition {
 public:
  engine::Handle<ObstacleVibrationController> vibrationController;
  // The sails: each its own kinematic body, collider and contact reporter.
  std::vector<engine::Handle<ObstacleCollisionCollider>> cartColliders;
  float stuckResetTimeSec = 2;
  engine::Handle<engine::GameObject> permitPosition;
  SoundType stuckSound = SoundType::MillScream;
  engine::Event<> onStuck;

  engine::Transform* GetNotForbiddenPosition() const override;
  void ResetTimer() { _timerSec = stuckResetTimeSec; }

  bool isStuck() const { return _isStuck; }
  bool isArmed() const { return _armed; }
  float timerSec() const { return _timerSec; }
  IStuckable* stuckObject() const { return _stuckObject.Get(); }

  void Awake() override;
  void Update() override;

 private:
  void Arm();
  void Disarm();
  void OnTouchPlayer(engine::Rigidbody& part, const engine::Collision& collision);
  void OnUnStuck();
  void Release();
  void SetPartsTrigger(bool trigger);

  StuckableRef _stuckObject;
  engine::ScopedSubscription _unStuck;  // the held piece's release
  bool _isStuck = false;
  bool _armed = false;
  float _timerSec = 0;
  std::vector<engine::ScopedSubscription> _touches;  // one a sail while armed
};

}  // namespace Obstacles
