#pragma once
// A returning player's level with the menu over it: a save at a level with coins and jump-power
// steps, the first level's straight start behind them, and presses as a player makes them
// (a tap on a control's middle, routed through the interface).
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "game/core/ManagersContainer.h"
#include "game/maingame/MainGameController.h"
#include "game/maingame/MainGameWindowsController.h"
#include "game/menus/MainMenuWindow.h"
#include "game/startup/Constants.h"
#include "support/Journal.h"
#include "tests/game/core/GameStart.h"
#include "tests/game/maingame/LevelFixture.h"

namespace menu_test {

inline std::string Save(int level, int coins, int jumpPower) {
  return R"({"States": {
    "Managers.LevelsSystem.LevelManager": {
      "$type": "Managers.LevelsSystem.LevelManagerState, Maneworks", "CurrentLevel": )" +
         std::to_string(level) + R"(},
    "Tallowmere.Managers.CurrencySystem.CurrencyManager": {
      "$type": "Tallowmere.Managers.CurrencySystem.CurrencyManagerState, Maneworks",
      "CurrencyCount": )" +
         std::to_string(coins) + R"(},
    "UpgradeSystem.UpgradeManager": {
      "$type": "UpgradeSystem.UpgradeState, Maneworks", "JumpPowerLevel": )" +
         std::to_string(jumpPower) + "}}}";
}

class MenuRun {
 public:
  // Level 3 (index 2) by default: neither the first level's straight start nor the tutorial.
  explicit MenuRun(const std::string& name, int level = 2, int coins = 0, int jumpPower = 0,
                   const std::string& sim = {})
      : run_(name) {
    const std::string dir = run_.engine().platform().persistentDataPath();
    game_test::WriteText(dir + "/SavesJson.json", Save(level, coins, jumpPower));
    if (!sim.empty()) game_test::WriteText(dir + "/sim.json", sim);
    run_.engine().prefs().SetInt(Constants::PrefsKeys::FIRST_PLAY, 0);
    run_.engine().prefs().SetInt(Constants::PrefsKeys::TUTORIAL_UPGRADE, 0);
    run_.StartAlone();
    controller_ = run_.RunUntilLevel();
    // The menu's fade is over: presses land on what a player sees.
    run_.Seconds(0.5);
  }

  game_test::LevelRun& run() { return run_; }
  engine::Engine& engine() { return run_.engine(); }
  Game::MainGame::MainGameController* controller() { return controller_; }
  Game::MainGame::MainGameWindowsController& windows() {
    return *controller_->mainGameWindowsController;
  }
  UI::MenuWindow::MainMenuWindow& menu() { return *windows().mainMenuWindow; }
  std::string dataDir() { return engine().platform().persistentDataPath(); }
  auto& managers() { return Managers::ManagersContainer::Instance(); }

  engine::ui::Canvas& Canvas(const engine::Component& c) {
    for (auto* t = &c.transform(); t; t = t->parent())
      if (auto* canvas = t->gameObject().GetComponent<engine::ui::Canvas>()) return *canvas;
    throw std::logic_error("no canvas");
  }
  // A tap at a canvas point (reference units), held one frame as a finger does.
  void TapAt(engine::ui::Canvas& canvas, glm::vec2 at) {
    const glm::vec2 screen = at * canvas.scaleFactor();
    engine().input().PointerPress(screen);
    run_.Frames(1);
    engine().input().PointerRelease(screen);
    run_.Frames(1);
  }
  // A tap on the middle of a control, as a player's finger lands on it.
  void Tap(const engine::Component& control) {
    const auto* rect = control.GetComponent<engine::ui::Rect>();
    ASSERT_NE(rect, nullptr);
    ASSERT_TRUE(control.gameObject().activeInHierarchy())
        << control.gameObject().name() << " is not on screen";
    engine::ui::Canvas& canvas = Canvas(control);
    TapAt(canvas, (rect->canvasMin + rect->canvasMax) * 0.5f);
  }
  // Lines of a JSON-lines journal in the data folder that hold every one of `parts`.
  int JournalLines(const std::string& file, std::initializer_list<const char*> parts) {
    return testing_support::JournalLines(dataDir() + "/" + file, parts);
  }

 private:
  game_test::LevelRun run_;
  Game::MainGame::MainGameController* controller_ = nullptr;
};

inline bool Shown(const engine::Handle<engine::ui::Button>& b) {
  return b && b->gameObject().activeInHierarchy();
}

}  // namespace menu_test
