// The menu over a level as a player uses it: the level and its place in the location, the jump
// upgrade for coins and for an advert, the shop, the quests, and a tap on the open field that
// starts the level under it.
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Scenes.h"
#include "game/ads/AdsService.h"
#include "game/core/CustomToast.h"
#include "game/core/EventsContainer.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/UpgradeManager.h"
#include "game/maingame/LevelWindows.h"
#include "game/menus/MainMenuLayout.h"
#include "game/menus/SettingsWindow.h"
#include "game/quests/DailyQuestsWindow.h"
#include "game/sound/SoundManager.h"
#include "game/startup/LoadingManager.h"
#include "support/LogGuard.h"
#include "tests/game/menus/MenuFixture.h"

using menu_test::MenuRun;
using menu_test::Shown;

namespace {

// The shipped catalogue's steps, read as the game reads them.
nlohmann::json Steps() {
  // Reads the file anew on each call and needs no running game, so a test can work out a price
  // before it sets up the save that depends on it.
  std::string text;
  // An ASSERT cannot be used in a function that returns a value, so a failed read is only recorded
  // here and the parse below still runs. Text that is not JSON makes that parse throw, which ends
  // the test.
  EXPECT_TRUE(engine::ReadFile(
      std::string(HORSEGAME_SOURCE_ASSETS) + "/config/JumpPowerUpgradeData.json", text));
  return nlohmann::json::parse(text)["upgrades"];
}

// Steps count from zero, so the price of step n is the one the menu shows a player who has bought
// n steps. It comes from the data the running game holds, not from the file.
int Price(MenuRun& m, int step) {
  return m.managers().upgradeManager->GetJumpPowerUpgradeData().upgrades.at(step).currentCost;
}

// Gives the number of steps by the running game's count, while the overload without arguments
// gives the catalogue's own entries.
int Steps(MenuRun& m) {
  return m.managers().upgradeManager->GetJumpPowerUpgradeData().UpgradesCount();
}

// `level` counts from zero and `text` from one: level 2 has to read "Level 3".
struct PlaceCase {
  const char* name;
  int level;
  const char* text;
};

// The shipped level list: the size of the location that holds level `index`, and its place there.
std::pair<int, int> Place(int index) {
  std::string text;
  EXPECT_TRUE(engine::ReadFile(
      std::string(HORSEGAME_SOURCE_ASSETS) + "/config/MainMapResources.json", text));
  const nlohmann::json doc = nlohmann::json::parse(text);
  // Takes each location's size off the index until the rest falls inside one. With locations of,
  // say, 4 and 6 levels, index 5 is not below 4, becomes 1, and the answer is {6, 1}. An index
  // equal to a location's size belongs to the next location, as place 0.
  for (const auto& location : doc["locations"]) {
    const int n = static_cast<int>(location["levels"].size());
    if (index < n) return {n, index};
    index -= n;
  }
  // Reached when the index lies past the last location. The failure is already recorded, and the
  // pair returned only lets the caller go on.
  ADD_FAILURE() << "no such level";
  return {0, 0};
}

class MenuPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(MenuPlace, TheMenuShowsTheLevelCountingFromOneAndItsPlaceInTheLocation) {
  const PlaceCase& c = GetParam();
  // The expected row comes from the shipped list and not from the game, so a wrong count in the
  // menu cannot agree with itself.
  const auto [marks, lit] = Place(c.level);
  MenuRun m(std::string("menu-place-") + c.name, c.level);
  ASSERT_NE(m.controller(), nullptr);
  auto& menu = m.menu();
  ASSERT_TRUE(menu.IsActiveWindow()) << "a returning player's level opens with the menu";
  EXPECT_EQ(menu.levelText->text(), c.text);
  const auto& items = menu.locationProgressBar->items();
  ASSERT_EQ(static_cast<int>(items.size()), marks);
  // Each mark shows exactly one of its three images: passed, current or still to come. With 4
  // marks and `lit` 1, mark 0 is enabled, mark 1 active, and marks 2 and 3 disabled.
  for (int i = 0; i < marks; ++i) {
    const auto& item = *items[i];
    EXPECT_EQ(item.enabledImage->activeSelf(), i < lit) << "mark " << i;
    EXPECT_EQ(item.activeImage->activeSelf(), i == lit) << "mark " << i;
    EXPECT_EQ(item.disabledImage->activeSelf(), i > lit) << "mark " << i;
  }
}

// The case's name becomes part of the test's name, and gtest takes only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Levels, MenuPlace,
                         ::testing::Values(PlaceCase{"first", 0, "Level 1"},
                                           PlaceCase{"third", 2, "Level 3"},
                                           PlaceCase{"in_the_second_location", 5, "Level 6"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MainMenu, AnInstallationsFirstLevelStartsWithoutTheMenu) {
  // Uses the plain level run, because the menu fixture stands for a returning player with a level
  // already reached.
  game_test::LevelRun run("menu-first-start");
  run.StartAlone();
  auto* c = run.RunUntilLevel();
  ASSERT_NE(c, nullptr);
  // Gives a menu that would open late the time to do so; checked at once, its absence would prove
  // little.
  run.Seconds(0.5);
  auto* menu = c->mainGameWindowsController->mainMenuWindow.Get();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->IsActiveWindow());
  EXPECT_FALSE(menu->gameObject().activeSelf());
}

struct BuyCase {
  const char* name;
  int shortBy;  // coins under the price
  bool bought;
};

class MenuBuy : public ::testing::TestWithParam<BuyCase> {};

TEST_P(MenuBuy, TheBuyButtonSellsTheNextStepForItsPriceOrSaysTheCoinsAreTooFew) {
  const BuyCase& c = GetParam();
  // The price has to be known before the run is made, since the starting balance is built from it.
  // The cost text checked below then ties the file's price to the one the menu shows.
  const int price = Steps()[0]["currentCost"].get<int>();
  // The arguments after the name are the level, the coins and the jump steps already bought.
  // `shortBy` 0 gives a balance of exactly the price, the least that must still buy; 1 gives the
  // greatest that must not.
  MenuRun m(std::string("menu-buy-") + c.name, 2, price - c.shortBy, 0);
  auto& menu = m.menu();
  ASSERT_TRUE(Shown(menu.jumpUpgradeBuyButton));
  EXPECT_FALSE(Shown(menu.jumpUpgradeAdsButton));
  EXPECT_EQ(menu.jumpUpgradeCost->text(), std::to_string(price));
  int starts = 0;
  // Subscribed before the tap, so that a press falling through the button to the level under it
  // would be counted.
  Managers::EventsContainer::Instance().StartGameEvent.Subscribe([&] { ++starts; });
  m.Tap(*menu.jumpUpgradeBuyButton);
  auto* upgrades = m.managers().upgradeManager.Get();
  auto* currency = m.managers().currencyManager.Get();
  auto* toast = m.engine().FindObjectOfType<CustomToast>(true);
  ASSERT_NE(toast, nullptr) << "the level has a toast";
  if (c.bought) {
    EXPECT_EQ(upgrades->GetJumpPowerLevel(), 1);
    EXPECT_EQ(currency->CurrencyCount(), 0);
    // With step 0 bought the button offers step 1, so the cost moves on in the same tap that
    // empties the balance.
    EXPECT_EQ(menu.jumpUpgradeCost->text(), std::to_string(Price(m, 1)));
    EXPECT_EQ(menu.jumpPowerLevelText->text(), "Jump power 1/" + std::to_string(Steps(m)));
    EXPECT_FALSE(toast->showing());
  } else {
    EXPECT_EQ(upgrades->GetJumpPowerLevel(), 0);
    EXPECT_EQ(currency->CurrencyCount(), price - c.shortBy);
    EXPECT_TRUE(toast->showing());
    EXPECT_EQ(toast->text->text(), "Not enough coins!");
  }
  EXPECT_EQ(starts, 0) << "a press on the menu's button is no jump";
  EXPECT_TRUE(menu.IsActiveWindow());
}

INSTANTIATE_TEST_SUITE_P(Balances, MenuBuy,
                         ::testing::Values(BuyCase{"equal_to_the_price", 0, true},
                                           BuyCase{"one_coin_short", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MainMenu, WithEveryStepBoughtBothButtonsHideAndTheTextStillCountsTheSteps) {
  const int steps = static_cast<int>(Steps().size());
  // The large balance rules out a lack of coins as the reason nothing is sold: only the missing
  // next step can stop it.
  MenuRun m("menu-all-bought", 2, 100000, steps);
  auto& menu = m.menu();
  EXPECT_FALSE(Shown(menu.jumpUpgradeBuyButton));
  EXPECT_FALSE(Shown(menu.jumpUpgradeAdsButton));
  EXPECT_EQ(menu.jumpPowerLevelText->text(),
            "Jump power " + std::to_string(steps) + "/" + std::to_string(steps));
  // Nothing is sold past the last step, however the handlers are reached.
  menu.OnJumpUpgradeBuyButton();
  menu.OnJumpUpgradeAdsButton();
  // A wrongly requested advert would run its course over later frames, so the level, balance and
  // journal are read only after a long wait.
  m.run().Seconds(12);
  EXPECT_EQ(m.managers().upgradeManager->GetJumpPowerLevel(), steps);
  EXPECT_EQ(m.managers().currencyManager->CurrencyCount(), 100000);
  EXPECT_EQ(m.JournalLines("ads.log", {"\"call\":\"request rewarded\""}), 0)
      << "no advert is asked for a step that does not exist";
}

TEST(MainMenu, TheAdvertStepIsBoughtByOneAdvertHoweverFastItsButtonIsPressed) {
  // The catalogue is indexed from zero, so the player made below with 3 steps bought is offered
  // entry 3. If the catalogue is rearranged, this stops the test before it looks for the wrong
  // button.
  ASSERT_TRUE(Steps()[3]["isAds"].get<bool>()) << "step 3 of the catalogue is paid by an advert";
  // With no coins at all, the step gained further down can only have come from the advert.
  MenuRun m("menu-advert-step", 2, 0, 3);
  auto& menu = m.menu();
  ASSERT_TRUE(Shown(menu.jumpUpgradeAdsButton));
  EXPECT_FALSE(Shown(menu.jumpUpgradeBuyButton));
  // The rewarded advert is loaded by now (the start's simulated latencies are short).
  ASSERT_TRUE(m.run().RunUntil([&] { return AdsSystem::AdsService::Live() != nullptr; }, 5));
  // Both presses are raised with no frame between them, so the second arrives while the first
  // one's advert is still pending. Taps would let frames pass in between.
  menu.jumpUpgradeAdsButton->OnClick.Raise();
  menu.jumpUpgradeAdsButton->OnClick.Raise();
  EXPECT_TRUE(menu.advertPending());
  ASSERT_TRUE(m.run().RunUntil([&] { return !menu.advertPending(); }, 40));
  EXPECT_EQ(m.JournalLines("ads.log", {"\"call\":\"request rewarded\""}), 1);
  EXPECT_EQ(m.managers().upgradeManager->GetJumpPowerLevel(), 4);
  EXPECT_TRUE(Shown(menu.jumpUpgradeBuyButton));
  // Four steps are bought now, so entry 4 is on offer. It is paid in coins, which is why the buy
  // button is back.
  EXPECT_EQ(menu.jumpUpgradeCost->text(), std::to_string(Price(m, 4)));
}

TEST(MainMenu, TheShopButtonAsksForAnInterstitialThenLoadsTheShopOnce) {
  MenuRun m("menu-shop");
  // The shop scene is another part of the game; a stand-in that says it was entered.
  int entered = 0;
  m.engine().scenes().Register(Constants::SceneKeys::ShopScene, [&entered](engine::Engine& e) {
    ++entered;
    e.CreateObject("ShopStandIn");
  });
  // The requirement is read through a static call and not from the menu, so it has to be down
  // beforehand for the check after the press to mean anything.
  ASSERT_FALSE(Ads::InterstitialLauncher::InterstitialRequired());
  auto& shop = *m.menu().shopButton;
  shop.OnClick.Raise();
  EXPECT_TRUE(Ads::InterstitialLauncher::InterstitialRequired());
  shop.OnClick.Raise();
  ASSERT_TRUE(m.run().RunUntil(
      [&] { return m.engine().scenes().activeScene().name == Constants::SceneKeys::ShopScene; },
      20));
  // Leaves room for a second load to come through before the entries are counted.
  m.run().Frames(2);
  EXPECT_EQ(entered, 1);
  EXPECT_FALSE(Ads::InterstitialLauncher::InterstitialRequired())
      << "the load that followed took the requirement";
}

TEST(MainMenu, ATapOnTheOpenFieldStartsTheLevelAndTakesTheMenuAwayWithItsWindows) {
  MenuRun m("menu-open-field");
  auto& menu = m.menu();
  auto& canvas = m.Canvas(menu);
  int starts = 0;
  Managers::EventsContainer::Instance().StartGameEvent.Subscribe([&] { ++starts; });
  // The settings window opened and closed again: the field is free once more.
  m.Tap(*menu.settingsButton);
  ASSERT_TRUE(menu.settingsWindow->IsActiveWindow());
  // In canvas units. `WidgetAt` below is given the point times the canvas scale, while `TapAt`
  // takes it as it is, together with the canvas.
  const glm::vec2 field{540, 1000};
  m.TapAt(canvas, field);
  EXPECT_EQ(starts, 0) << "the settings window's backdrop takes the tap";
  m.Tap(*menu.settingsWindow->exitButton);
  // The window has to fade out fully first: until its object is inactive, its backdrop could still
  // take the next tap.
  m.run().Seconds(0.5);
  ASSERT_FALSE(menu.settingsWindow->gameObject().activeSelf());
  // Shows that the tap to come meets no widget. Without this, a start that failed to happen could
  // be the fault of something lying in the way.
  ASSERT_EQ(engine::ui::UiSystem::Of(m.engine()).WidgetAt(field * canvas.scaleFactor()), nullptr)
      << "the middle of the screen is open field";
  m.TapAt(canvas, field);
  EXPECT_EQ(starts, 1);
  // The menu stops being the active window in the same tap, but its object goes inactive only
  // after the fade, hence the separate check half a second later.
  EXPECT_FALSE(menu.IsActiveWindow());
  EXPECT_TRUE(m.windows().mainGameWindow->IsActiveWindow());
  m.run().Seconds(0.5);
  EXPECT_FALSE(menu.gameObject().activeSelf());
}

TEST(MainMenu, AJumpKeyWhileTheSettingsAreOpenStartsTheLevelAndClosesThemWithTheMenu) {
  MenuRun m("menu-space-under-settings");
  auto& menu = m.menu();
  menu.settingsButton->OnClick.Raise();
  m.run().Seconds(0.5);
  // Space jumps and does not confirm a focused button, so unlike a tap it is not held back by the
  // settings window's backdrop.
  m.engine().input().PressKey(engine::Key::Space);
  m.run().Frames(1);
  m.engine().input().ReleaseKey(engine::Key::Space);
  m.run().Seconds(0.5);
  EXPECT_FALSE(menu.IsActiveWindow());
  EXPECT_FALSE(menu.settingsWindow->IsActiveWindow());
  // Asked of the whole hierarchy, since the settings object counts as gone whether it or a parent
  // was switched off.
  EXPECT_FALSE(menu.settingsWindow->gameObject().activeInHierarchy());
}

TEST(MainMenu, TheKeyboardReachesEveryMenuControlAndConfirmsTheFocusedOne) {
  MenuRun m("menu-keys");
  auto& menu = m.menu();
  auto& ui = engine::ui::UiSystem::Of(m.engine());
  // The press and the release each get a frame of their own, so that every call is seen as a
  // separate key stroke.
  auto key = [&](engine::Key k) {
    m.engine().input().PressKey(k);
    m.run().Frames(1);
    m.engine().input().ReleaseKey(k);
    m.run().Frames(1);
  };
  std::set<std::string> reached;
  // More presses than the four names looked for, so the focus can also pass over other controls on
  // the way. A set is used because it may come to the same control twice.
  for (int i = 0; i < 12; ++i) {
    key(engine::Key::Tab);
    if (auto* f = ui.focused()) reached.insert(f->gameObject().name());
  }
  for (const char* name :
       {Game::Menus::MenuControlNames::Settings, Game::Menus::MenuControlNames::DailyQuests,
        Game::Menus::MenuControlNames::Shop, Game::Menus::MenuControlNames::BuyUpgrade})
    EXPECT_TRUE(reached.contains(name)) << name << " is out of the keys' reach";
  while (ui.focused() != menu.dailyQuestButton.Get()) key(engine::Key::Tab);
  key(engine::Key::Enter);
  EXPECT_TRUE(menu.dailyQuestsWindow->IsActiveWindow());
  // Lets the window finish showing before the focus inside it is tried.
  m.run().Seconds(0.5);
  // Inside the window the keys reach its own button only: the menu lies under its backdrop.
  key(engine::Key::Tab);
  ASSERT_NE(ui.focused(), nullptr);
  EXPECT_EQ(ui.focused(), menu.dailyQuestsWindow->continueButton.Get());
  key(engine::Key::GamepadSouth);
  EXPECT_FALSE(menu.dailyQuestsWindow->IsActiveWindow());
}

TEST(MainMenu, UnsubscribingLeavesEveryMenuButtonDeaf) {
  // A balance that covers the first step, so a buy handler still subscribed would sell it and
  // change both the level and the coins.
  MenuRun m("menu-unsubscribe", 2, 100000, 0);
  auto& menu = m.menu();
  menu.Unsubscribe();
  // Raised directly, so the result depends on the subscriptions alone and not on whether a tap
  // reaches the button.
  for (auto* b : {menu.dailyQuestButton.Get(), menu.settingsButton.Get(), menu.shopButton.Get(),
                  menu.jumpUpgradeBuyButton.Get()})
    b->OnClick.Raise();
  m.run().Seconds(0.5);
  EXPECT_FALSE(menu.dailyQuestsWindow->IsActiveWindow());
  EXPECT_FALSE(menu.settingsWindow->IsActiveWindow());
  EXPECT_FALSE(Ads::InterstitialLauncher::InterstitialRequired());
  EXPECT_EQ(m.managers().upgradeManager->GetJumpPowerLevel(), 0);
  EXPECT_EQ(m.managers().currencyManager->CurrencyCount(), 100000);
}

TEST(MainMenu, TheQuestsWindowListsTheQuestsItIsGivenOrSaysThereAreNone) {
  MenuRun m("menu-quests");
  auto& menu = m.menu();
  m.Tap(*menu.dailyQuestButton);
  auto& quests = *menu.dailyQuestsWindow;
  ASSERT_TRUE(quests.IsActiveWindow());
  // Nothing has handed the window any quests yet, so it shows the empty notice and keeps its rows
  // hidden.
  EXPECT_TRUE(quests.emptyGroup->activeSelf());
  for (auto& row : quests.questItems) EXPECT_FALSE(row->gameObject().activeSelf());

  using Managers::DailyQuestSystem::QuestProgress;
  using Managers::DailyQuestSystem::QuestType;
  // One quest under way and one just completed: 1 of 4 fills the bar to 0.25, and 2 of 2 fills it
  // to 1. The goal also goes into the quest's name, as in "4 times".
  QuestProgress heads, photos;
  heads.QuestInfo.questType = QuestType::LandingHeadshot;
  heads.QuestInfo.rewardValue = 50;
  heads.ProgressValue = 1;
  heads.GoalValue = 4;
  photos.QuestInfo.questType = QuestType::TakePhoto;
  photos.QuestInfo.rewardValue = 100;
  photos.ProgressValue = 2;
  photos.GoalValue = 2;
  quests.SetQuests({heads, photos});
  EXPECT_FALSE(quests.emptyGroup->activeSelf());
  // The rows exist beforehand and are not made per quest: two quests fill the first two of three,
  // and the third stays hidden.
  ASSERT_EQ(quests.questItems.size(), 3u);
  auto& first = *quests.questItems[0];
  EXPECT_EQ(first.questNameText->text(), "Land on your head 4 times");
  EXPECT_EQ(first.questCountText->text(), "1/4");
  EXPECT_EQ(first.rewardValueText->text(), "50");
  EXPECT_FLOAT_EQ(first.progressBar->fillAmount(), 0.25f);
  EXPECT_EQ(quests.questItems[1]->questNameText->text(), "Get photographed 2 times");
  EXPECT_FLOAT_EQ(quests.questItems[1]->progressBar->fillAmount(), 1.0f);
  EXPECT_FALSE(quests.questItems[2]->gameObject().activeSelf());
  m.run().Seconds(0.5);
  m.Tap(*quests.continueButton);
  EXPECT_FALSE(quests.IsActiveWindow());
}

TEST(MainMenu, EveryMenuButtonClicks) {
  MenuRun m("menu-clicks", 2, 100000, 0);
  auto& menu = m.menu();
  auto& sound = SoundManager::Instance();
  for (auto* b : {menu.jumpUpgradeBuyButton.Get(), menu.dailyQuestButton.Get()}) {
    // Read afresh for each button, because the count runs on through the whole session and closing
    // the quests window in between may add to it.
    const int before = sound.OneShotRequests(SoundType::UI_Click);
    m.Tap(*b);
    EXPECT_EQ(sound.OneShotRequests(SoundType::UI_Click), before + 1) << b->gameObject().name();
    // Only the quests button opens a window. It is closed and given time to fade, so that its
    // backdrop would not cover a button listed after it.
    if (menu.dailyQuestsWindow->IsActiveWindow()) {
      m.run().Seconds(0.5);
      m.Tap(*menu.dailyQuestsWindow->continueButton);
      m.run().Seconds(0.5);
    }
  }
}

}  // namespace

namespace {

TEST(MainMenu, AStepBoughtElsewhereShowsInTheMenuAtOnce) {
  // No coins, yet the upgrade below succeeds: the manager's call raises the level without asking
  // for the price, which is left to its callers.
  MenuRun m("menu-bought-elsewhere", 2, 0, 0);
  auto& menu = m.menu();
  ASSERT_EQ(menu.jumpUpgradeCost->text(), std::to_string(Price(m, 0)));
  // What the upgrade tutorial over the menu does when it sells a step.
  ASSERT_TRUE(m.managers().upgradeManager->UpgradeJumpPower());
  // No frame has run since the upgrade, so the menu has to change its texts within that call and
  // not on a later update.
  EXPECT_EQ(menu.jumpUpgradeCost->text(), std::to_string(Price(m, 1)));
  EXPECT_EQ(menu.jumpPowerLevelText->text(), "Jump power 1/" + std::to_string(Steps(m)));
}

TEST(MainMenu, TheLocationRowIsMadeAfreshEachTimeItIsSet) {
  MenuRun m("menu-row-again");
  auto& menu = m.menu();
  auto& row = *menu.locationProgressBar;
  // The arguments are the number of marks and the place of the current one, counted from zero:
  // mark 5 is active, those before it enabled and those after it disabled.
  menu.SetLocationProgress(12, 5);
  // The frame lets the old marks be removed; the child count below would otherwise be able to
  // include them.
  m.run().Frames(1);
  ASSERT_EQ(row.items().size(), 12u);
  EXPECT_EQ(row.itemsParent->transform().childCount(), 12) << "the old marks are gone";
  EXPECT_TRUE(row.items()[5]->activeImage->activeSelf());
  EXPECT_TRUE(row.items()[4]->enabledImage->activeSelf());
  EXPECT_TRUE(row.items()[6]->disabledImage->activeSelf());
  // Twelve marks keep inside the row: closer together than its widest spacing.
  const auto* first = row.items()[0]->GetComponent<engine::ui::Rect>();
  const auto* last = row.items()[11]->GetComponent<engine::ui::Rect>();
  const auto* box = row.itemsParent->GetComponent<engine::ui::Rect>();
  // Half a canvas unit is allowed on either side for rounding in the layout.
  EXPECT_GE(first->canvasMin.x, box->canvasMin.x - 0.5f);
  EXPECT_LE(last->canvasMax.x, box->canvasMax.x + 0.5f);
  // A row of no marks is valid: it clears the list and the children and must not try to light mark
  // 0.
  menu.SetLocationProgress(0, 0);
  m.run().Frames(1);
  EXPECT_TRUE(row.items().empty());
  EXPECT_EQ(row.itemsParent->transform().childCount(), 0);
}

}  // namespace

namespace {

TEST(MainMenu, AnAdvertThatCannotBeHadBuysNothingAndTheButtonWorksAgain) {
  // The last argument sets up the simulated adverts: a fill of 0 means that no rewarded request is
  // ever answered with an advert. Three steps are bought so that the advert step is the one on
  // offer.
  MenuRun m("menu-advert-fails", 2, 0, 3, R"({"formats": {"rewarded": {"fill": 0}}})");
  auto& menu = m.menu();
  ASSERT_TRUE(Shown(menu.jumpUpgradeAdsButton));
  m.Tap(*menu.jumpUpgradeAdsButton);
  // A failure has to end the pending state as well, or the button would stay blocked for good.
  ASSERT_TRUE(m.run().RunUntil([&] { return !menu.advertPending(); }, 20));
  EXPECT_EQ(m.managers().upgradeManager->GetJumpPowerLevel(), 3);
  EXPECT_TRUE(Shown(menu.jumpUpgradeAdsButton));
  m.run().Seconds(1);
  m.Tap(*menu.jumpUpgradeAdsButton);
  ASSERT_TRUE(m.run().RunUntil([&] { return !menu.advertPending(); }, 20));
  // One request for each tap, two in all. Here the first attempt is over before the second press,
  // unlike two presses during one advert, which make a single request.
  EXPECT_EQ(m.JournalLines("ads.log", {"\"call\":\"request rewarded\""}), 2)
      << "a failed advert leaves the button to be pressed again";
  EXPECT_EQ(m.managers().upgradeManager->GetJumpPowerLevel(), 3);
}

}  // namespace
