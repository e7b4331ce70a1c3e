// Every level window drawn in English and Russian: each text fits its box (best-fit labels at no
// less than their smallest size). With HORSEGAME_SHOTS_DIR set, the frames are written there as
// PNG files for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/ads/BannerPlacement.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/BonusGameManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/Skin.h"
#include "game/maingame/LevelWindows.h"
#include "game/maingame/MainGameInputController.h"
#include "game/maingame/MainGamePlayerControl.h"
#include "game/maingame/MainGameWindowsController.h"
#include "game/menus/BonusGameWindow.h"
#include "game/menus/UniqueSkinWindow.h"
#include "game/startup/LoadingManager.h"
#include "support/EnvGuard.h"
#include "support/GlContext.h"
#include "support/TextFit.h"
#include "tests/game/maingame/LevelFixture.h"

namespace {

using game_test::LevelRun;

using testing_support::EnvGuard;

using testing_support::Overflowing;

class LevelWindowsLook : public ::testing::TestWithParam<const char*> {};

TEST_P(LevelWindowsLook, EveryTextFitsItsBox) {
  const std::string language = GetParam();
  EnvGuard lang("HORSEGAME_LANGUAGE", language);
  testing_support::GlContext gl(540, 960);
  ASSERT_TRUE(gl.ok()) << gl.error();
  LevelRun run("windows-look-" + language);
  auto& renderer = gl.AddRenderer(run.engine());
  // Each window is drawn once, when it is looked at: drawing every frame of the run in software
  // GL took most of the test's time and showed nothing more.
  renderer.SetEnabled(false);
  run.engine().prefs().SetInt("first_level", 0);
  run.StartAlone();
  Game::MainGame::MainGameController* c = run.RunUntilLevel();
  ASSERT_NE(c, nullptr);
  auto& w = *c->mainGameWindowsController;
  const char* dir = std::getenv("HORSEGAME_SHOTS_DIR");
  auto shot = [&](const std::string& name, engine::GameObject& root) {
    run.Seconds(0.7);  // past the show fade
    EXPECT_TRUE(root.activeInHierarchy()) << name;
    for (const std::string& bad : Overflowing(run.engine(), root))
      ADD_FAILURE() << name << " (" << language << "): " << bad << " leaves its box";
    renderer.DrawFrame();
    if (dir)
      renderer.ReadScreen().WritePng(std::string(dir) + "/" + name + "-" + language + ".png");
  };

  c->playerControl->mainGameInputController->OnJump();
  Managers::ManagersContainer::Instance().GetCurrencyManager()->AddCurrencyInGame(3);
  run.Frames(8);  // the coins in flight
  shot("level", w.mainGameWindow->gameObject());
  shot("hud", w.hudWindow->gameObject());

  ASSERT_TRUE(w.tutorialUpgradeWindow->Init());
  w.tutorialUpgradeWindow->ForceShowWindow();
  shot("upgrade-tutorial", w.tutorialUpgradeWindow->gameObject());
  w.tutorialUpgradeWindow->OnLaterButton();
  w.tutorialUpgradeWindow->ForceHideWindow();

  w.uniqueSkinWindow->ShowWindow(40, 70, Managers::ShopManager::Skin::Unicorn, false);
  shot("prize-skin", w.uniqueSkinWindow->gameObject());
  w.uniqueSkinWindow->ForceHideWindow();
  w.uniqueSkinWindow->ShowWindow(90, 100, Managers::ShopManager::Skin::Unicorn, true);
  run.Seconds(2);
  shot("prize-skin-ready", w.uniqueSkinWindow->gameObject());
  w.uniqueSkinWindow->ForceHideWindow();

  w.extraLifeWindow->ShowWindow();
  run.Seconds(2);
  shot("extra-life", w.extraLifeWindow->gameObject());
  w.extraLifeWindow->ForceHideWindow();

  w.defeatWindow->ShowWindow();
  shot("defeat", w.defeatWindow->gameObject());
  w.defeatWindow->ForceHideWindow();

  w.victoryWindow->ShowWindow();
  run.Seconds(1.5);
  shot("victory", w.victoryWindow->gameObject());
  w.victoryWindow->ForceHideWindow();

  // The bonus game closed, midway, out of keys and all open: five keys of nine, then four more.
  auto* keys = Managers::ManagersContainer::Instance().GetBonusGameManager();
  keys->State.MaxKeysCount = 9;
  keys->AddKeys(5);
  Tallowmere::UI::Loading::LoadingManager::Instance().Load("BonusGame");
  UI::BonusGame::BonusGameWindow* bonus = nullptr;
  ASSERT_TRUE(run.RunUntil(
      [&] { return (bonus = run.engine().FindObjectOfType<UI::BonusGame::BonusGameWindow>()); },
      20));
  shot("bonus-game", bonus->gameObject());
  auto open = [&](int from, int to) {
    for (int i = from; i < to; ++i) bonus->bonusGameItems[i]->itemButton->OnClick.Raise();
  };
  open(0, 2);
  shot("bonus-game-midway", bonus->gameObject());
  open(2, 5);
  ASSERT_TRUE(bonus->additionalKeysGroup->activeSelf());
  shot("bonus-game-out-of-keys", bonus->gameObject());
  keys->AddKeys(4);
  open(5, 9);
  ASSERT_EQ(bonus->closedChestCount(), 0);
  shot("bonus-game-all-open", bonus->gameObject());
}

INSTANTIATE_TEST_SUITE_P(Languages, LevelWindowsLook, ::testing::Values("en", "ru"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
