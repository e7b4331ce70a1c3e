// The prize skin's window after a won level, played as a player sees it: the progress counting
// from the old value to the new, the close area and the window's own close below 100 %, the offer
// at 100 % taken by an advert or passed up, and a window hidden early that leaves nothing behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/ManagersContainer.h"
#include "game/economy/SkinsManager.h"
#include "game/economy/UniqueSkinManager.h"
#include "game/maingame/LevelWindows.h"
#include "game/maingame/MainGameController.h"
#include "game/maingame/MainGameInputController.h"
#include "game/maingame/MainGamePlayerControl.h"
#include "game/maingame/MainGameProgress.h"
#include "game/maingame/MainGameWindowsController.h"
#include "game/menus/UniqueSkinWindow.h"
#include "support/Journal.h"
#include "support/LogGuard.h"
#include "tests/game/core/GameStart.h"
#include "tests/game/maingame/LevelFixture.h"

// Named, not anonymous: the test program compiles its files in batches.
namespace unique_skin_window_test {

using Game::MainGame::MainGameController;
using game_test::LevelRun;
using Managers::ShopManager::Skin;

struct PrizeLevel {
  explicit PrizeLevel(const std::string& name, int progress, const std::string& sim = "")
      : run(name) {
    if (!sim.empty())
      game_test::WriteText(run.engine().platform().persistentDataPath() + "/sim.json", sim);
    run.StartAlone();
    c = run.RunUntilLevel();
    if (!c) return;
    c->playerControl->mainGameInputController->OnJump();
    run.Frames(2);
    // A step of 30 % every won level, toward Unicorn, then Pegasus, then Dragon.
    auto data = std::make_shared<Managers::SkinSystem::UniqueSkinManager::UniqueSkinData>();
    data->levelAmountToAddProgress = 1;
    data->addProgressToUnlockInPercent = 30;
    unique().SetData(data);
    unique().State.prizeSkins = {Skin::Unicorn, Skin::Pegasus, Skin::Dragon};
    unique().State.currentProgressInPercent = progress;
    unique().State.levelCounterToAddProgress = 0;
  }
  Managers::SkinSystem::UniqueSkinManager& unique() {
    return *Managers::ManagersContainer::Instance().GetUniqueSkinManager();
  }
  Managers::SkinSystem::SkinsManager& skins() {
    return *Managers::ManagersContainer::Instance().GetSkinsManager();
  }
  Game::MainGame::MainGameWindowsController& windows() { return *c->mainGameWindowsController; }
  UI::UniqueSkin::UniqueSkinWindow& window() { return *windows().uniqueSkinWindow; }
  bool VictoryShown() { return windows().victoryWindow->IsActiveWindow(); }
  void Win() { c->mainGameProgress->FinishReachEvent.Raise(); }

