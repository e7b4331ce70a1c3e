#include "game/obstacles/windmill/Windmill.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "game/obstacles/ObstacleColliders.h"
#include "game/sound/SoundManager.h"

namespace Obstacles {

// --- MillRotor ---

void MillRotor::FixedUpdate() {
  const float step = degreesPerSecond * engine().time().fixedDeltaTime();
  const glm::quat turn = glm::angleAxis(glm::radians(step), glm::normalize(axis));
  transform().SetLocalRotation(transform().localRotation() * turn);
}

// --- MillController ---

engine::Transform* MillController::GetNotForbiddenPosition() const {
  auto* spot = permitPosition.Get();
  return spot ? &spot->transform() : nullptr;
}

void MillController::Awake() {
  Arm();
}

void MillController::Arm() {
  SetPartsTrigger(false);
  Disarm();  // one subscription per part, however often the mill arms
  for (const auto& part : cartColliders) {
    auto* p = part.Get();
    if (!p) continue;
    // The catch holds the horse to the sail it touched.
    const engine::Handle<engine::Rigidbody> sail(p->GetComponent<engine::Rigidbody>());
    _touches.emplace_back(p->TouchPlayerEvent, *this, [this, sail](const engine::Collision& c) {
      if (auto* body = sail.Get()) OnTouchPlayer(*body, c);
    });
  }
  _armed = true;
}

void MillController::Disarm() {
  _touches.clear();
  _armed = false;
}

void MillController::SetPartsTrigger(bool trigger) {
  for (const auto& part : cartColliders)
    if (auto* p = part.Get())
      if (auto* collider = p->GetComponent<engine::Collider>()) collider->SetIsTrigger(trigger);
}

void MillController::OnTouchPlayer(engine::Rigidbody& part, const engine::Collision& collision) {
  if (!_armed || _isStuck) return;
  if (!collision.collider || !collision.collider->IsAlive()) return;
  StuckableRef piece = StuckableRef::Of(collision.collider->gameObject());
  if (!piece) return;
  // Disarm first: whatever the catch sets off, no second contact is taken.
  Disarm();
  _stuckObject = piece;
  _isStuck = true;
  const engine::Handle<engine::Rigidbody> body(&part);
  piece.stuckable->PositionStickTo(body.Get());
  if (!IsAlive()) return;
  if (IStuckable* held = _stuckObject.Get())
    _unStuck = engine::ScopedSubscription(held->UnStuckEvent, *this, [this] { OnUnStuck(); });
  else
    return Release();  // the piece went in its own catch
  SoundManager::Instance().PlayOneShot(stuckSound);
  if (auto* v = vibrationController.Get()) v->StartVibration();
  onStuck.Raise();
}

void MillController::OnUnStuck() {
  Release();
}

void MillController::Release() {
  _unStuck.Reset();
  _stuckObject.Reset();
  _isStuck = false;
  if (auto* v = vibrationController.Get()) v->StopVibration();
  ResetTimer();
  SetPartsTrigger(true);  // the horse falls through
}

void MillController::Update() {
  if (_isStuck) {
    // The held horse was destroyed (a respawn) without a word: let go of it and re-arm.
    if (!_stuckObject) Release();
    return;
  }
  if (_timerSec <= 0) return;
  _timerSec -= engine().time().deltaTime();
  if (_timerSec <= 0) Arm();
}

}  // namespace Obstacles
