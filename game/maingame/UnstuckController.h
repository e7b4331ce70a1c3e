/*
 * Component that joins jump and game-end events to a stillness timer run in Update. Call Init once
 * the horse exists; without a rigidbody to read, Update does nothing.
 */
#pragma once
// Respawns a horse that has lain still (its jump part below 0.1 m/s) for the catalogue's time
// after the player's last jump.
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace Horse {
class HorseMoveController;
}
namespace engine {
class Rigidbody;
}

namespace Game::MainGame {

class MainGameController;
class MainGamePlayerControl;

class UnstuckController : public engine::Component {
 public:
  static constexpr float kStillSpeed = 0.1f;

  void Init(MainGameController* mainGameController, MainGamePlayerControl* playerController,
            Horse::HorseMoveController* horseModelGetMoveController);
  void OnJump() { _isCanCheck = true; }
  void OnGameOver() { _isCanCheck = false; }

  void Update() override;

  // True from a jump until a rescue or the end of the game.
  bool watching() const { return _isCanCheck; }
  float stillTime() const { return _timer; }

 private:
  void Subscribe();
  void Unsubscribe();

  engine::Handle<MainGameController> _mainGameController;
  engine::Handle<MainGamePlayerControl> _playerController;
  engine::Handle<Horse::HorseMoveController> _horseModelGetMoveController;
  engine::Handle<engine::Rigidbody> _rigid;
  // Seconds of stillness before a rescue; Init replaces this default with the catalogue's value.
  float _unstuckTime = 3;
  // Counts up only while watching and still, and goes back to 0 when the horse moves.
  float _timer = 0;
  // Set once this spell of stillness has been dealt with; cleared by movement.
  bool _isStill = false;
  bool _isCanCheck = false;

  engine::ScopedSubscription _jumpSub, _victorySub, _overSub;
};

}  // namespace Game::MainGame
