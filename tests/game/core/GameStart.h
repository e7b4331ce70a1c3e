#pragma once
// Starts the game's first scene in a fresh data folder, as a player's first run does, and
// reaches the save file and the managers.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Platform.h"
#include "game/GameSetup.h"
#include "game/core/ManagersContainer.h"
#include "support/TestEngine.h"

namespace game_test {

inline std::string ReadText(const std::string& path) {
  std::string text;
  engine::ReadFile(path, text);
  return text;
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Files in `dir` whose names start with `prefix`.
inline std::vector<std::string> FilesStartingWith(const std::string& dir,
                                                  const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().string());
  return out;
}

class GameStart {
 public:
  explicit GameStart(const std::string& name) : engine_(name) {}
  engine::Engine& engine() { return engine_.get(); }
  const std::string& dir() const { return engine_.dir(); }
  std::string savePath() const { return engine_.dir() + "/SavesJson.json"; }

  // Puts a save file in place before the start.
  void PlaceSave(const std::string& text) { WriteText(savePath(), text); }

  // The start-up's services without the route on to the level, so a test holds still.
  void Start() {
    Game::RegisterContent(engine_.get());
    engine_->scenes().Register("ServicesOnly", Game::BuildServices);
    engine_->scenes().LoadScene("ServicesOnly");
    // The scene is built at the end of the first frame; its first-frame steps run in the next.
    engine_.Frames(2);
  }
  void Frames(int n, double dt = 1.0 / 60.0) { engine_.Frames(n, dt); }
  Managers::ManagersContainer& managers() { return Managers::ManagersContainer::Instance(); }

 private:
  testing_support::TestEngine engine_;
};

}  // namespace game_test
