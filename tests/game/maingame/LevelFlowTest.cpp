// A level played as a player plays it: start, jumps, victory or defeat, respawns, skipped maps.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/DataSystem/DataManager.h"
#include "game/core/EventsContainer.h"
#include "game/horse/HorseModel.h"
#include "game/horse/HorseMoveController.h"
#include "game/maingame/MainGameInputController.h"
#include "game/maingame/MainGamePlayerControl.h"
#include "game/maingame/MainGameProgress.h"
#include "game/maingame/MainGameWindowsController.h"
#include "game/maingame/MainGameWorldController.h"
#include "game/maingame/MainMapSystem/LevelMaps.h"
#include "game/maingame/MainMapSystem/MainMapModel.h"
#include "game/maingame/UnstuckController.h"
#include "game/obstacles/IForbiddenPosition.h"
#include "game/startup/LoadingManager.h"
#include "support/LogGuard.h"
#include "tests/game/maingame/LevelFixture.h"

using Game::MainGame::MainGameController;
using game_test::LevelRun;

namespace {

// The bot's lines count levels from 1 while the saved CurrentLevel counts from 0, so winning
// "level 1" moves the save from 0 to 1.
TEST(LevelFlowTest, TheBotWinsTheFirstLevelAndTheNextLevelIsSaved) {
  LevelRun run("flow-bot-wins");
  run.Start(1);
  const auto lines = run.RunUntilDone();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("level 1: victory after ", 0), 0u) << lines[0];
  auto* levels = Managers::ManagersContainer::Instance().levelManager.Get();
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(levels->State.CurrentLevel, 1);
}

TEST(LevelFlowTest, TheFirstTapStartsTheLevelOnceAndLaterTapsDoNot) {
  LevelRun run("flow-start");
  run.Start(1, false);
  MainGameController* c = run.RunUntilLevel();
  ASSERT_NE(c, nullptr);
  int starts = 0;
  Managers::EventsContainer::Instance().StartGameEvent.Subscribe([&] { ++starts; });
  EXPECT_FALSE(c->isGameStart());
  auto* input = c->playerControl->mainGameInputController.Get();
  input->OnJump();
  run.Frames(40);
  input->OnJump();
  run.Frames(5);
  EXPECT_TRUE(c->isGameStart());
  EXPECT_EQ(starts, 1);
  c->ExtraLife();  // a respawn never starts the level again
  run.Frames(5);
  c->playerControl->mainGameInputController->OnJump();
  EXPECT_EQ(starts, 1);
}

// With D as the immortality time, the first respawn is at 0 and the second at 0.6 D, so their
// time-outs fall at D and 1.6 D. The check at 1.2 D lies between the two and fails if the first
// time-out still counts; the one at 1.7 D shows that the second does end it.
TEST(LevelFlowTest, RespawnImmortalityEndsAfterItsTimeAndASecondRespawnRestartsIt) {
  LevelRun run("flow-immortal");
  run.Start(1, false);
  MainGameController* c = run.RunUntilLevel();
  ASSERT_NE(c, nullptr);
  const float duration =
      Managers::DataSystem::DataManager::Instance().GetHorseModelData().immortalityDurationSec;
  auto* control = c->playerControl.Get();
  c->DisableImmortality();  // the first level starts immortal: take that away first
  auto* oldHorse = c->horseModel();
  c->ExtraLife();
  EXPECT_NE(c->horseModel(), oldHorse);
  EXPECT_TRUE(control->isImmortal());
  run.Frames(static_cast<int>(duration * 0.6 * 60));
  c->UnstuckHorse();  // a second respawn before the first time-out
  run.Frames(static_cast<int>(duration * 0.6 * 60));
  EXPECT_TRUE(control->isImmortal()) << "the first respawn's time-out must not end it early";
  run.Frames(static_cast<int>(duration * 0.5 * 60));
  EXPECT_FALSE(control->isImmortal());
}

