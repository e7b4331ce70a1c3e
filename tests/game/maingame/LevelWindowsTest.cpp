// The level's windows played through as a player would, with no bot: the victory reward and the
// next level, the extra life by the advert and the defeat after it, the upgrade tutorial, the
// bonus game, and buttons pressed faster than a window can close.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/ads/AdsService.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/BonusGameManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/LevelManager.h"
#include "game/economy/UpgradeManager.h"
#include "game/horse/HorseModel.h"
#include "game/maingame/LevelWindows.h"
#include "game/maingame/MainGameInputController.h"
#include "game/maingame/MainGamePlayerControl.h"
#include "game/maingame/MainGameProgress.h"
#include "game/maingame/MainGameWindowsController.h"
#include "game/menus/BonusGameWindow.h"
#include "game/sound/SoundManager.h"
#include "game/startup/Constants.h"
#include "game/startup/LoadingManager.h"
#include "support/Journal.h"
#include "support/LogGuard.h"
#include "tests/game/core/GameStart.h"
#include "tests/game/maingame/LevelFixture.h"

using Game::MainGame::MainGameController;
using game_test::LevelRun;

namespace {

// One shared instance holds the managers across loads, so a test can take the currency manager
// during one level and still read it after the next has loaded.
auto& Managers() {
  return Managers::ManagersContainer::Instance();
}

// The save of a player at `level` (0 is the first) with `coins`, and keys for the bonus game.
void WriteSave(LevelRun& run, int level, int coins, int keys = 0, int jumpPower = 0) {
  // The JSON is put together as text, and each caller writes it before StartAlone, so the game
  // starts from these values. CurrentLevel counts from 0: passing 1 puts the player on the second
  // level.
  game_test::WriteText(run.engine().platform().persistentDataPath() + "/SavesJson.json",
                       R"({"States": {
    "Managers.LevelsSystem.LevelManager": {
      "$type": "Managers.LevelsSystem.LevelManagerState, Maneworks", "CurrentLevel": )" +
                           std::to_string(level) + R"(},
    "Tallowmere.Managers.CurrencySystem.CurrencyManager": {
      "$type": "Tallowmere.Managers.CurrencySystem.CurrencyManagerState, Maneworks",
      "CurrencyCount": )" + std::to_string(coins) +
                           R"(},
    "Managers.BonusGame.BonusGameManager": {
      "$type": "Managers.BonusGame.BonusGameState, Maneworks", "KeysCount": )" +
                           std::to_string(keys) + R"(, "MaxKeysCount": 3},
    "UpgradeSystem.UpgradeManager": {
      "$type": "UpgradeSystem.UpgradeState, Maneworks", "JumpPowerLevel": )" +
                           std::to_string(jumpPower) + "}}}");
}

// A player who has played before: the first level's straight start is behind them.
void NotFirstRun(LevelRun& run) {
  run.engine().prefs().SetInt(Constants::PrefsKeys::FIRST_PLAY, 0);
}

// Rewarded adverts the game asked for, from the advert journal.
int RewardedRequests(LevelRun& run) {
  // Counts the requests in the journal, not the adverts shown. The figure is a running total for
  // the run, so a test that expects 1 also proves that no earlier step asked.
  return testing_support::JournalLines(run.engine().platform().persistentDataPath() + "/ads.log",
                                       {"\"call\":\"request rewarded\""});
}

// A failed ASSERT leaves only this function, not the test that called it, so a bad press is
// reported and the test goes on without the click. The handlers are raised directly, with no
// pointer or hit test involved. Tests that press a button which may already be off call
// OnClick.Raise themselves.
void Press(const engine::Handle<engine::ui::Button>& button) {
  ASSERT_TRUE(button) << "no such button";
  ASSERT_TRUE(button->IsInteractable()) << button->gameObject().name() << " is not on screen";
  button->OnClick.Raise();
}

// A running total, so tests compare the difference between two readings.
int Clicks() {
  return SoundManager::Instance().OneShotRequests(SoundType::UI_Click);
}

// An empty handle counts as not shown, so a missing button gives false here but a failure in
// Press.
bool Shown(const engine::Handle<engine::ui::Button>& button) {
  return button && button->IsInteractable();
}

// The level after the first tap, as the player starts it.
MainGameController* StartLevel(LevelRun& run) {
  // Returns null when no level comes up, and every caller asserts on that first. The tap goes
  // straight to the input controller, and the two frames let the level react before the test looks
  // at its windows.
  MainGameController* c = run.RunUntilLevel();
  if (!c) return nullptr;
  c->playerControl->mainGameInputController->OnJump();
  run.Frames(2);
  return c;
}

// Frames until a new level controller (not `old`) is ready.
MainGameController* NextLevel(LevelRun& run, MainGameController* old, double limit = 40) {
  // The old controller can still be found while the next scene loads, so it is told apart by its
  // address. A new one counts only once it has started and its level is ready. With a null `old`
  // the first ready level is taken, and null comes back if the limit runs out.
  MainGameController* next = nullptr;
  run.RunUntil(
      [&] {
        auto* c = run.engine().FindObjectOfType<MainGameController>();
        if (c && c != old && c->started() && c->levelReady()) next = c;
        return next != nullptr;
      },
      limit);
  return next;
}

TEST(LevelWindows, TheVictoryRewardTimesTheMultiplierIsCreditedAfterTheNextLoad) {
  LevelRun run("windows-victory");
  WriteSave(run, 0, 500);
  run.StartAlone();
  MainGameController* c = StartLevel(run);
  ASSERT_NE(c, nullptr);
  auto* windows = c->mainGameWindowsController.Get();
  ASSERT_TRUE(windows && windows->victoryWindow && windows->mainGameWindow);
  EXPECT_TRUE(windows->mainGameWindow->IsActiveWindow()) << "the first jump shows the level";
  auto* currency = Managers().GetCurrencyManager();
  currency->AddCurrencyInGame(40);
  // Read after the 40 coins are in, so the later check against balance + 120 measures the reward
  // alone.
  const int balance = currency->CurrencyCount();

  // The capture has to be open before the finish, because the reward's log line is counted further
  // down.
  engine::LogCapture log;
  c->mainGameProgress->FinishReachEvent.Raise();
  auto& victory = *windows->victoryWindow;
  ASSERT_TRUE(victory.IsActiveWindow());
  EXPECT_EQ(victory.coinCountText->text(), "40");
  auto& reward = *victory.additionalReward;
  EXPECT_FALSE(Shown(reward.missButton)) << "the way past the reward waits its delay";
  // The two waits bracket the delay: still hidden at 1.9 s, shown by 2.1 s.
  run.Seconds(1.9);
  EXPECT_FALSE(Shown(reward.missButton));
  run.Seconds(0.2);
  EXPECT_TRUE(Shown(reward.missButton));
  EXPECT_GT(victory.fireworksController->bursts(), 0);

  // The needle over the x3 stretch of the scale.
  auto& roulette = *reward.rouletteController;
  ASSERT_TRUE(roulette.running());
  const auto* x3 = &roulette.segments[1];
  ASSERT_EQ(x3->multiplier, 3);
  // The needle keeps moving during the frame that follows, so it is put in the middle of the
  // stretch, as far as possible from both neighbours. That frame works out the reward anew: 40
  // coins times 3 is 120.
  roulette.picker->transform().SetLocalPosition({(x3->fromX + x3->toX) / 2, 0, 0});
  run.Frames(1);
  EXPECT_EQ(reward.rewardCount(), 120);
  EXPECT_EQ(reward.rewardCountText->text(), "120");

  // Pressed twice before the advert opens: one advert, one reward.
  Press(reward.claimButton);
  Press(reward.claimButton);
  EXPECT_FALSE(roulette.running()) << "the needle stops at the press";
  MainGameController* next = NextLevel(run, c);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(log.Count("Additional Reward collected :  120"), 1u);
  EXPECT_EQ(RewardedRequests(run), 1);
  EXPECT_EQ(Managers().GetLevelManager()->CurrentLevel(), 1);
  // The reward is held over the load and paid into the balance afterwards. Once these frames have
  // run, the held amount must be back at 0, or a later load could pay it again.
  run.Frames(2);
  EXPECT_EQ(currency->CurrencyCount(), balance + 120);
  EXPECT_EQ(currency->CurrencyCountAfterLoad, 0);
  EXPECT_FALSE(Ads::InterstitialLauncher::InterstitialRequired())
      << "a watched advert wants no interstitial on top";
  // The HUD shows the credited balance once its count has run.
  auto* hud = next->mainGameWindowsController->hudWindow.Get();
  ASSERT_NE(hud, nullptr);
  run.Seconds(1);
  EXPECT_EQ(hud->currencyText->text->text(), std::to_string(balance + 120));
}

TEST(LevelWindows, PassingTheRewardUpLoadsTheBonusGameWhenItsKeysAreInAndItLeadsBack) {
  LevelRun run("windows-bonus");
  WriteSave(run, 0, 100, 3);
  run.StartAlone();
  MainGameController* c = StartLevel(run);
  ASSERT_NE(c, nullptr);
  auto* windows = c->mainGameWindowsController.Get();
  auto* keys = windows->hudWindow->itemBarController.Get();
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->enabledCount(), 3) << "the HUD shows the keys";
  c->mainGameProgress->FinishReachEvent.Raise();
  // Past the delay of about 2 s on the way out; any sooner and Press would fail on a button that
  // is not yet interactable.
  run.Seconds(2.1);
  auto& reward = *windows->victoryWindow->additionalReward;
  Press(reward.missButton);
  Press(reward.missButton);
  EXPECT_TRUE(Ads::InterstitialLauncher::InterstitialRequired());
  UI::BonusGame::BonusGameWindow* bonus = nullptr;
  // The assignment inside the condition is intended: the search result is kept in `bonus` and, as
  // a pointer, also ends the wait once it is not null.
  ASSERT_TRUE(run.RunUntil(
      [&] { return (bonus = run.engine().FindObjectOfType<UI::BonusGame::BonusGameWindow>()); },
      20));
  run.Frames(2);
  auto* manager = Managers().GetBonusGameManager();
  EXPECT_FALSE(bonus->continueKeysGroup->activeSelf()) << "chests first";
  EXPECT_FALSE(bonus->additionalKeysGroup->activeSelf()) << "keys first";
  const int before = Managers().GetCurrencyManager()->CurrencyCount();
  // The loop below opens the first three chests by index, one for each key in the save.
  ASSERT_GE(bonus->bonusGameItems.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    auto& chest = *bonus->bonusGameItems[i];
    Press(chest.itemButton);
    // Raised directly because Press insists on an interactable button, which an opened chest need
    // not have. If this press cost a key, the three keys would be gone before the third chest, and
    // the closed count would not be the total less three.
    chest.itemButton->OnClick.Raise();  // a second press on an open chest takes no key
  }
  EXPECT_EQ(bonus->closedChestCount(), static_cast<int>(bonus->bonusGameItems.size()) - 3);
  EXPECT_EQ(manager->GetKeysCount(), 0);
  EXPECT_GT(Managers().GetCurrencyManager()->CurrencyCount(), before);
  run.Frames(1);
  EXPECT_TRUE(bonus->additionalKeysGroup->activeSelf()) << "out of keys: more by an advert";
  Press(bonus->missAdditionalButton);
  Press(bonus->missAdditionalButton);
  // No old level is given, so whichever level is ready first ends the wait. The current level is
  // then 1: the victory moved it on once, and the trip through the bonus game did not move it
  // again.
  EXPECT_NE(NextLevel(run, nullptr, 20), nullptr);
  EXPECT_EQ(Managers().GetLevelManager()->CurrentLevel(), 1);
  EXPECT_EQ(manager->State.GameStartCounter, 1) << "one visit counted, however many presses";
}

