// Coins, the level number and the jump upgrade, as the managers save and announce them.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "game/core/DataSystem/DataManager.h"
#include "game/core/EventsContainer.h"
#include "game/core/SaveServices/StateProvider.h"
#include "game/economy/BonusGameManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/LevelManager.h"
#include "game/economy/SkinsManager.h"
#include "game/economy/UniqueSkinManager.h"
#include "game/economy/UpgradeManager.h"
#include "game/sound/SoundManager.h"
#include "game/startup/LoadingManager.h"
#include "support/LogGuard.h"
#include "tests/game/core/GameStart.h"
#include "tests/game/economy/EconomyFixture.h"

using engine::LogCapture;
using game_test::GameStart;
using game_test::ReadText;
using Tallowmere::Managers::CurrencySystem::CurrencyManager;

namespace {

// Drives the economy managers through a started game and checks three results of each kind of
// change: the value in memory, the events raised and the text in the save file. The fixture starts
// the game before every test that uses it and keeps the currency manager at hand; the other
// managers are fetched where needed. Changes only reach the file when a frame ends, so the saved
// text is read through a helper that runs one frame first. Several tests write a manager's state
// directly to begin at a limit that play would hardly reach. The last test starts its own game,
// because its save must be in place before the start.
struct Economy : economy_test::EconomyGame {
  CurrencyManager* coins = nullptr;
  void SetUp() override {
    EconomyGame::SetUp();
    coins = game.managers().GetCurrencyManager();
    ASSERT_NE(coins, nullptr);
  }
};

}  // namespace

// The totals in the tests below build on this 300, such as 500 after a credit of 200 or 550 after
// one of 250.
TEST_F(Economy, FreshSaveStartsWithTheCatalogueBalanceAtLevelZero) {
  EXPECT_EQ(coins->CurrencyCount(), 300);
  EXPECT_EQ(game.managers().GetLevelManager()->CurrentLevel(), 0);
}

TEST_F(Economy, AddingNothingStillSavesAnnouncesSoundsAndLogs) {
  // Starting at -1 lets the 0 checked below prove that the handler ran, since an untouched
  // variable would differ.
  int added = -1, changed = 0;
  coins->AddCurrencyEvent.Subscribe([&](int n) { added = n; });
  coins->CurrencyChangedEvent.Subscribe([&] { ++changed; });
  // The balance stays at 300, so an earlier file could already hold the expected text. With the
  // file removed, the text can only come from a write made after this credit.
  std::filesystem::remove(game.savePath());
  LogCapture log;
  coins->AddCurrency(0);
  EXPECT_TRUE(SavedAtFrameEnd("\"CurrencyCount\": 300"));
  EXPECT_EQ(added, 0);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(SoundManager::Instance().OneShotRequests(SoundType::Money), 1);
  EXPECT_TRUE(log.Contains("<color=lime>Currency increased : 0 </color>"));
}

TEST_F(Economy, DecreaseAnnouncesTheNewBalance) {
  coins->AddCurrency(200);  // 500
  // The amount (200) and the new balance (500 - 200 = 300) differ on purpose, so the check shows
  // which of the two the event carries.
  int balance = 0;
  coins->DecreaseCurrencyEvent.Subscribe([&](int n) { balance = n; });
  LogCapture log;
  coins->DecreaseCurrency(200);
  EXPECT_EQ(balance, 300);
  EXPECT_TRUE(SavedAtFrameEnd("\"CurrencyCount\": 300"));
  EXPECT_TRUE(log.Contains("<color=lime>Currency decreased : 200 </color>"));
  EXPECT_EQ(SoundManager::Instance().OneShotRequests(SoundType::Money), 1) << "only the credit";
}

TEST_F(Economy, PickupsCountForTheLevelAndAreInTheBalanceAtOnce) {
  coins->AddCurrencyInGame(100);
  coins->AddCurrencyInGame(100);
  // The level's count holds the pick-ups alone (100 + 100), while the balance adds them to the
  // starting 300.
  EXPECT_EQ(coins->GetLastCollectedCount(), 200);
  EXPECT_EQ(coins->CurrencyCount(), 500);
  EXPECT_TRUE(SavedAtFrameEnd("\"CurrencyCount\": 500"));
}

