// The engine's tests run on the engine's own defaults; a test that needs other physics says so.
#include "support/TestEngine.h"

engine::PhysicsSettings testing_support::ProgramPhysics() {
  return {};
}
