#pragma once
// Level maps are data: assets/levels/*.json place ground pieces, the start and finish points,
// and any registered template (pick-ups, scenery, obstacles) by name. Each valid file becomes a
// map template named by its "name"; a file with errors is reported (file and field, or line and
// column) and left out, so the level that names it is skipped. Files are outside input: bounded
// in size, nesting, placements and extent; a map may not take the name of a template registered
// before it (one of the game's, or another map) nor place another map.
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace Game::MainGame::MainMapSystem {

struct LevelMapReport {
  std::vector<std::string> registered;  // template names
  std::vector<std::string> errors;      // "assets/levels/x.json: objects[2].template: ..."
};

// Reads one level document; registers it when valid. `report.registered` names the maps
// registered so far.
bool RegisterLevelMap(engine::Engine& engine, const std::string& displayPath,
                      const std::string& text, LevelMapReport& report);
// Every *.json in `dir`, in name order.
LevelMapReport RegisterLevelMaps(engine::Engine& engine, const std::string& dir,
                                 const std::string& displayDir = "assets/levels");

}  // namespace Game::MainGame::MainMapSystem