TEST(LevelWindows, AnExtraLifeByAdvertThenASecondDeathRunsOutIntoOneDefeatAndRetry) {
  LevelRun run("windows-extra-life");
  WriteSave(run, 0, 100);
  run.StartAlone();
  MainGameController* c = StartLevel(run);
  ASSERT_NE(c, nullptr);
  auto* windows = c->mainGameWindowsController.Get();
  int defeats = 0;
  // The handler counts into a local of the test, so any second defeat raised later, by the
  // countdown or by another press, shows up in the checks below.
  windows->DefeatShownEvent.Subscribe([&] { ++defeats; });
  auto& extra = *windows->extraLifeWindow;

  c->playerControl->DeadEvent.Raise();
  ASSERT_TRUE(extra.IsActiveWindow());
  // Stopped at 0.4 s and running at 0.6 s, so the start delay lies between the two.
  run.Seconds(0.4);
  EXPECT_FALSE(extra.timerRunning()) << "the countdown waits its start delay";
  run.Seconds(0.2);
  EXPECT_TRUE(extra.timerRunning());
  // Kept only to compare addresses: the respawn puts another horse in its place, so this pointer
  // must not be read through afterwards.
  const auto* firstHorse = c->horseModel();
  const int clicksBefore = Clicks();
  Press(extra.continueButton);
  Press(extra.continueButton);  // the second press asks for no second advert
  EXPECT_EQ(Clicks() - clicksBefore, 2) << "every press clicks, whatever it does";
  ASSERT_TRUE(run.RunUntil([&] { return c->horseModel() != firstHorse; }, 20))
      << "the advert's reward respawns the horse";
  EXPECT_FALSE(extra.timerRunning());
  // Time for the window to close after the reward; the defeat count staying at 0 shows that this
  // close is not taken for a decline.
  run.Seconds(1);
  EXPECT_FALSE(extra.IsActiveWindow());
  EXPECT_EQ(defeats, 0);
  EXPECT_TRUE(c->playerControl->isImmortal());
  EXPECT_EQ(RewardedRequests(run), 1);

  // Dead again after the immortality: the offer starts afresh with its delay.
  ASSERT_TRUE(run.RunUntil([&] { return !c->playerControl->isImmortal(); }, 20));
  c->playerControl->DeadEvent.Raise();
  ASSERT_TRUE(extra.IsActiveWindow());
  EXPECT_FALSE(extra.timerRunning()) << "a later show keeps its delay";
  EXPECT_DOUBLE_EQ(extra.passedTime(), 0);
  // Counted from this show, the way out is still hidden at 2.5 s and is there at 2.7 s: the start
  // delay first, then 2 s of countdown.
  run.Seconds(0.6 + 1.9);
  EXPECT_FALSE(Shown(extra.noThanksButton));
  run.Seconds(0.2);
  EXPECT_TRUE(Shown(extra.noThanksButton)) << "the way out shows 2 s into the countdown";
  // This brings the time since the show to 5.7 s. With a start delay of 0.4 to 0.6 s and a 5 s
  // countdown, the offer has run out by 5.6 s at the latest.
  run.Seconds(3);  // past the 5 s countdown, and through the hide fade
  EXPECT_EQ(defeats, 1) << "the countdown's end shows the defeat once";
  EXPECT_FALSE(extra.timerRunning());
  auto& defeat = *windows->defeatWindow;
  EXPECT_TRUE(defeat.IsActiveWindow());
  run.Seconds(1);
  EXPECT_EQ(defeats, 1);

  const int clicksAtDefeat = Clicks();
  Press(defeat.retryButton);
  // Raised without Press, since the first press may have switched the button off. The click must
  // still sound, though only one retry may follow.
  defeat.retryButton->OnClick.Raise();
  EXPECT_EQ(Clicks() - clicksAtDefeat, 2);
  EXPECT_TRUE(Ads::InterstitialLauncher::InterstitialRequired());
  MainGameController* again = NextLevel(run, c);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Managers().GetLevelManager()->CurrentLevel(), 0) << "a lost level is played again";
  // A second load would have put another controller in place within this time, so finding the same
  // one proves that the second press started nothing.
  run.Seconds(2);
  EXPECT_EQ(again, run.engine().FindObjectOfType<MainGameController>()) << "one retry, one load";
}

