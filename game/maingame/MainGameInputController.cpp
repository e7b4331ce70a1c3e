/*
 * Turns each new press into a jump request through OnJump.
 */
#include "game/maingame/MainGameInputController.h"

#include "engine/input/Press.h"

namespace Game::MainGame {

void MainGameInputController::Update() {
  if (engine::input::PressDown(engine().input())) OnJump();
}

}  // namespace Game::MainGame