TEST_F(Economy, PendingCreditArrivesOnceAfterTheNextLoad) {
  auto& loading = Tallowmere::UI::Loading::LoadingManager::Instance();
  int credits = 0;
  coins->AddCurrencyEvent.Subscribe([&](int) { ++credits; });
  // A load that finishes with no credit pending must raise no credit event, not even one for 0.
  loading.LoadFinishEvent.Raise();
  EXPECT_EQ(credits, 0) << "nothing pending, nothing added";
  coins->CurrencyCountAfterLoad = 250;
  // The first finish pays the 250 and sets the pending amount back to 0, so the second finds
  // nothing to pay. Without that reset the balance would reach 800 instead of 550.
  loading.LoadFinishEvent.Raise();
  loading.LoadFinishEvent.Raise();
  EXPECT_EQ(credits, 1);
  EXPECT_EQ(coins->CurrencyCount(), 550);
  EXPECT_EQ(coins->CurrencyCountAfterLoad, 0);
}

TEST_F(Economy, StartingALevelClearsTheLevelCountersAndAPendingCredit) {
  coins->AddCurrencyInGame(100);
  // Set directly and never paid out: had the 70 been credited at the start of the level, the
  // balance below would be 470, not 400.
  coins->CurrencyCountAfterLoad = 70;
  Managers::EventsContainer::Instance().StartGame();
  EXPECT_EQ(coins->GetLastCollectedCount(), 0);
  EXPECT_EQ(coins->CurrencyCountAfterLoad, 0);
  EXPECT_EQ(coins->CurrencyCount(), 400) << "the balance stays";
}

TEST_F(Economy, VictoryAdvancesAndSavesTheLevel) {
  auto* levels = game.managers().GetLevelManager();
  int updated = 0;
  levels->LevelUpdatedEven.Subscribe([&] {
    ++updated;
    // Checked inside the handler because the pending change is gone once the frame has ended. Here
    // it shows that the new level was handed over for saving before listeners heard of it.
    EXPECT_TRUE(Tallowmere::SaveServices::StateProvider::Instance().HasUnsavedChanges())
        << "saved before it is announced";
  });
  Managers::EventsContainer::Instance().GameWin();
  EXPECT_EQ(levels->CurrentLevel(), 1);
  EXPECT_EQ(updated, 1);
  EXPECT_TRUE(SavedAtFrameEnd("\"CurrentLevel\": 1"));
}

TEST_F(Economy, DestroyedLevelManagerNoLongerFollowsVictories) {
  auto* levels = game.managers().GetLevelManager();
  auto& events = Managers::EventsContainer::Instance();
  // Other objects may listen to victories too, so the test compares with the count before the
  // removal, not with a fixed number.
  const size_t before = events.GameVictoryEvent.SubscriberCount();
  game.engine().DestroyImmediate(levels);
  EXPECT_EQ(events.GameVictoryEvent.SubscriberCount(), before - 1);
  events.GameWin();  // must not reach the destroyed manager
}

// A saved balance may be anything an int32 holds: credits and debits stop at the ends of the
// range instead of wrapping (a wrapped balance of coins would be a debt, and undefined).
TEST_F(Economy, AmountsSaturateAtTheEndsOfTheRange) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  enum class Op { Add, AddInGame, Decrease };
  struct Case {
    std::int32_t balance;
    Op op;
    std::int32_t amount;
    std::int32_t expected;
  };
  // 2147483600 lies 47 below the largest value, so adding 47 lands exactly on the end and adding
  // 100 would pass it by 53. At the other end, -10 less the largest value is -2147483657, 9 below
  // the smallest. The rows 100 - 30 and the smallest value + 0 check that ordinary sums are left
  // alone.
  const Case cases[] = {
      {2147483600, Op::Add, 100, kMax}, {2147483600, Op::AddInGame, 100, kMax},
      {kMax, Op::Add, kMax, kMax},      {kMin + 5, Op::Decrease, 100, kMin},
      {-10, Op::Decrease, kMax, kMin},  {2147483600, Op::Add, 47, kMax},
      {100, Op::Decrease, 30, 70},      {kMin, Op::Add, 0, kMin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.balance << " op " << static_cast<int>(c.op) << " " << c.amount);
    // Written straight into the state, as a loaded save would leave it, so no credit or event
    // comes before the operation under test.
    coins->State.CurrencyCount = c.balance;
    if (c.op == Op::Add) coins->AddCurrency(c.amount);
    if (c.op == Op::AddInGame) coins->AddCurrencyInGame(c.amount);
    if (c.op == Op::Decrease) coins->DecreaseCurrency(c.amount);
    EXPECT_EQ(coins->CurrencyCount(), c.expected);
    EXPECT_TRUE(SavedAtFrameEnd("\"CurrencyCount\": " + std::to_string(c.expected)));
  }
  // The last row left the balance at the smallest value, so these 100 coins can only push the
  // level's count past the end, not the balance.
  coins->_lastCollectedCount = kMax - 1;
  coins->AddCurrencyInGame(100);
  EXPECT_EQ(coins->GetLastCollectedCount(), kMax) << "the level's count saturates too";
}