TEST(LevelWindows, AFailedExtraLifeAdvertEndsTheOfferAsADecline) {
  LevelRun run("windows-extra-life-failed");
  // A fill of 0 means that no rewarded advert can be had. It is written before the start, so the
  // very first request already fails.
  game_test::WriteText(run.engine().platform().persistentDataPath() + "/sim.json",
                       R"({"formats": {"rewarded": {"fill": 0}}})");
  run.StartAlone();
  MainGameController* c = StartLevel(run);
  ASSERT_NE(c, nullptr);
  auto* windows = c->mainGameWindowsController.Get();
  int defeats = 0;
  windows->DefeatShownEvent.Subscribe([&] { ++defeats; });
  c->playerControl->DeadEvent.Raise();
  // Past the start delay, so the countdown is already running when the advert is asked for.
  run.Seconds(1);
  Press(windows->extraLifeWindow->continueButton);
  ASSERT_TRUE(run.RunUntil([&] { return defeats > 0; }, 10));
  // Both the failed advert and the countdown could end the offer; the extra time shows that
  // together they give one defeat.
  run.Seconds(2);
  EXPECT_EQ(defeats, 1);
  EXPECT_TRUE(windows->defeatWindow->IsActiveWindow());
}

// The tutorial on the second level, for players who can and cannot buy the upgrade.
struct TutorialCase {
  // Becomes part of the run's name and the suffix of the test's name, so it has to be unique and
  // made of letters, digits and underscores.
  const char* name;
  int coins;
  int jumpPower;       // the step on offer (step 3 is paid by an advert)
  bool advertsFill;    // whether a rewarded advert can be had
  bool laterAtOnce;    // the way on without buying is offered from the start
  int jumpPowerAfter;  // after the player presses the upgrade (then "Later" if still shown)
};