// The HUD follows the level's progress through respawns: each one lets go of the horse's
// listeners and takes them again.
TEST(LevelFlowTest, TheHudFollowsTheProgressAfterARespawn) {
  LevelRun run("flow-hud-respawn");
  run.Start(1, false);
  MainGameController* c = run.RunUntilLevel();
  ASSERT_NE(c, nullptr);
  auto* windows = c->mainGameWindowsController.Get();
  auto* progress = c->mainGameProgress.Get();
  ASSERT_NE(windows, nullptr);
  ASSERT_NE(progress, nullptr);
  // Raised by hand, with no frame run before the value is read, so the level's own progress cannot
  // overwrite it.
  progress->ProgressChangedEvent.Raise(0.25f);
  EXPECT_FLOAT_EQ(windows->progress(), 0.25f);
  c->ExtraLife();
  c->UnstuckHorse();
  progress->ProgressChangedEvent.Raise(0.5f);
  EXPECT_FLOAT_EQ(windows->progress(), 0.5f);
  EXPECT_EQ(progress->ProgressChangedEvent.SubscriberCount(), 1u)
      << "one listener, not one a respawn";
}

// The respawn is pinned between two checks: none after about 2.9 s of lying still, exactly one 10
// frames later, at about 3.1 s. The jump at the start matters, since the watchdog waits for a
// horse that has not jumped.
TEST(LevelFlowTest, AHorseLyingStillIsRespawnedOnceAfterTheUnstuckTime) {
  LevelRun run("flow-unstuck");
  run.Start(1, false);
  MainGameController* c = run.RunUntilLevel();
  ASSERT_NE(c, nullptr);
  c->playerControl->mainGameInputController->OnJump();
  run.Frames(2);
  // Hold the jump part still: it reads as lying motionless.
  auto hold = [&] {
    // A kinematic body is not moved by forces or gravity, so the part stays where it is. The hold
    // applies to this horse only; the one that replaces it is free.
    auto* body = c->horseModel()->GetMoveController()->GetMovePartRigidbody();
    body->SetIsKinematic(true);
    return c->horseModel();
  };
  auto* first = hold();
  engine::LogCapture log;
  run.Frames(static_cast<int>(2.9 * 60));
  EXPECT_EQ(c->horseModel(), first);
  run.Frames(10);
  EXPECT_EQ(log.Count("Unstuck"), 1u);
  EXPECT_NE(c->horseModel(), first);
  run.Frames(5 * 60);  // the new horse has not jumped: the watchdog waits
  EXPECT_EQ(log.Count("Unstuck"), 1u);
}

TEST(LevelFlowTest, EveryShippedLevelCanBeWonByTheBotWithinAFewAttempts) {
  // The probe lives inside the lambda, so its engine is gone before the real run starts; both use
  // the same manager singletons. One frame is enough to have the catalogue built.
  const int total = static_cast<int>([] {
    LevelRun probe("flow-count");
    probe.Start(1, false);
    probe.Frames(1);
    return Managers::DataSystem::DataManager::Instance()
        .GetLevelsResources()
        .GetAllLevelsInformation()
        .size();
  }());
  ASSERT_GE(total, 8);
  LevelRun run("flow-all-levels");
  // Three attempts a level on average, shared by all levels: with 8 levels the bot may play 24
  // times, and a hard level can use up what an easy one left.
  auto& bot = run.Start(total * 3);
  int won = 0;
  // Simulated seconds, one for each 60 frames. The cap allows 130 s an attempt, so 8 levels give
  // 24 x 130 = 3120 s before the loop gives up.
  double t = 0;
  // Stop once the bot has won every level (each win moves the saved level on).
  while (won < total && bot.levelsPlayed() < total * 3 && t < total * 3 * 130.0) {
    run.Frames(60);
    t += 1;
    // lines() holds the whole run so far, so the wins are counted afresh each pass; without the
    // reset, earlier wins would be added again every simulated second.
    won = 0;
    for (const auto& line : bot.lines()) won += line.find(": victory after ") != std::string::npos;
  }
  std::string all;
  for (const auto& line : bot.lines()) all += line + "\n";
  EXPECT_EQ(won, total) << all;
  EXPECT_LE(bot.levelsPlayed(), total * 3) << all;
}