// The saved upgrade level and keys are outside input as well: a step past the end stays there.
TEST_F(Economy, UpgradeLevelAndKeysSaturate) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  auto* upgrades = game.managers().GetUpgradeManager();
  auto data = std::make_shared<UpgradeSystem::UpgradeManager::JumpPowerUpgradeData>();
  data->bonusEveryLevel = 2;
  upgrades->SetJumpPowerUpgradeData(data);
  upgrades->State.JumpPowerLevel = kMax;
  // The bonus is the level times bonusEveryLevel, and twice the largest level does not fit in 32
  // bits, so the result must stop at the end.
  EXPECT_EQ(upgrades->GetCurrentJumpPowerUpgradeValue(), kMax) << "2 x the largest level";
  upgrades->UpgradeJumpPower();
  EXPECT_EQ(upgrades->State.JumpPowerLevel, kMax);
  auto* bonus = game.managers().GetBonusGameManager();
  // The maximum is raised as well, so the end of the integer range is the limit in play:
  // 2147483646 + 5 would pass it by 4.
  bonus->State.MaxKeysCount = kMax;
  bonus->State.KeysCount = kMax - 1;
  bonus->AddKeys(5);
  EXPECT_EQ(bonus->GetKeysCount(), kMax);
  EXPECT_TRUE(SavedAtFrameEnd("\"KeysCount\": 2147483647"));
}

TEST_F(Economy, JumpUpgradeBonusGrowsPerStepBought) {
  auto* upgrades = game.managers().GetUpgradeManager();
  ASSERT_NE(upgrades, nullptr);
  auto data = std::make_shared<UpgradeSystem::UpgradeManager::JumpPowerUpgradeData>();
  data->bonusEveryLevel = 2;
  // Three default entries are enough, as this test relies on the number of steps and not on their
  // contents.
  data->upgrades.resize(3);
  upgrades->SetJumpPowerUpgradeData(data);
  EXPECT_EQ(upgrades->GetCurrentJumpPowerUpgradeValue(), 0);
  int upgraded = 0;
  upgrades->UpgradedEvent.Subscribe([&] { ++upgraded; });
  for (int i = 0; i < 3; ++i) {
    // Asked before each purchase: levels 0, 1 and 2 each still have a step to offer, and level 3
    // has none.
    EXPECT_NE(upgrades->GetCurrentJumpPowerUpgrade(), nullptr);
    upgrades->UpgradeJumpPower();
  }
  EXPECT_EQ(upgraded, 3);
  // Three steps at 2 each.
  EXPECT_EQ(upgrades->GetCurrentJumpPowerUpgradeValue(), 6);
  EXPECT_EQ(upgrades->GetCurrentJumpPowerUpgrade(), nullptr) << "every step bought";
  EXPECT_TRUE(SavedAtFrameEnd("\"JumpPowerLevel\": 3"));
}

TEST_F(Economy, ShippedUpgradesComeFromTheCatalogue) {
  auto* upgrades = game.managers().GetUpgradeManager();
  // No upgrade data is set here, so the step comes from what the game loaded at its start. A null
  // would end the test here, before the next line reads through it.
  ASSERT_NE(upgrades->GetCurrentJumpPowerUpgrade(), nullptr);
  EXPECT_EQ(upgrades->GetCurrentJumpPowerUpgrade()->currentCost, 250);
}

