/*
 * Watches the horse's rigidbody and asks the main controller to free it once it has been still for
 * long enough. Init stores the handles and subscribes; a jump arms the watch, and victory or game
 * over disarms it. Update does the timing only while armed, and firing disarms the watch until the
 * next jump.
 */
#include "game/maingame/UnstuckController.h"

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/DataSystem/DataManager.h"
#include "game/core/EventsContainer.h"
#include "game/horse/HorseMoveController.h"
#include "game/maingame/MainGameController.h"
#include "game/maingame/MainGamePlayerControl.h"

namespace Game::MainGame {

void UnstuckController::Init(MainGameController* mainGameController,
                             MainGamePlayerControl* playerController,
                             Horse::HorseMoveController* horseModelGetMoveController) {
  _mainGameController = mainGameController;
  _playerController = playerController;
  _horseModelGetMoveController = horseModelGetMoveController;
  _rigid =
      horseModelGetMoveController ? horseModelGetMoveController->GetMovePartRigidbody() : nullptr;
  _unstuckTime = Managers::DataSystem::DataManager::Instance().GetHorseModelData().unstuckTimer;
  // Drop the old subscriptions first, so Init can run again for another horse without being tied
  // to the previous player control.
  Unsubscribe();
  Subscribe();
}

void UnstuckController::Subscribe() {
  if (auto* control = _playerController.Get())
    _jumpSub = engine::ScopedSubscription(control->JumpEvent, *this, [this] { OnJump(); });
  auto& hub = Managers::EventsContainer::Instance();
  _victorySub = engine::ScopedSubscription(hub.GameVictoryEvent, *this, [this] { OnGameOver(); });
  _overSub = engine::ScopedSubscription(hub.GameOverEvent, *this, [this] { OnGameOver(); });
}

void UnstuckController::Unsubscribe() {
  _jumpSub.Reset();
  _victorySub.Reset();
  _overSub.Reset();
}

void UnstuckController::Update() {
  if (!_isCanCheck) return;
  auto* rigid = _rigid.Get();
  if (!rigid) return;
  // Full speed, vertical part included. The top of a jump may count as still for a moment, but the
  // next faster frame clears the timer.
  const float speed = glm::length(rigid->velocity());
  if (speed < kStillSpeed) {
    _timer += engine().time().deltaTime();
    if (_timer >= _unstuckTime && !_isStill) {
      engine::Log::Info("Unstuck");
      // Both flags change before the call, so anything it sets off finds the watch already
      // disarmed. _isStill also holds back a second rescue until the horse has been seen moving.
      _isStill = true;
      _isCanCheck = false;
      if (auto* controller = _mainGameController.Get()) controller->UnstuckHorse();
    }
  } else {
    _timer = 0;
    _isStill = false;
  }
}

}  // namespace Game::MainGame
