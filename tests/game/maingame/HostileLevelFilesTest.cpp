// Level files are outside input once players edit levels: whatever a file holds, reading it
// ends with the map registered or refused with a located error, and never touches the game's
// own templates.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/horse/HorseModel.h"
#include "game/maingame/MainMapSystem/LevelMaps.h"
#include "game/maingame/MainMapSystem/MainMapModel.h"
#include "game/obstacles/Collectables.h"
#include "support/LogGuard.h"
#include "tests/game/core/GameStart.h"
#include "tests/game/maingame/LevelFixture.h"

namespace maps = Game::MainGame::MainMapSystem;
using game_test::LevelRun;

namespace {

// A small valid level with `name`, `finish` and the placements given (a JSON list's inside).
std::string Level(const std::string& name, const std::string& finish = "[0, 0, -20]",
                  const std::string& objects = R"({"template": "Coin", "at": [0, 1, -5]})") {
  return fmt::format(R"({{"name": "{}", "start": [0, 0, 0], "finish": {},
  "ground": [{{"at": [0, 0, -10], "size": [4, 0.1, 30]}}],
  "objects": [{}]}})",
                     name, finish, objects);
}

// Puts a comma before each item but the first, so "a" three times gives "a,a,a" and a count of 0
// gives an empty list. Reserving up front avoids repeated copying for the 100,000-item cases.
std::string Repeated(const std::string& item, size_t n) {
  std::string out;
  out.reserve((item.size() + 1) * n);
  for (size_t i = 0; i < n; ++i) out += (i ? "," : "") + item;
  return out;
}

bool HasErrorContaining(const maps::LevelMapReport& report, const std::string& text) {
  for (const auto& e : report.errors)
    if (e.find(text) != std::string::npos) return true;
  return false;
}

// The error is written without the file's path; the loop puts "assets/levels/t.json: " in front of
// it.
struct Case {
  const char* what;
  std::string text;
  std::string error;  // a located error the report must hold
};

TEST(HostileLevelFiles, EachIsRefusedWithALocatedErrorAndRegistersNothing) {
  LevelRun run("hostile-levels");
  auto& e = run.engine();
  // A map registered before these files: the report carries the maps registered so far.
  maps::LevelMapReport report;
  // Two cases below lean on this map: one reuses its name, the other places it as an object.
  ASSERT_TRUE(maps::RegisterLevelMap(e, "assets/levels/a.json", Level("Map_A"), report));

  // The prefix is 32 characters long and columns count from 1, so the 64th bracket stands at
  // column 96. The brace before it already takes one of the 64 allowed levels.
  const std::string deepPrefix = R"({"name": "Map_Deep", "objects": )";
  const size_t deep = 100000;
  const std::vector<Case> cases = {
      {"objects as 100,000 nested arrays",
       deepPrefix + std::string(deep, '[') + std::string(deep, ']') + "}",
       // The opening brace is the first level: the 64th bracket is the 65th.
       fmt::format("document: nested deeper than 64 arrays and objects at line 1, column {}",
                   deepPrefix.size() + 64)},
      {"a number beyond a double", Level("Map_Huge", "[0, 0,\n 1e400]"),
       "document: not valid JSON at line 2, column 6: number overflow parsing '1e400'"},
      {"the name of a template it places", Level("Coin"),
       "name: \"Coin\" is the name of one of the game's templates"},
      {"the name of the finish every map builds", Level("FinishArch"),
       "name: \"FinishArch\" is the name of one of the game's templates"},
      {"the horse's name", Level("Horse_Default"),
       "name: \"Horse_Default\" is the name of one of the game's templates"},
      {"the name of an earlier map", Level("Map_A"),
       "name: \"Map_A\" is taken by another level map"},
      {"another map placed in it",
       Level("Map_Nest", "[0, 0, -20]", R"({"template": "Map_A", "at": [0, 0, -5]})"),
       "objects[0].template: \"Map_A\" is a level map"},
      {"a finish behind the start", Level("Map_Back", "[0, 0, 40]"),
       "finish: must lie at least 1 m ahead of the start along -z"},
      {"a finish level with the start", Level("Map_Flat", "[6, 0, -0.5]"),
       "finish: must lie at least 1 m ahead of the start along -z"},
      {"100,000 cacti",
       Level("Map_Cacti", "[0, 0, -20]",
             Repeated(R"({"template": "Cactus", "at": [0, 0, -5]})", 100000)),
       "objects: 100000 placements; a level map holds at most 400"},
      {"100,000 coins",
       Level("Map_Coins", "[0, 0, -20]",
             Repeated(R"({"template": "Coin", "at": [0, 1, -5]})", 100000)),
       "objects: 100000 placements; a level map holds at most 400"},
      {"a finish 5 km away", Level("Map_Far", "[0, 0, -5000]"),
       "finish: -5000 is out of range (at most 1000 either way)"},
      {"a coin scaled to nothing",
       Level("Map_Flat0", "[0, 0, -20]",
             R"({"template": "Coin", "at": [0, 1, -5], "scale": [1, 0, 1]})"),
       "objects[0].scale: every factor must be at least 0.05"},
      {"300 broken placements: a short list, not 300 lines",
       Level("Map_Broken", "[0, 0, -20]",
             Repeated(R"({"template": "Nope", "at": [0, 1, -5]})", 300)),
       "280 more problems not listed"},
  };
  for (const Case& c : cases) testing_support::ExpectLogError(c.error);
  // The broken placements log this line too, while their case names the closing summary as its
  // error, so it is let through separately.
  testing_support::AllowLogError("unknown template \"Nope\"");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto begun = std::chrono::steady_clock::now();
    // A fresh copy holds Map_A and no errors, so one case's messages cannot satisfy or overfill
    // the next.
    maps::LevelMapReport one = report;
    EXPECT_FALSE(maps::RegisterLevelMap(e, "assets/levels/t.json", c.text, one));
    EXPECT_TRUE(HasErrorContaining(one, "assets/levels/t.json: " + c.error))
        << (one.errors.empty() ? "" : one.errors[0]);
    // Twenty problems and one closing line: of 300 broken placements 20 are listed and 280 are
    // summed up.
    EXPECT_LE(one.errors.size(), 21u);
    EXPECT_EQ(one.registered, report.registered) << "nothing registered";
    // A wide limit, meant to catch work that explodes with the size of the file and not to measure
    // speed.
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(20));
  }
  // Map_A, Coin, FinishArch and Horse_Default are left out because templates of those names
  // rightly exist.
  for (const char* name : {"Map_Deep", "Map_Huge", "Map_Nest", "Map_Back", "Map_Flat", "Map_Cacti",
                           "Map_Coins", "Map_Far", "Map_Flat0", "Map_Broken"})
    EXPECT_FALSE(e.templates().Has(name)) << name;

  // The game's own templates still build what they built.
  auto* coin = e.templates().Instantiate("Coin");
  // Had a refused file replaced one of these templates, the instance would carry a map's model in
  // place of its own parts.
  ASSERT_NE(coin, nullptr);
  EXPECT_NE(coin->GetComponent<Obstacles::GoldCollectable>(), nullptr);
  EXPECT_EQ(coin->GetComponent<maps::MainMapModel>(), nullptr);
  auto* arch = e.templates().Instantiate("FinishArch");
  ASSERT_NE(arch, nullptr);
  EXPECT_EQ(arch->GetComponent<maps::MainMapModel>(), nullptr);
  auto* horse = e.templates().Instantiate("Horse_Default");
  ASSERT_NE(horse, nullptr);
  EXPECT_NE(horse->GetComponent<Horse::HorseModel>(), nullptr);
  // And a map of the bounds' size loads.
  EXPECT_TRUE(maps::RegisterLevelMap(
      e, "assets/levels/full.json",
      Level("Map_Full", "[0, 0, -999]", Repeated(R"({"template": "Coin", "at": [0, 1, -5]})", 400)),
      report));
}