// A minimal forbidden area: it answers with the transform of `spot`, or null when no spot is set.
struct Spot : engine::Component, Obstacles::IForbiddenPosition {
  engine::Handle<engine::GameObject> spot;
  engine::Transform* GetNotForbiddenPosition() const override {
    return spot ? &spot->transform() : nullptr;
  }
};

TEST(LevelFlowTest, AForbiddenSpawnSpotMovesTheHorseToThePermittedPoint) {
  LevelRun run("flow-forbidden");
  auto& e = run.engine();
  e.scenes().Register("Plain", [](engine::Engine&) {});
  e.scenes().LoadScene("Plain");
  run.Frames(1);
  auto& cart = e.CreateObject("Cart");
  cart.transform().SetPosition({0, 1, -5});
  // A box of size 2 around (0, 1, -5) holds the first query point, (0.2, 1.1, -5); the second, at
  // z 20, is far outside.
  cart.AddComponent<engine::BoxCollider>().SetSize({2, 2, 2});
  auto& spotObject = e.CreateObject("Permitted");
  spotObject.transform().SetPosition({0, 3, -9});
  cart.AddComponent<Spot>().spot = &spotObject;
  glm::vec3 permit;
  using Game::MainGame::MainGameWorldController;
  EXPECT_TRUE(MainGameWorldController::TryGetNotForbiddenPosition(e, {0.2f, 1.1f, -5}, permit));
  EXPECT_FLOAT_EQ(permit.z, -9);
  EXPECT_FALSE(MainGameWorldController::TryGetNotForbiddenPosition(e, {0, 1, 20}, permit));
  // When nothing forbids the point, `permit` still receives it, so it can be used after either
  // result.
  EXPECT_FLOAT_EQ(permit.z, 20);
}

TEST(LevelMapsTest, ErrorsNameTheFileAndTheFieldAndLeaveTheMapOut) {
  testing_support::ExpectLogError("x.json: document: not valid JSON");
  testing_support::ExpectLogError("assets/levels/bad.json: ");
  LevelRun run("maps-errors");
  auto& e = run.engine();
  Game::MainGame::MainMapSystem::LevelMapReport report;
  // The map has two separate mistakes: no `finish`, and a misspelt template in its second object.
  // Both must be reported from one call, so the check may not stop at the first.
  const bool ok = Game::MainGame::MainMapSystem::RegisterLevelMap(e, "assets/levels/bad.json", R"({
    "name": "Map_Bad", "start": [0, 0, 0],
    "ground": [{"at": [0, 0, -5], "size": [4, 0.1, 10]}],
    "objects": [{"template": "Coin", "at": [0, 1, -2]}, {"template": "Windmil", "at": [0, 0, -4]}]
  })",
                                                                  report);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(e.templates().Has("Map_Bad"));
  // Compares the whole message, not a part of it: the file, the field path with its zero-based
  // index and the reason are all pinned.
  auto has = [&](const std::string& text) {
    for (const auto& err : report.errors)
      if (err == text) return true;
    return false;
  };
  EXPECT_TRUE(has("assets/levels/bad.json: finish: expected three numbers [x, y, z]"));
  EXPECT_TRUE(has("assets/levels/bad.json: objects[1].template: unknown template \"Windmil\""));
  EXPECT_FALSE(Game::MainGame::MainMapSystem::RegisterLevelMap(e, "x.json", "{not json", report));
}

