#pragma once
// Turns the player's press (a tap, a click, Space or the gamepad's south button) into a jump
// request. The on-screen jump button, when there is one, calls OnJump on click.
#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace Game::MainGame {

class MainGameInputController : public engine::Component {
 public:
  engine::Event<> JumpEvent;

  void EnableInput(bool isEnabled) { _isInputEnabled = isEnabled; }
  bool inputEnabled() const { return _isInputEnabled; }
  void OnJump() {
    if (_isInputEnabled) JumpEvent.Raise();
  }
  // Presses that no interface widget took count as taps on the jump button.
  void Update() override;

 private:
  bool _isInputEnabled = true;
};

}  // namespace Game::MainGame
