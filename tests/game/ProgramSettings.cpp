// The game's tests run with the physics the game runs with.
#include "game/GameConfig.h"
#include "support/TestEngine.h"

engine::PhysicsSettings testing_support::ProgramPhysics() {
  return Game::PhysicsTuning();
}
