// A save at the largest level index and nearly the largest balance: the level is shown, played
// and won without a number wrapping anywhere (HUD, the bot's line, the saved step, the coins).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>

#include "game/economy/CurrencyManager.h"
#include "game/maingame/LevelWindows.h"
#include "game/maingame/MainGameWindowsController.h"
#include "support/LogGuard.h"
#include "tests/game/core/GameStart.h"
#include "tests/game/maingame/LevelFixture.h"

TEST(LargestLevel, IsShownPlayedAndKeptWithoutOverflow) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  game_test::LevelRun run("largest-level");
  game_test::WriteText(run.engine().platform().persistentDataPath() + "/SavesJson.json", R"({
  "States": {
    "Managers.LevelsSystem.LevelManager": {
      "$type": "Managers.LevelsSystem.LevelManagerState, Maneworks", "CurrentLevel": 2147483647},
    "Tallowmere.Managers.CurrencySystem.CurrencyManager": {
      "$type": "Tallowmere.Managers.CurrencySystem.CurrencyManagerState, Maneworks",
      "CurrencyCount": 2147483600}}})");
  run.Start(1);
  auto* controller = run.RunUntilLevel();
  ASSERT_NE(controller, nullptr);
  auto* windows = controller->mainGameWindowsController.Get();
  ASSERT_NE(windows, nullptr);
  ASSERT_TRUE(windows->mainGameWindow && windows->mainGameWindow->levelText);
  const std::string shown = windows->mainGameWindow->levelText->text();
  EXPECT_NE(shown.find("2147483648"), std::string::npos) << shown;
  const auto lines = run.RunUntilDone();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("level 2147483648: victory after ", 0), 0u) << lines[0];
  auto& managers = Managers::ManagersContainer::Instance();
  EXPECT_EQ(managers.GetLevelManager()->CurrentLevel(), kMax);
  EXPECT_EQ(managers.GetCurrencyManager()->CurrencyCount(), kMax) << "the coins picked up saturate";
}

// A saved level before the first is damage: the old file is kept aside, and play starts from the
// first level (it played "level -4", with an error for every level it looked up).
TEST(LargestLevel, ALevelBeforeTheFirstIsDamageAndStartsFromTheFirst) {
  testing_support::ExpectLogError("The saved level -5 lies before the first");
  game_test::LevelRun run("negative-level");
  const std::string dir = run.engine().platform().persistentDataPath();
  const std::string saved = R"({
  "States": {
    "Managers.LevelsSystem.LevelManager": {
      "$type": "Managers.LevelsSystem.LevelManagerState, Maneworks", "CurrentLevel": -5}}})";
  game_test::WriteText(dir + "/SavesJson.json", saved);
  run.Start(1);
  auto* controller = run.RunUntilLevel();
  ASSERT_NE(controller, nullptr);
  auto& levels = *Managers::ManagersContainer::Instance().GetLevelManager();
  EXPECT_EQ(levels.CurrentLevel(), 0);
  int kept = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().rfind("SavesJson.json.damaged-", 0) == 0) {
      ++kept;
      EXPECT_EQ(game_test::ReadText(entry.path().string()), saved);
    }
  EXPECT_EQ(kept, 1);
  const auto lines = run.RunUntilDone();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("level 1: victory after ", 0), 0u) << lines[0];
}