// A negative amount would move the balance the wrong way (a credit taking coins, a debit giving
// them): refused whole, with nothing saved, announced or sounded.
TEST_F(Economy, NegativeAmountsAreRefused) {
  testing_support::ExpectLogError("refused a negative amount");
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  enum class Op { Add, AddInGame, Decrease };
  // The smallest value is tried as well because it has no positive counterpart in 32 bits: code
  // that negated the amount before checking it would overflow.
  const std::pair<Op, std::int32_t> cases[] = {{Op::Add, -1},
                                               {Op::Add, kMin},
                                               {Op::AddInGame, -100},
                                               {Op::Decrease, -100},
                                               {Op::Decrease, kMin}};
  int events = 0;
  coins->AddCurrencyEvent.Subscribe([&](int) { ++events; });
  coins->DecreaseCurrencyEvent.Subscribe([&](int) { ++events; });
  coins->CurrencyChangedEvent.Subscribe([&] { ++events; });
  coins->AddCurrencyInGame(100);  // 400, 100 of them picked up in this level
  // Lets the frame write the valid credit. Otherwise that change would still be waiting and the
  // unsaved check in the loop would fail for every case.
  game.Frames(1);
  // The credit above raised events of its own. From here the count is not reset between cases, so
  // a single event from any refusal shows.
  events = 0;
  for (const auto& [op, amount] : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(op) << " " << amount);
    // A new capture for each case, so the message found below belongs to this amount and not to an
    // earlier one.
    LogCapture log;
    if (op == Op::Add) coins->AddCurrency(amount);
    if (op == Op::AddInGame) coins->AddCurrencyInGame(amount);
    if (op == Op::Decrease) coins->DecreaseCurrency(amount);
    EXPECT_EQ(coins->CurrencyCount(), 400);
    EXPECT_EQ(coins->GetLastCollectedCount(), 100);
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(Unsaved());
    EXPECT_TRUE(log.Contains(std::to_string(amount) + "); the balance is unchanged",
                             engine::LogLevel::Error));
  }
  EXPECT_EQ(SoundManager::Instance().OneShotRequests(SoundType::Money), 1) << "the pick-up only";
}

// The menu offers a step only while one is left, but two advert successes for one offer reach
// the manager twice: the second finds every step bought.
TEST_F(Economy, UpgradeStopsAtTheLastStep) {
  auto* upgrades = game.managers().GetUpgradeManager();
  auto data = std::make_shared<UpgradeSystem::UpgradeManager::JumpPowerUpgradeData>();
  data->upgrades.resize(3);
  upgrades->SetJumpPowerUpgradeData(data);
  // Level 2 of 3 leaves exactly one step to buy.
  upgrades->State.JumpPowerLevel = 2;
  int upgraded = 0;
  upgrades->UpgradedEvent.Subscribe([&] { ++upgraded; });
  LogCapture log;
  EXPECT_TRUE(upgrades->UpgradeJumpPower());
  // This also runs the frame that writes the purchase, so the unsaved check further down speaks
  // for the refused second call alone.
  EXPECT_TRUE(SavedAtFrameEnd("\"JumpPowerLevel\": 3"));
  // The result tells the caller whether a step was bought. A refusal keeps the level at 3, raises
  // no event and logs a warning.
  EXPECT_FALSE(upgrades->UpgradeJumpPower());
  EXPECT_EQ(upgrades->GetJumpPowerLevel(), 3);
  EXPECT_EQ(upgraded, 1);
  EXPECT_FALSE(Unsaved());
  EXPECT_TRUE(
      log.Contains("Every jump-power step is bought (level 3 of 3)", engine::LogLevel::Warning));
}

TEST(UpgradeManager, SavedLevelBelowZeroStartsAgainAtZeroAndTheFileIsKeptAside) {
  testing_support::ExpectLogError("The saved jump-power level -2 lies below 0");
  GameStart game("upgrade-negative");
  const std::string original = R"({"States": {"UpgradeSystem.UpgradeManager":
      {"$type": "UpgradeSystem.UpgradeState, Maneworks", "JumpPowerLevel": -2}}})";
  // The save has to be on disk before the start, which is when the level is read and corrected.
  game.PlaceSave(original);
  game.Start();
  auto* upgrades = game.managers().GetUpgradeManager();
  EXPECT_EQ(upgrades->GetJumpPowerLevel(), 0);
  EXPECT_EQ(upgrades->GetCurrentJumpPowerUpgradeValue(), 0);
  ASSERT_NE(upgrades->GetCurrentJumpPowerUpgrade(), nullptr) << "the first step is offered";
  // The file set aside must match the placed text exactly, so the player's original data can still
  // be recovered after the correction.
  auto aside = game_test::FilesStartingWith(game.dir(), "SavesJson.json.damaged-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadText(aside[0]), original);
  // The corrected level is already in the save file after the start, with no further change needed
  // to trigger the write.
  EXPECT_NE(ReadText(game.savePath()).find("\"JumpPowerLevel\": 0"), std::string::npos);
}
