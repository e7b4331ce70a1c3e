#pragma once
// The main loop, windowed or headless. Headless runs on a virtual clock of 1/60 s frames as fast
// as the machine allows; windowed runs on the real clock.
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/app/Options.h"

namespace engine {

class Engine;

struct AppHooks {
  // Registers scenes and templates; called once the engine exists.
  std::function<void(Engine&)> setup;
  // Called every frame before the engine's frame (for scripted play); may be empty.
  std::function<void(Engine&)> beforeFrame;
  // Adds the game's own figures to the --report document at exit; may be empty.
  std::function<void(Engine&, nlohmann::json&)> report;
};

// Returns the process exit code.
int RunApp(const AppOptions& options, const AppHooks& hooks);

// True when there is no display to open a window on (and no video driver was asked for).
bool NoDisplay();

}  // namespace engine
