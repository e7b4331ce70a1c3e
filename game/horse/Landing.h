#pragma once
// Landing grades: after a player jump high enough, the first touch of the hooves, the head or
// the backside is graded, shown as a floating label and counted for the daily quests.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine::animation {
class Animator;
}
namespace engine::render {
class MeshRenderer;
}
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Horse {

class HorseBodyCollider;

enum class LandingType : std::int32_t { Top = 0, Bot = 1, Head = 2, Ass = 3 };

// The three landing sensors of a horse (one each despite the plural names).
class HorseLandingColliders : public engine::Component {
 public:
  engine::Handle<HorseBodyCollider> botColliders;
  engine::Handle<HorseBodyCollider> headColliders;
  engine::Handle<HorseBodyCollider> assColliders;

  engine::Event<engine::Transform&> TouchBotEvent;
  engine::Event<engine::Transform&> TouchHeadEvent;
  engine::Event<engine::Transform&> TouchAssEvent;

  void Awake() override;

 private:
  std::vector<engine::ScopedSubscription> _sensorTouches;
};

// A floating label with a "Start" animation that shows and hides it.
class LandingNotificationItem : public engine::Component {
 public:
  static const int Start;  // hash of the trigger "Start"
  engine::Handle<engine::animation::Animator> notifyAnimator;
  void StartAnimation();
};

class LandingNotificationController : public engine::Component {
 public:
  glm::vec3 notifyPositionOffset{0, 1, 0};
  engine::Handle<LandingNotificationItem> backside;
  engine::Handle<LandingNotificationItem> excellent;
  engine::Handle<LandingNotificationItem> headshot;

  void Notify(LandingType type, const glm::vec3& notifyPosition);
};

// The grading state machine in the level scene; bound to every new horse by the level.
class LandingController : public engine::Component {
 public:
  engine::Handle<LandingNotificationController> landingNotification;
  float cooldownDuration = 3;
  float needJumpHeightY = 1;

  // PlayerControl is the level's player control; it must have a public `engine::Event<>
  // JumpEvent` raised after each allowed player jump. Binding again replaces the previous
  // binding (never a second subscription); the grading state carries over.
  template <class PlayerControl>
  void Init(HorseLandingColliders* horseLandingColliders, PlayerControl* mainGamePlayerControl,
            engine::Transform* horseModelBodyCenter) {
    Bind(horseLandingColliders, mainGamePlayerControl ? &mainGamePlayerControl->JumpEvent : nullptr,
         horseModelBodyCenter);
  }
  // The same with the jump event given directly.
  void Bind(HorseLandingColliders* horseLandingColliders, engine::Event<>* jumpEvent,
            engine::Transform* horseModelBodyCenter);

  bool IsNotifyReady() const;
  bool isJumped() const { return _isJumped; }
  bool isFlying() const { return _isFlying; }
  float cooldownTime() const { return _cooldownTime; }
  const glm::vec3& startJumpPosition() const { return _startJumpPosition; }

  void Update() override;

 private:
  void OnJump();
  void OnTouchBot(engine::Transform& sensor);
  void OnTouchHeadOrAss(engine::Transform& sensor, LandingType type);

  engine::Handle<engine::GameObject> _currentBodyCenterPosition;  // body centre's object
  // Each safe to end after its event's owner has gone.
  engine::ScopedSubscription _touchBot, _touchHead, _touchAss, _jump;

  glm::vec3 _startJumpPosition{0};
  float _cooldownTime = 0;
  bool _isJumped = false;
  bool _isFlying = false;
};

}  // namespace Horse