class UpgradeTutorial : public ::testing::TestWithParam<TutorialCase> {};

// Each case goes through the same steps: the window holds the input, the upgrade is pressed, and
// then either the window closes on a purchase or the player leaves by "Later". Both ways must end
// with the window gone and a tap making the horse jump.
TEST_P(UpgradeTutorial, NeverHoldsAPlayerWhoCannotBuy) {
  const TutorialCase& tc = GetParam();
  LevelRun run(std::string("windows-tutorial-") + tc.name);
  WriteSave(run, 1, tc.coins, 0, tc.jumpPower);
  NotFirstRun(run);
  if (!tc.advertsFill)
    game_test::WriteText(run.engine().platform().persistentDataPath() + "/sim.json",
                         R"({"formats": {"rewarded": {"fill": 0}}})");
  run.StartAlone();
  MainGameController* c = run.RunUntilLevel();
  ASSERT_NE(c, nullptr);
  run.Frames(2);
  auto* tutorial = c->mainGameWindowsController->tutorialUpgradeWindow.Get();
  ASSERT_TRUE(tutorial && tutorial->IsActiveWindow());
  auto* input = c->playerControl->mainGameInputController.Get();
  EXPECT_FALSE(input->inputEnabled()) << "the level waits for the upgrade";
  EXPECT_EQ(Shown(tutorial->laterButton), tc.laterAtOnce);

  Press(tutorial->upgradeButton);
  // Two outcomes end the wait: the window closes because the upgrade was obtained, or "Later"
  // appears because it was not. Where "Later" was offered from the start, the wait ends at once.
  // The result is not checked here; if neither happens, the Press on "Later" below fails.
  run.RunUntil([&] { return !tutorial->IsActiveWindow() || Shown(tutorial->laterButton); }, 20);
  run.Seconds(0.5);
  auto* upgrades = Managers().upgradeManager.Get();
  EXPECT_EQ(upgrades->GetJumpPowerLevel(), tc.jumpPowerAfter);
  if (tutorial->IsActiveWindow()) {
    EXPECT_FALSE(input->inputEnabled());
    Press(tutorial->laterButton);
    // The default of 1 stands for a tutorial still due, so a key that was never written passes
    // here, while the other branch needs a 0 that was really stored.
    EXPECT_EQ(run.engine().prefs().GetInt(Constants::PrefsKeys::TUTORIAL_UPGRADE, 1), 1)
        << "put off, the tutorial comes back";
  } else {
    EXPECT_EQ(run.engine().prefs().GetInt(Constants::PrefsKeys::TUTORIAL_UPGRADE, 1), 0);
  }
  run.Seconds(0.5);
  EXPECT_FALSE(tutorial->IsActiveWindow());
  EXPECT_TRUE(input->inputEnabled()) << "the player plays on";
  // An enabled flag alone would not show that taps get through, so one tap is followed as far as
  // the player control's own event.
  int jumps = 0;
  c->playerControl->JumpEvent.Subscribe([&] { ++jumps; });
  input->OnJump();
  run.Frames(2);
  EXPECT_EQ(jumps, 1);
}

