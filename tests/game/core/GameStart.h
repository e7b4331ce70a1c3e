#pragma once
// Starts the game's first scene in a fresh data folder, as a player's first run does, and
// reaches the save file and the managers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Platform.h"
#include "game/GameSetup.h"
#include "game/core/DataSystem/DataManager.h"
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

// A horse catalogue (HorseResources) of these skins, by name, each with the default horse's
// template; the `withdrawn` ones are marked disabled.
inline std::string HorseCatalogue(const std::vector<std::string>& skins,
                                  const std::vector<std::string>& withdrawn = {}) {
  std::string entries;
  auto add = [&](const std::string& skin, bool disabled) {
    entries += std::string(entries.empty() ? "" : ",\n") + R"(    {"skin": ")" + skin +
               R"(", "model": "Horse_Default", "isDisabled": )" + (disabled ? "true" : "false") +
               "}";
  };
  for (const auto& s : skins) add(s, false);
  for (const auto& s : withdrawn) add(s, true);
  return "{\"horseInfoDatas\": [\n" + entries + "\n]}";
}

// Compares `actual` byte for byte with tests/game/core/golden/<name>;
// HORSEGAME_UPDATE_GOLDEN=1 rewrites the file instead (review the diff before committing it).
inline void ExpectGolden(const std::string& actual, const std::string& name) {
  const std::string path =
      std::string(HORSEGAME_SOURCE_ASSETS) + "/../tests/game/core/golden/" + name;
  if (const char* update = std::getenv("HORSEGAME_UPDATE_GOLDEN"); update && *update == '1') {
    WriteText(path, actual);
    GTEST_SKIP() << "golden file rewritten: " << path;
  }
  ASSERT_TRUE(std::filesystem::exists(path)) << path;
  EXPECT_EQ(ReadText(path), actual) << "differs from " << path;
}

class GameStart {
 public:
  explicit GameStart(const std::string& name) : engine_(name) {}
  engine::Engine& engine() { return engine_.get(); }
  const std::string& dir() const { return engine_.dir(); }
  std::string savePath() const { return engine_.dir() + "/SavesJson.json"; }

  // Puts a save file in place before the start.
  void PlaceSave(const std::string& text) { WriteText(savePath(), text); }

  // Starts on a copy of the shipped catalogue with `asset` (a name such as "HorseResources")
  // replaced by `json`; call before Start, once per asset.
  void PutCatalogue(const std::string& asset, const std::string& json) {
    namespace fs = std::filesystem;
    if (catalogue_.empty()) {
      catalogue_ = dir() + "/catalogue";
      fs::create_directories(catalogue_);
      for (const auto& e : fs::directory_iterator(engine_->platform().assetsPath() + "/config"))
        fs::copy_file(e.path(), catalogue_ / e.path().filename());
    }
    WriteText((catalogue_ / (asset + ".json")).string(), json);
  }

  // The start-up's services without the route on to the level, so a test holds still.
  void Start() {
    Game::RegisterContent(engine_.get());
    engine_->scenes().Register("ServicesOnly", [this](engine::Engine& e) {
      Game::BuildServices(e);
      // Configured before anything wakes: the scene is built in one activation batch.
      if (!catalogue_.empty())
        e.Find("Services")->GetComponent<Managers::DataSystem::DataManager>()->configFolder =
            catalogue_.string();
    });
    engine_->scenes().LoadScene("ServicesOnly");
    // The scene is built at the end of the first frame; its first-frame steps run in the next.
    engine_.Frames(2);
  }
  void Frames(int n, double dt = 1.0 / 60.0) { engine_.Frames(n, dt); }
  Managers::ManagersContainer& managers() { return Managers::ManagersContainer::Instance(); }

 private:
  testing_support::TestEngine engine_;
  std::filesystem::path catalogue_;
};

}  // namespace game_test
