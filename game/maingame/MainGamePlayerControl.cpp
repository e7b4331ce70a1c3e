/*
 * Decides which presses become jumps and whether a touch means a landing or a death. Init binds a
 * horse and fills the jump counter; Subscribe has to follow, because it attaches to that horse's
 * body. A jump needs both a remaining count and an expired delay. _isGrounded lets only the first
 * contact after leaving the ground count.
 */
#include "game/maingame/MainGamePlayerControl.h"

#include "game/core/DataSystem/DataManager.h"
#include "game/horse/HorseModel.h"
#include "game/maingame/MainGameInputController.h"

namespace Game::MainGame {

namespace {
constexpr double kGroundedAfterJumpSec = 0.4;  // a jump from the ground still counts as grounded
constexpr const char* kResetJumpCounter = "ResetJumpCounter";
}  // namespace

void MainGamePlayerControl::Init(Horse::HorseModel& horseModel) {
  _isGrounded = true;
  _mainGameData = Managers::DataSystem::DataManager::Instance().GetMainGameData();
  _horseModel = &horseModel;
  _remainingJumps = _mainGameData.maxJumpCount;
}

void MainGamePlayerControl::Subscribe() {
  Unsubscribe();  // one subscription per source, however often this is called
  if (auto* input = mainGameInputController.Get())
    _jumpInputSub = engine::ScopedSubscription(input->JumpEvent, *this, [this] { OnJumpInput(); });
  if (auto* horse = _horseModel.Get()) {
    if (auto* body = horse->GetHorseBodyController()) {
      _topSub = engine::ScopedSubscription(body->TouchTopEvent, *this,
                                           [this](Horse::ColliderType t) { OnTouchedTop(t); });
      _botSub = engine::ScopedSubscription(body->TouchBotEvent, *this,
                                           [this](Horse::ColliderType t) { OnTouchedBot(t); });
    }
  }
}

void MainGamePlayerControl::Unsubscribe() {
  _jumpInputSub.Reset();
  _topSub.Reset();
  _botSub.Reset();
}

void MainGamePlayerControl::Update() {
  if (_jumpDelayTimer > 0) _jumpDelayTimer -= engine().time().deltaTime();
}

void MainGamePlayerControl::ResetJumpCounter() {
  _remainingJumps = _mainGameData.maxJumpCount;
}
void MainGamePlayerControl::ResetJumpDelay() {
  _jumpDelayTimer = _mainGameData.delayBetweenJumpsSec;
}

void MainGamePlayerControl::OnJumpInput() {
  auto* horse = _horseModel.Get();
  // The horse hears of every press, even one that the limits below refuse.
  if (horse) horse->OnJumpInput();
  if (_remainingJumps <= 0 || _jumpDelayTimer > 0) return;
  Jump();
}

// A new jump restarts a pending grounded wait. With jumps at 0 and 0.3 seconds, the horse counts
// as grounded until 0.7, not 0.4.
void MainGamePlayerControl::Jump() {
  if (_notGroundedRoutine) {
    StopAllCoroutines();
    _notGroundedRoutine = 0;
  }
  if (_isGrounded) _notGroundedRoutine = StartCoroutine(NotGroundedRoutine());
  if (auto* horse = _horseModel.Get()) horse->Jump();
  --_remainingJumps;
  _jumpDelayTimer = _mainGameData.delayBetweenJumpsSec;
  JumpEvent.Raise();
}

engine::Routine MainGamePlayerControl::NotGroundedRoutine() {
  co_await engine::WaitForSeconds(kGroundedAfterJumpSec);
  _isGrounded = false;
  _notGroundedRoutine = 0;
}

// Landing on the top side kills only on the ground collider and without immortality. Otherwise it
// gives the jumps back after a delay, as a landing on the bottom does.
void MainGamePlayerControl::OnTouchedTop(Horse::ColliderType colliderType) {
  if (_isGrounded) return;
  _isGrounded = true;
  if (colliderType == Horse::ColliderType::Ground && !_isImmortal) {
    DeadEvent.Raise();
    return;
  }
  Invoke(kResetJumpCounter, _mainGameData.delayGroundResetJumpsSec, [this] { ResetJumpCounter(); });
}

void MainGamePlayerControl::OnTouchedBot(Horse::ColliderType) {
  if (_isGrounded) return;
  _isGrounded = true;
  Invoke(kResetJumpCounter, _mainGameData.delayGroundResetJumpsSec, [this] { ResetJumpCounter(); });
}

}  // namespace Game::MainGame
