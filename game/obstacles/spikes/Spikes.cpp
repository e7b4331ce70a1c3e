/*
 * Throws up a horse piece that touches the obstacle, then rests. A contact reaches
 * OnPlayerContact, which does nothing while _trampolineTimer is above zero; otherwise it asks the
 * piece to jump, plays sound and vibration, squashes the model and starts the timer that Update
 * counts down. The base class keeps the timer, the resting scale and the contact subscription, so
 * a derived Awake must call the base one as well as Listen.
 */
#include "game/obstacles/spikes/Spikes.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/core/GameSettings/VibrationManager.h"
#include "game/core/ManagersContainer.h"
#include "game/obstacles/ObstacleColliders.h"
#include "game/obstacles/ObstacleContracts.h"
#include "game/quests/DailyQuestsManager.h"
#include "game/sound/SoundManager.h"

namespace Obstacles {

using Tallowmere::Managers::GameSettingsSystem::VibrationManager;

// --- TrampolineObstacle ---

void TrampolineObstacle::Awake() {
  // The scale every squash returns to; squashTarget must be set by now, and a scale given to the
  // model later is lost at the next bounce.
  _defaultScale = SquashTransform().localScale();
}

void TrampolineObstacle::Update() {
  // May end a little below zero, for example 0.010 - 0.016 = -0.006, which counts as rested
  // because the checks ask for more than zero.
  if (_trampolineTimer > 0) _trampolineTimer -= engine().time().deltaTime();
}

engine::Transform& TrampolineObstacle::SquashTransform() const {
  auto* target = squashTarget.Get();
  return target ? target->transform() : transform();
}

void TrampolineObstacle::Listen(ObstacleCollisionCollider* collider) {
  // Without a collider nothing is subscribed and the obstacle never bounces anyone.
  if (!collider) return;
  _contact = engine::ScopedSubscription(collider->TouchPlayerEvent, *this,
                                        [this](const engine::Collision& c) { OnPlayerContact(c); });
}

// Down to 0.8 of the resting scale in 0.1 s, then back in 0.25 s with a slight overshoot from
// OutBack.
void TrampolineObstacle::Squash() {
  engine::Transform& t = SquashTransform();
  // Both tweens target this controller, so a new bounce kills a squash still running.
  engine::KillTweens(this);
  // Taken from the stored scale, not the current one: squashes that interrupt each other would
  // otherwise add up, 0.8 * 0.8 = 0.64, and spring back to the wrong size.
  const glm::vec3 rest = _defaultScale;
  engine::DOScale(t, rest * 0.8f, 0.1f).SetTarget(this).SetLink(*this).OnComplete([this, &t, rest] {
    engine::DOScale(t, rest, 0.25f).SetEase(engine::Ease::OutBack).SetTarget(this).SetLink(*this);
  });
}

namespace {
// The piece the horse touched with, or null when the contact is already gone.
engine::GameObject* TouchingPiece(const engine::Collision& collision) {
  return collision.collider && collision.collider->IsAlive() ? &collision.collider->gameObject()
                                                             : nullptr;
}
}  // namespace

// --- CactusController ---

void CactusController::Awake() {
  TrampolineObstacle::Awake();
  Listen(cactusCollider.Get());
}

// A piece that cannot jump still gets the spike effect, and then the rest timer is not started.
// During the rest a contact gives neither jump nor effect.
void CactusController::OnPlayerContact(const engine::Collision& collision) {
  if (_trampolineTimer > 0) return;
  engine::GameObject* piece = TouchingPiece(collision);
  if (!piece) return;
  // Taken before the jump, because the raw pointer cannot tell afterwards whether the piece still
  // exists.
  const engine::Handle<engine::GameObject> pieceHandle(piece);
  if (auto* trampolinable = piece->GetComponent<ITrampolinable>()) {
    trampolinable->Trampoline(trampolineMultiplier);
    SoundManager::Instance().PlayOneShot(SoundType::Cactus);
    VibrationManager::Instance().TriggerMediumImpact();
    Squash();
    _trampolineTimer = trampolineTimerSec;
    if (auto* quests = Managers::ManagersContainer::Instance().dailyQuestsManager.Get())
      quests->AddQuestProgressByType(Managers::DailyQuestSystem::QuestType::TouchCactus, 1);
  }
  // A handler of the jump may have destroyed the horse.
  if (auto* alive = pieceHandle.Get())
    if (auto* effect = alive->GetComponent<IAvailableToStatusEffect>())
      effect->SetEffect(StatusEffect::Spike);
}

// --- FarmSpikeController ---

void FarmSpikeController::Awake() {
  TrampolineObstacle::Awake();
  Listen(spikeCollider.Get());
}

// Unlike the cactus, a piece without ITrampolinable is ignored altogether, and the piece is not
// used after the jump, so no handle is kept.
void FarmSpikeController::OnPlayerContact(const engine::Collision& collision) {
  if (_trampolineTimer > 0) return;
  engine::GameObject* piece = TouchingPiece(collision);
  auto* trampolinable = piece ? piece->GetComponent<ITrampolinable>() : nullptr;
  if (!trampolinable) return;
  trampolinable->Trampoline(trampolineMultiplier);
  SoundManager::Instance().PlayOneShot(SoundType::Cactus);
  VibrationManager::Instance().TriggerHeavyImpact();
  Squash();
  // From here further contacts are ignored, so two pieces of one horse landing together give a
  // single jump.
  _trampolineTimer = trampolineTimerSec;
}

}  // namespace Obstacles