TEST(HostileLevelFiles, AFolderOfGoodBrokenAndSpecialFilesRegistersTheGoodOnes) {
  testing_support::ExpectLogError("assets/levels/b_pipe.json: not a regular file");
  testing_support::ExpectLogError("assets/levels/c_deep.json: document: nested deeper than 64");
  testing_support::ExpectLogError("assets/levels/d_twin.json: name: \"Map_Good\" is taken");
  LevelRun run("hostile-level-folder");
  // The folder lies in the engine's data path, yet the errors name the files as assets/levels/ and
  // the file name.
  const std::string dir = run.engine().platform().persistentDataPath() + "/levels";
  std::filesystem::create_directories(dir);
  game_test::WriteText(dir + "/a_good.json", Level("Map_Good"));
  // A pipe with no writer: reading it would wait for ever.
  ASSERT_EQ(::mkfifo((dir + "/b_pipe.json").c_str(), 0600), 0);
  // Seventy brackets pass the limit of 64 and are never closed; the depth has to be reported
  // before the missing end is.
  game_test::WriteText(dir + "/c_deep.json", std::string(70, '['));
  // The same name with a finish at -30 instead of -20, so that the last check can tell which of
  // the two files became the map.
  game_test::WriteText(dir + "/d_twin.json", Level("Map_Good", "[0, 0, -30]"));
  const maps::LevelMapReport report = maps::RegisterLevelMaps(run.engine(), dir);
  EXPECT_EQ(report.registered, std::vector<std::string>{"Map_Good"});
  // One error for each bad file: the pipe, the deep one and the twin. None of them stops the rest
  // of the folder from being read.
  EXPECT_EQ(report.errors.size(), 3u);
  auto* map = run.engine().templates().Instantiate("Map_Good");
  ASSERT_NE(map, nullptr);
  ASSERT_NE(map->GetComponent<maps::MainMapModel>(), nullptr);
  EXPECT_FLOAT_EQ(
      map->GetComponent<maps::MainMapModel>()->GetPlayerFinishPoint()->transform().position().z,
      -20)
      << "the first file of the name is the map";
}

}  // namespace