TEST(LevelWindows, TheHudFliesOneCoinACoinUpToItsPoolAndTheHomeButtonRestartsTheLevel) {
  LevelRun run("windows-hud");
  WriteSave(run, 4, 100, 2);
  run.StartAlone();
  MainGameController* c = StartLevel(run);
  ASSERT_NE(c, nullptr);
  auto& w = *c->mainGameWindowsController;
  EXPECT_EQ(w.hudWindow->itemBarController->enabledCount(), 2);
  EXPECT_EQ(w.mainGameWindow->levelText->text(), "Level 5") << "levels are shown from 1";
  auto& flight = *w.hudWindow->coinsPickUpController;
  const int pool = static_cast<int>(flight.coins.size());
  // Three coins must fit in the pool for the first check to see one coin in flight for each coin
  // earned. The later 50 has to be at least the pool's size, so that the pool is the limit.
  ASSERT_GT(pool, 3);
  auto* currency = Managers().GetCurrencyManager();
  currency->AddCurrencyInGame(3);
  run.Frames(1);
  EXPECT_EQ(flight.flyingCount(), 3);
  run.Seconds(1.5);
  EXPECT_EQ(flight.flyingCount(), 0) << "every coin lands and hides";
  EXPECT_EQ(w.hudWindow->currencyText->text->text(), "103");
  currency->AddCurrencyInGame(50);
  run.Frames(1);
  EXPECT_EQ(flight.flyingCount(), pool);
  // The save's 2 keys and this one make 3, and no frame runs in between: the bar must follow the
  // change at once.
  Managers().GetBonusGameManager()->AddKeys(1);
  EXPECT_EQ(w.hudWindow->itemBarController->enabledCount(), 3);

  Press(w.mainGameWindow->homeButton);
  Press(w.mainGameWindow->homeButton);
  EXPECT_TRUE(Ads::InterstitialLauncher::InterstitialRequired());
  // Home loads the level anew without a victory, so the controller changes while the level number
  // stays at 4.
  MainGameController* again = NextLevel(run, c);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Managers().GetLevelManager()->CurrentLevel(), 4);
}

