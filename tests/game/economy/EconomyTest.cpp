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
#include "tests/game/core/GameStart.h"

using engine::LogCapture;
using game_test::GameStart;
using game_test::ReadText;
using Tallowmere::Managers::CurrencySystem::CurrencyManager;

namespace {

struct Economy : ::testing::Test {
  GameStart game{::testing::UnitTest::GetInstance()->current_test_info()->name()};
  CurrencyManager* coins = nullptr;
  void SetUp() override {
    game.Start();
    // Information lines are muted by the settings manager once the game runs; these tests
    // read the currency lines.
    engine::Log::SetInfoEnabled(true);
    coins = game.managers().GetCurrencyManager();
    ASSERT_NE(coins, nullptr);
  }
  // Whether the file holds `text` once the frame ends: its end writes the changes made in it.
  bool SavedAtFrameEnd(const std::string& text) {
    game.Frames(1);
    return ReadText(game.savePath()).find(text) != std::string::npos;
  }
};

}  // namespace

TEST_F(Economy, FreshSaveStartsWithTheCatalogueBalanceAtLevelZero) {
  EXPECT_EQ(coins->CurrencyCount(), 300);
  EXPECT_EQ(game.managers().GetLevelManager()->CurrentLevel(), 0);
}

TEST_F(Economy, AddingNothingStillSavesAnnouncesSoundsAndLogs) {
  int added = -1, changed = 0;
  coins->AddCurrencyEvent.Subscribe([&](int n) { added = n; });
  coins->CurrencyChangedEvent.Subscribe([&] { ++changed; });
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
  EXPECT_EQ(coins->GetLastCollectedCount(), 200);
  EXPECT_EQ(coins->CurrencyCount(), 500);
  EXPECT_TRUE(SavedAtFrameEnd("\"CurrencyCount\": 500"));
}

TEST_F(Economy, PendingCreditArrivesOnceAfterTheNextLoad) {
  auto& loading = Tallowmere::UI::Loading::LoadingManager::Instance();
  int credits = 0;
  coins->AddCurrencyEvent.Subscribe([&](int) { ++credits; });
  loading.LoadFinishEvent.Raise();
  EXPECT_EQ(credits, 0) << "nothing pending, nothing added";
  coins->CurrencyCountAfterLoad = 250;
  loading.LoadFinishEvent.Raise();
  loading.LoadFinishEvent.Raise();
  EXPECT_EQ(credits, 1);
  EXPECT_EQ(coins->CurrencyCount(), 550);
  EXPECT_EQ(coins->CurrencyCountAfterLoad, 0);
}

TEST_F(Economy, StartingALevelClearsTheLevelCountersAndAPendingCredit) {
  coins->AddCurrencyInGame(100);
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
  const Case cases[] = {
      {2147483600, Op::Add, 100, kMax},
      {2147483600, Op::AddInGame, 100, kMax},
      {kMax, Op::Add, kMax, kMax},
      {kMin + 5, Op::Decrease, 100, kMin},
      {-10, Op::Decrease, kMax, kMin},
      {kMin, Op::Add, -1, kMin},
      {5, Op::Decrease, kMin, kMax},
      {2147483600, Op::Add, 47, kMax},
      {2147483600, Op::Decrease, -100, kMax},
      {100, Op::Decrease, 30, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.balance << " op " << static_cast<int>(c.op) << " " << c.amount);
    coins->State.CurrencyCount = c.balance;
    if (c.op == Op::Add) coins->AddCurrency(c.amount);
    if (c.op == Op::AddInGame) coins->AddCurrencyInGame(c.amount);
    if (c.op == Op::Decrease) coins->DecreaseCurrency(c.amount);
    EXPECT_EQ(coins->CurrencyCount(), c.expected);
    EXPECT_TRUE(SavedAtFrameEnd("\"CurrencyCount\": " + std::to_string(c.expected)));
  }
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
  EXPECT_EQ(upgrades->GetCurrentJumpPowerUpgradeValue(), kMax) << "2 x the largest level";
  upgrades->UpgradeJumpPower();
  EXPECT_EQ(upgrades->State.JumpPowerLevel, kMax);
  auto* bonus = game.managers().GetBonusGameManager();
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
  data->upgrades.resize(3);
  upgrades->SetJumpPowerUpgradeData(data);
  EXPECT_EQ(upgrades->GetCurrentJumpPowerUpgradeValue(), 0);
  int upgraded = 0;
  upgrades->UpgradedEvent.Subscribe([&] { ++upgraded; });
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(upgrades->GetCurrentJumpPowerUpgrade(), nullptr);
    upgrades->UpgradeJumpPower();
  }
  EXPECT_EQ(upgraded, 3);
  EXPECT_EQ(upgrades->GetCurrentJumpPowerUpgradeValue(), 6);
  EXPECT_EQ(upgrades->GetCurrentJumpPowerUpgrade(), nullptr) << "every step bought";
  EXPECT_TRUE(SavedAtFrameEnd("\"JumpPowerLevel\": 3"));
}

TEST_F(Economy, ShippedUpgradesComeFromTheCatalogue) {
  auto* upgrades = game.managers().GetUpgradeManager();
  ASSERT_NE(upgrades->GetCurrentJumpPowerUpgrade(), nullptr);
  EXPECT_EQ(upgrades->GetCurrentJumpPowerUpgrade()->currentCost, 250);
}

TEST_F(Economy, UnlockingASkinOwnsEquipsAndSoundsIt) {
  using Managers::ShopManager::Skin;
  auto* skins = game.managers().GetSkinsManager();
  int equipped = 0;
  skins->EquipEvent.Subscribe([&] { ++equipped; });
  skins->UnlockSkin(Skin::CyborgMan_Humanoid);
  EXPECT_TRUE(skins->IsSkinUnlocked(Skin::CyborgMan_Humanoid));
  EXPECT_EQ(skins->GetEquippedSkin(), Skin::CyborgMan_Humanoid);
  EXPECT_EQ(equipped, 1);
  EXPECT_EQ(SoundManager::Instance().OneShotRequests(SoundType::New_Skin), 1);
  EXPECT_TRUE(SavedAtFrameEnd("\"LastEquippedSkin\": 2095"));
}

TEST(UniqueSkinManager, FreshStateCopiesTheCataloguePrizeList) {
  using Managers::ShopManager::Skin;
  testing_support::TestEngine e("unique-fresh");
  auto& data = e->CreateObject("data").AddComponent<Managers::DataSystem::DataManager>();
  auto unique = std::make_shared<Managers::DataSystem::Data::UniqueSkinData>();
  unique->prizeSkinData = {Skin::Alien_Humanoid, Skin::CyborgMan_Humanoid};
  data.uniqueSkinData = unique;
  auto& manager = e->CreateObject("m").AddComponent<Managers::SkinSystem::UniqueSkinManager>();
  EXPECT_EQ(manager.State.prizeSkins,
            (std::vector<Skin>{Skin::Alien_Humanoid, Skin::CyborgMan_Humanoid}));
  EXPECT_EQ(manager.State.levelCounterToAddProgress, 0);
  e.Frames(1);
  EXPECT_NE(
      ReadText(e.dir() + "/SavesJson.json").find("\"prizeSkins\": [\n        222,\n        2095"),
      std::string::npos);
}
