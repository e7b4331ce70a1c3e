#pragma once
// The reusable pieces obstacles are made of: two contact reporters (a solid collider and a
// trigger volume), a sound on touch, a particle burst on entry, and a short haptic pattern.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/GameSettings/Haptics.h"
#include "game/sound/SoundType.h"

namespace engine {
class Collider;
struct Collision;
namespace render {
class ParticleSystem;
}
}  // namespace engine

namespace Obstacles {

inline constexpr const char* kPlayerTag = "Player";
inline constexpr const char* kObstacleTag = "Obstacle";
inline constexpr const char* kGroundTag = "Ground";

// On an obstacle's solid collider (or its body): reports the horse touching it. Every family's
// solid parts use it; a listener that needs the touched part captures it when it subscribes.
class ObstacleCollisionCollider : public engine::Component {
 public:
  engine::Event<const engine::Collision&> TouchPlayerEvent;
  void OnCollisionEnter(const engine::Collision& collision) override;
};

// On an obstacle's trigger volume: reports what enters it, first match wins.
class ObstacleTriggerCollider : public engine::Component {
 public:
  bool ignoreObstacleCollider = false;
  engine::Event<engine::Collider&> TouchPlayerEvent;
  engine::Event<engine::Collider&> TouchObstacleEvent;
  engine::Event<engine::Collider&> TouchGroundEvent;
  void OnTriggerEnter(engine::Collider& other) override;
};

// A short haptic pattern: `loopCount` pulses, `loopDelay` apart, the first one frame plus one
// delay after the start.
class ObstacleVibrationController : public engine::Component {
 public:
  std::int32_t loopCount = 1;
  float loopDelay = 0.2f;
  Tallowmere::Managers::GameSettingsSystem::HapticTypes vibrationType =
      Tallowmere::Managers::GameSettingsSystem::HapticTypes::LightImpact;

  void StartVibration();
  void StopVibration();
  bool isVibrating() const { return _vibrationRoutine != 0; }
  std::int32_t remainingLoops() const { return _vibrateLoopRemain; }

 private:
  engine::Routine VibrationRoutine();
  engine::RoutineId _vibrationRoutine = 0;
  std::int32_t _vibrateLoopRemain = 0;
};

// A sound (and optionally a vibration) when the horse touches, at most every `countdownSec`
// and, with `maxPlayCount` above 0, that many times for the obstacle's life.
class PlayerCollisionSound : public engine::Component {
 public:
  engine::Handle<ObstacleCollisionCollider> obstacleCollisionCollider;
  engine::Handle<ObstacleTriggerCollider> obstacleTriggerCollider;
  float countdownSec = 0.1f;
  std::int32_t maxPlayCount = 0;
  engine::Handle<ObstacleVibrationController> vibrationController;
  SoundType soundType = SoundType::Ground;

  std::int32_t remainPlayCounter() const { return _remainPlayCounter; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  // Disabled for good: it does not listen again when enabled.
  void OnDisable() override;

 private:
  void OnPlayerTouch();

  float _countdownTimer = 0;
  std::int32_t _remainPlayCounter = 0;
  bool _counterSet = false;
  engine::ScopedSubscription _collisionTouch, _triggerTouch;
};

// On a trigger volume: a particle burst when the horse or an obstacle enters; for the horse
// also a sound and a vibration.
class ParticleTrigger : public engine::Component {
 public:
  engine::Handle<engine::render::ParticleSystem> particle;
  float countdownSec = 0.1f;
  SoundType particleSound = SoundType::BackMusic;  // BackMusic: no sound
  engine::Handle<ObstacleVibrationController> vibrationController;

  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void PlayParticle();
  float _countdownTimer = 0;
};

}  // namespace Obstacles
