#pragma once
// The main loop, windowed or headless. Headless runs on a virtual clock of 1/60 s frames as fast
// as the machine allows; windowed runs on the real clock.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/Options.h"
#include "engine/physics/PhysicsSettings.h"

namespace engine {

class Engine;

// What the program is: its names, the engine it makes and its hooks into the loop.
struct AppConfig {
  std::string title;          // the window's
  std::string name = "game";  // the program's, in its messages and screenshot file names
  PhysicsSettings physics;    // the engine's physics world is made with these
  // Registers scenes and templates; called once the engine exists.
  std::function<void(Engine&)> setup;
  // Called every frame before the engine's frame (for scripted play); may be empty.
  std::function<void(Engine&)> beforeFrame;
  // Adds the game's own figures to the --report document at exit; may be empty.
  std::function<void(Engine&, nlohmann::json&)> report;
};

// Returns the process exit code.
int RunApp(const AppOptions& options, const AppConfig& config);

// True when there is no display to open a window on (and no video driver was asked for).
bool NoDisplay();

}  // namespace engine