// A catalogue whose levels name these maps (a missing name is a map that cannot be built).
void UseLevels(const std::vector<std::string>& maps) {
  auto levels = std::make_shared<Managers::DataSystem::Data::LevelsResources>();
  Managers::DataSystem::Data::LocationData location;
  for (const auto& name : maps) location.levels.emplace_back().modelTemplate.name = name;
  levels->locations.push_back(location);
  // Replaces the catalogue shared through the singleton, so call this only after the start-up
  // scene has built its own, and before the level scene picks a map.
  Managers::DataSystem::DataManager::Instance().levelsResources = levels;
}

// `level` counts from 0. The name is returned by value, so it stays valid when UseLevels replaces
// the catalogue it came from.
std::string ShippedMap(int level) {
  return Managers::DataSystem::DataManager::Instance()
      .GetLevelsResources()
      .GetAllLevelsInformation()
      .at(level)
      .GetLevelData()
      .modelTemplate.name;
}

TEST(LevelMapsTest, ALevelWhoseMapCannotBeBuiltIsSkippedWithoutCountingAsPassed) {
  testing_support::ExpectLogError("Level 1 is skipped");
  testing_support::ExpectLogError("'Map_Missing' is unknown");
  LevelRun run("maps-skip");
  run.Start(1, false);
  run.Frames(1);  // the start-up scene has built the catalogue
  const std::string second = ShippedMap(1);
  UseLevels({"Map_Missing", second});
  engine::LogCapture log;
  MainGameController* c = run.RunUntilLevel();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->levelReady());
  ASSERT_NE(c->mapModel(), nullptr);
  EXPECT_EQ(c->mapModel()->gameObject().name(), second + "(Clone)");
  EXPECT_TRUE(log.Contains("'Map_Missing' is unknown", engine::LogLevel::Error));
  // The broken level is not passed: the level played is the next, the saved one stays.
  auto& levels = *Managers::ManagersContainer::Instance().levelManager;
  EXPECT_EQ(levels.State.CurrentLevel, 0);
  EXPECT_FALSE(run.engine().quitRequested());
  // Winning the level played moves the save past it, so its map is not played again.
  c->mainGameProgress->FinishReachEvent.Raise();
  // Level 0 was skipped and level 1 played, so the save becomes 1 + 1 = 2. Counting on from the
  // saved 0 would give 1 and offer the same map again.
  EXPECT_EQ(levels.State.CurrentLevel, 2);
}

TEST(LevelMapsTest, WhenNoLevelCanBeBuiltTheGameStopsWithItsCodeAndTheSavedLevelStays) {
  testing_support::ExpectLogError("No level can be built");
  testing_support::ExpectLogError("is skipped");
  testing_support::AllowLogError("is unknown");
  LevelRun run("maps-none");
  run.Start(1, false);
  run.Frames(1);
  // Ten levels past the first of a catalogue none of whose maps exist.
  UseLevels({"Map_Gone_1", "Map_Gone_2", "Map_Gone_3"});
  Managers::ManagersContainer::Instance().levelManager->State.CurrentLevel = 9;
  engine::LogCapture log;
  // No level ever gets ready, so this runs its full 20 simulated seconds. The counts below
  // therefore also show that the errors are not logged again on later frames.
  EXPECT_EQ(run.RunUntilLevel(), nullptr);
  EXPECT_TRUE(run.engine().quitRequested());
  EXPECT_EQ(run.engine().quitCode(), MainGameController::kNoLevelExitCode);
  EXPECT_NE(run.engine().quitMessage().find("No level of the game can be built"),
            std::string::npos);
  EXPECT_EQ(Managers::ManagersContainer::Instance().levelManager->State.CurrentLevel, 9);
  EXPECT_EQ(log.Count("No level can be built"), 1u);
  // Past the catalogue only the repeat levels (the 2nd and 3rd) can be played; each broken map
  // is tried once, not once per level number that names it.
  EXPECT_EQ(log.Count("is skipped"), 2u);
  // The first map is not among the repeat levels, so its name must not be looked up at all.
  EXPECT_EQ(log.Count("'Map_Gone_1' is unknown"), 0u);
}

}  // namespace
