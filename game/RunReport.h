#pragma once
// The game's figures in the --report document a run leaves at exit: where the player's progress
// stands and what the bot played, so a test of the whole program judges the state reached.
#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace Game {

void AddToRunReport(engine::Engine& engine, nlohmann::json& report);

}  // namespace Game
