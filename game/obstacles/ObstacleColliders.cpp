/*
 * Turns physics contacts into game reactions. The two reporters filter contacts by tag and raise
 * events; PlayerCollisionSound subscribes to them in Awake and answers with a sound and a
 * vibration, while ParticleTrigger reacts to its own trigger entry. Both reactions keep a timer
 * that Update counts down, and drop contacts while it is above zero. The vibration runs as a
 * coroutine that StartVibration restarts from the full count.
 */
#include "game/obstacles/ObstacleColliders.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameSettings/VibrationManager.h"
#include "game/sound/SoundManager.h"

namespace Obstacles {

using Tallowmere::Managers::GameSettingsSystem::VibrationManager;

// --- ObstacleCollisionCollider ---

void ObstacleCollisionCollider::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.collider || !collision.collider->gameObject().CompareTag(kPlayerTag)) return;
  TouchPlayerEvent.Raise(collision);
}

// --- ObstacleTriggerCollider ---

void ObstacleTriggerCollider::OnTriggerEnter(engine::Collider& other) {
  const engine::GameObject& o = other.gameObject();
  if (o.CompareTag(kObstacleTag)) {
    // The return stands outside this test, so an ignored obstacle ends the method as well and
    // raises nothing.
    if (!ignoreObstacleCollider) TouchObstacleEvent.Raise(other);
    return;
  }
  if (o.CompareTag(kPlayerTag)) {
    TouchPlayerEvent.Raise(other);
  } else if (o.CompareTag(kGroundTag)) {
    TouchGroundEvent.Raise(other);
  }
}

// --- ObstacleVibrationController ---

void ObstacleVibrationController::StartVibration() {
  // Refilled even when the object is inactive: remainingLoops() then reads loopCount although no
  // routine runs.
  _vibrateLoopRemain = loopCount;
  StopVibration();
  if (!gameObject().activeInHierarchy()) return;
  _vibrationRoutine = StartCoroutine(VibrationRoutine());
}

void ObstacleVibrationController::StopVibration() {
  if (_vibrationRoutine != 0) StopCoroutine(_vibrationRoutine);
  _vibrationRoutine = 0;
}

engine::Routine ObstacleVibrationController::VibrationRoutine() {
  // This suspension lets StartVibration store the routine's id before the last line clears it,
  // even with a loopCount of 0.
  co_await engine::NextFrame();
  while (_vibrateLoopRemain > 0) {
    co_await engine::WaitForSeconds(loopDelay);
    --_vibrateLoopRemain;
    VibrationManager::Instance().TriggerByType(vibrationType);
  }
  _vibrationRoutine = 0;
}

// --- PlayerCollisionSound ---

void PlayerCollisionSound::Awake() {
  // Both reporters lead to the same reaction; guarded, so a dead sound is never called.
  if (auto* c = obstacleCollisionCollider.Get())
    _collisionTouch = engine::ScopedSubscription(
        c->TouchPlayerEvent, *this, [this](const engine::Collision&) { OnPlayerTouch(); });
  if (auto* t = obstacleTriggerCollider.Get())
    _triggerTouch = engine::ScopedSubscription(t->TouchPlayerEvent, *this,
                                               [this](engine::Collider&) { OnPlayerTouch(); });
}

void PlayerCollisionSound::OnEnable() {
  if (_counterSet) return;  // the count is for the obstacle's life, set when first activated
  _counterSet = true;
  _remainPlayCounter = maxPlayCount;
}

void PlayerCollisionSound::Update() {
  if (_countdownTimer >= 0) _countdownTimer -= engine().time().deltaTime();
}

void PlayerCollisionSound::OnPlayerTouch() {
  if (_countdownTimer > 0) return;
  if (maxPlayCount > 0 && _remainPlayCounter <= 0) return;
  // With maxPlayCount 3 the counter goes 3, 2, 1, 0 and the fourth touch returns above; touches
  // during the countdown use up nothing. A maxPlayCount of 0 sets no limit.
  if (maxPlayCount != 0) --_remainPlayCounter;
  if (auto* v = vibrationController.Get()) v->StartVibration();
  SoundManager::Instance().PlayOneShot(soundType);
  _countdownTimer = countdownSec;
}

void PlayerCollisionSound::OnDisable() {
  _collisionTouch.Reset();
  _triggerTouch.Reset();
}

// --- ParticleTrigger ---

void ParticleTrigger::Update() {
  if (_countdownTimer >= 0) _countdownTimer -= engine().time().deltaTime();
}

void ParticleTrigger::PlayParticle() {
  if (auto* p = particle.Get()) p->Play();
  _countdownTimer = countdownSec;
}

void ParticleTrigger::OnTriggerEnter(engine::Collider& other) {
  // One countdown serves both tags, so an obstacle's burst also silences a horse that enters
  // within countdownSec.
  if (_countdownTimer > 0) return;
  const engine::GameObject& o = other.gameObject();
  if (o.CompareTag(kObstacleTag)) {
    PlayParticle();
  } else if (o.CompareTag(kPlayerTag)) {
    if (particleSound != SoundType::BackMusic) SoundManager::Instance().PlayOneShot(particleSound);
    if (auto* v = vibrationController.Get()) v->StartVibration();
    PlayParticle();
  }
}

}  // namespace Obstacles
