#pragma once
// How the game asks the engine to run: its physics and, for the program, its names.
#include "engine/app/App.h"
#include "engine/physics/PhysicsSettings.h"

namespace Game {

// The physics the horse's rig, jumps and landings are tuned to.
engine::PhysicsSettings PhysicsTuning();

// The program: title, name and physics (the hooks are the caller's).
engine::AppConfig AppConfig();

}  // namespace Game