TEST(LevelWindows, WithEveryUpgradeBoughtTheTutorialHoldsNothing) {
  LevelRun run("windows-tutorial-all-bought");
  WriteSave(run, 1, 10, 0, 12);
  NotFirstRun(run);
  run.StartAlone();
  MainGameController* c = run.RunUntilLevel();
  ASSERT_NE(c, nullptr);
  // Checks the premise first: level 12 must be past the last step on sale. If steps are added,
  // this stops the test and the saved level has to go up.
  ASSERT_EQ(Managers().upgradeManager->GetCurrentJumpPowerUpgrade(), nullptr);
  run.Frames(2);
  EXPECT_FALSE(c->mainGameWindowsController->tutorialUpgradeWindow->IsActiveWindow());
  EXPECT_TRUE(c->playerControl->mainGameInputController->inputEnabled());
}

// At step 0 the price is in coins: 1000 buys it and the level goes from 0 to 1, while 10 leaves it
// at 0 with "Later" there from the start. At step 3 the price is an advert, so coins do not
// matter: a watched one gives level 4, and with none to be had "Later" comes only after the
// request and the level stays 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpgradeTutorial,
    ::testing::Values(TutorialCase{"coins", 1000, 0, true, false, 1},
                      TutorialCase{"too_few_coins", 10, 0, true, true, 0},
                      TutorialCase{"too_few_coins_no_adverts", 10, 0, false, true, 0},
                      TutorialCase{"advert_step", 10, 3, true, false, 4},
                      TutorialCase{"advert_step_no_adverts", 10, 3, false, false, 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The bot as a player: an extra life by the advert at the first death, the offer declined at the
// second; the level is one line, a defeat, however many deaths it had.
TEST(LevelWindowsBot, TakesOneExtraLifeDeclinesTheNextAndCountsTheLevelOnce) {
  LevelRun run("windows-bot-deaths");
  auto& bot = run.Start(1);
  MainGameController* c = run.RunUntilLevel();
  ASSERT_NE(c, nullptr);
  run.Seconds(3);
  c->playerControl->DeadEvent.Raise();
  // Read straight after the death, before another frame runs, so it is still the horse that died;
  // a different address later means the extra life was given.
  const auto* firstHorse = c->horseModel();
  ASSERT_TRUE(run.RunUntil([&] { return c->horseModel() != firstHorse; }, 20));
  EXPECT_EQ(bot.levelsPlayed(), 0) << "a death with an extra life taken ends no level";
  ASSERT_TRUE(run.RunUntil([&] { return !c->playerControl->isImmortal(); }, 20));
  // The bot plays on during the immortality and may have ended the level by itself, so the second
  // death is raised only while no level has been counted.
  if (bot.levelsPlayed() == 0) c->playerControl->DeadEvent.Raise();
  run.RunUntilDone(30);
  ASSERT_EQ(bot.lines().size(), 1u);
  EXPECT_EQ(bot.results()[0], "defeat");
  // Searching from position 0 and expecting 0 tests for a prefix; what follows "after" varies from
  // run to run and is left open.
  EXPECT_EQ(bot.lines()[0].rfind("level 1: defeat after ", 0), 0u) << bot.lines()[0];
  const auto& presses = bot.presses();
  EXPECT_EQ(std::count(presses.begin(), presses.end(), "ContinueButton"), 1);
  EXPECT_EQ(std::count(presses.begin(), presses.end(), "NoThanksButton"), 1);
}

}  // namespace