  LevelRun run;
  MainGameController* c = nullptr;
};

bool Shown(const engine::Handle<engine::ui::Button>& button) {
  return button && button->IsInteractable();
}

void Press(const engine::Handle<engine::ui::Button>& button) {
  ASSERT_TRUE(Shown(button)) << (button ? button->gameObject().name() : "no button");
  button->OnClick.Raise();
}

int RewardedRequests(LevelRun& run) {
  return testing_support::JournalLines(run.engine().platform().persistentDataPath() + "/ads.log",
                                       {"\"call\":\"request rewarded\""});
}

TEST(UniqueSkinWindow, FortyToSeventyCountsUpClosesByItselfAndTheVictoryFollows) {
  PrizeLevel level("prize-40-70", 40);
  ASSERT_NE(level.c, nullptr);
  level.Win();
  auto& w = level.window();
  ASSERT_TRUE(w.IsActiveWindow());
  EXPECT_FALSE(level.VictoryShown()) << "the prize's progress comes first";
  EXPECT_EQ(level.unique().CurrentProgressValue(), 70);
  EXPECT_EQ(w.progressText->text->text(), "40%");
  EXPECT_NEAR(w.progressBar->fillAmount(), 0.4f, 0.01f);
  EXPECT_FALSE(w.unlockSkinGroup->activeSelf()) << "no offer below 100 %";
  EXPECT_FALSE(w.backPanelEnabled());

  level.run.Seconds(0.9);
  EXPECT_FALSE(w.backPanelEnabled()) << "the close area waits a second";
  const std::string counting = w.progressText->text->text();
  EXPECT_TRUE(counting != "40%" && counting != "70%") << "the label counts for its second";
  const float midway = w.progressBar->fillAmount();
  EXPECT_GT(midway, 0.5f);
  EXPECT_LT(midway, 0.62f);
  EXPECT_NEAR(w.skinIcon->fillAmount, midway, 0.02f) << "the picture rises with the bar";
  level.run.Seconds(0.2);
  EXPECT_TRUE(w.backPanelEnabled());
  level.run.Seconds(1.0);  // 2.1 s
  EXPECT_NEAR(w.progressBar->fillAmount(), 0.7f, 0.001f);
  EXPECT_EQ(w.progressText->text->text(), "70%") << "the label has counted up";
  level.run.Seconds(0.8);  // 2.9 s
  EXPECT_TRUE(w.IsActiveWindow());
  EXPECT_FALSE(level.VictoryShown());
  level.run.Seconds(0.2);  // 3.1 s
  EXPECT_FALSE(w.IsActiveWindow()) << "closed by itself after 3 s";
  EXPECT_TRUE(level.VictoryShown());
  const std::vector<Skin> prizes = {Skin::Unicorn, Skin::Pegasus, Skin::Dragon};
  EXPECT_EQ(level.unique().State.prizeSkins, prizes) << "below 100 % nothing moves";
  EXPECT_EQ(level.unique().CurrentProgressValue(), 70);
}

TEST(UniqueSkinWindow, AtOneHundredTheOfferWaitsAndPassingMovesTheSkinToTheEnd) {
  PrizeLevel level("prize-90-100-pass", 90);
  ASSERT_NE(level.c, nullptr);
  level.Win();
  auto& w = level.window();
  ASSERT_TRUE(w.IsActiveWindow());
  EXPECT_EQ(level.unique().CurrentProgressValue(), 100);
  EXPECT_TRUE(w.unlockSkinGroup->activeSelf());
  EXPECT_TRUE(Shown(w.adsReceiveButton));
  level.run.Seconds(1.9);
  EXPECT_FALSE(Shown(w.missButton)) << "the way past the skin waits 2 s";
  level.run.Seconds(0.2);
  EXPECT_TRUE(Shown(w.missButton));
  level.run.Seconds(1.5);  // past where a window below 100 % would have closed
  EXPECT_TRUE(w.IsActiveWindow()) << "the offer stands until the player chooses";
  EXPECT_FALSE(w.backPanelEnabled()) << "at 100 % only the buttons answer";
  Press(w.missButton);
  w.missButton->OnClick.Raise();  // pressed again before the window is gone
  w.closeBackPanelButton->OnClick.Raise();
  const std::vector<Skin> prizes = {Skin::Pegasus, Skin::Dragon, Skin::Unicorn};
  EXPECT_EQ(level.unique().State.prizeSkins, prizes) << "passed once, to the end of the list";
  EXPECT_EQ(level.unique().CurrentProgressValue(), 0);
  EXPECT_EQ(level.unique().State.levelCounterToAddProgress, 0);
  EXPECT_FALSE(level.skins().IsSkinUnlocked(Skin::Unicorn));
  EXPECT_TRUE(level.VictoryShown());
}

// A completed advert gives the skin; a failed one changes nothing and the pass still closes.
struct AdvertCase {
  const char* name;
  const char* sim;
  bool completes;
  int requests;  // for two quick presses: one while an advert is on its way, two when none is
};

class UniqueSkinAdvert : public ::testing::TestWithParam<AdvertCase> {};

TEST_P(UniqueSkinAdvert, TakesTheSkinOnlyForAWatchedAdvert) {
  const AdvertCase& tc = GetParam();
  PrizeLevel level(std::string("prize-advert-") + tc.name, 90, tc.sim);
  ASSERT_NE(level.c, nullptr);
  level.Win();
  auto& w = level.window();
  ASSERT_TRUE(w.IsActiveWindow());
  level.run.Seconds(0.6);
  Press(w.adsReceiveButton);
  w.adsReceiveButton->OnClick.Raise();  // pressed again at once
  ASSERT_TRUE(level.run.RunUntil([&] { return !w.advertPending(); }, 30));
  level.run.Seconds(1);
  EXPECT_EQ(RewardedRequests(level.run), tc.requests);
  if (tc.completes) {
    EXPECT_FALSE(w.IsActiveWindow());
    EXPECT_TRUE(level.skins().IsSkinUnlocked(Skin::Unicorn));
    EXPECT_EQ(level.skins().GetEquippedSkin(), Skin::Unicorn);
    const std::vector<Skin> prizes = {Skin::Pegasus, Skin::Dragon};
    EXPECT_EQ(level.unique().State.prizeSkins, prizes);
    EXPECT_EQ(level.unique().CurrentProgressValue(), 0);
    EXPECT_TRUE(level.VictoryShown());
    return;
  }
  EXPECT_TRUE(w.IsActiveWindow()) << "a failed advert changes nothing";
  EXPECT_FALSE(level.skins().IsSkinUnlocked(Skin::Unicorn));
  EXPECT_EQ(level.unique().CurrentProgressValue(), 100);
  ASSERT_TRUE(level.run.RunUntil([&] { return Shown(w.missButton); }, 5));
  Press(w.missButton);
  EXPECT_EQ(level.unique().State.prizeSkins.back(), Skin::Unicorn);
  EXPECT_TRUE(level.VictoryShown());
}

INSTANTIATE_TEST_SUITE_P(Cases, UniqueSkinAdvert,
                         ::testing::Values(AdvertCase{"watched", "", true, 1},
                                           AdvertCase{"none_to_be_had",
                                                      R"({"formats": {"rewarded": {"fill": 0}}})",
                                                      false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Hidden by its owner before its time, the window runs nothing it had scheduled: no pass button
// appears in a hidden window, no close of its own comes, and its hide is announced once.
TEST(UniqueSkinWindow, HiddenEarlyItLeavesNothingScheduled) {
  PrizeLevel level("prize-hidden-early", 40);
  ASSERT_NE(level.c, nullptr);
  auto& w = level.window();
  w.WindowHideDelegate = nullptr;
  int hides = 0;
  w.WindowHideEvent.Subscribe([&] { ++hides; });
  for (const bool ready : {true, false}) {
    SCOPED_TRACE(ready ? "at 100 %" : "below 100 %");
    hides = 0;
    w.ShowWindow(ready ? 90 : 40, ready ? 100 : 70, Skin::Unicorn, ready);
    level.run.Seconds(0.5);
    w.ForceHideWindow();
    EXPECT_FALSE(w.IsInvoking()) << "the show's timers go with the window";
    level.run.Seconds(3.5);
    EXPECT_FALSE(w.missButton->gameObject().activeSelf());
    EXPECT_FALSE(w.backPanelEnabled());
    EXPECT_EQ(hides, 1);
    // Shown again, the window keeps its full time.
    w.ShowWindow(40, 70, Skin::Unicorn, false);
    level.run.Seconds(2.9);
    EXPECT_TRUE(w.IsActiveWindow());
    level.run.Seconds(0.2);
    EXPECT_FALSE(w.IsActiveWindow());
    EXPECT_EQ(hides, 2);
  }
}

}  // namespace unique_skin_window_test
