// The bonus game's keys, the chance of a skin in a chest, the skin on offer and the coin prizes.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "game/economy/BonusGameManager.h"
#include "game/economy/SkinsManager.h"
#include "game/sound/SoundManager.h"
#include "support/LogGuard.h"
#include "tests/game/economy/EconomyFixture.h"

using economy_test::Draws;
using engine::LogCapture;
using engine::LogLevel;
using Managers::BonusGame::BonusGameManager;
using Managers::BonusGame::BonusGamePrizeType;
using Managers::ShopManager::Skin;

namespace {

struct BonusGame : economy_test::EconomyGame {
  BonusGameManager* bonus = nullptr;
  std::shared_ptr<BonusGameManager::BonusGameData> data =
      std::make_shared<BonusGameManager::BonusGameData>();  // the construction defaults
  void SetUp() override {
    EconomyGame::SetUp();
    bonus = game.managers().GetBonusGameManager();
    ASSERT_NE(bonus, nullptr);
    data->bonusSkins = {Skin::Unicorn, Skin::Pixel, Skin::Pegasus, Skin::Centaur};
    data->prizeCurrencyValueData = {50, 100, 250};
    bonus->SetBonusGameData(data);
  }
  auto& skins() { return *game.managers().GetSkinsManager(); }
  Skin Offered() {
    const Managers::DataSystem::Data::HorseInfoData* info = nullptr;
    return bonus->TryGetLockedBonusSkinData(info) ? info->skin : Skin::Default;
  }
  // Of the draws 0..100, how many give a skin at the current counter.
  int SkinsIn101Draws() {
    Draws draws(0, 101);
    for (int r = 0; r <= 100; ++r) draws.values.push_back(r);
    int skinsGiven = 0;
    for (int r = 0; r <= 100; ++r)
      skinsGiven += bonus->GetNextPrizeType(draws) == BonusGamePrizeType::Skin;
    return skinsGiven;
  }
};

}  // namespace

// One step of 5 % for every 3 chests opened since the last bonus skin.
TEST_F(BonusGame, SkinChanceGrowsAStepEveryFewChests) {
  const std::pair<int, float> cases[] = {{0, 0},  {2, 0},  {3, 5},   {4, 5},    {5, 5},  {6, 10},
                                         {8, 10}, {9, 15}, {11, 15}, {60, 100}, {-1, -5}};
  for (const auto& [counter, chance] : cases) {
    bonus->State.ChestOpenCounterToUnlockSkin = counter;
    EXPECT_FLOAT_EQ(bonus->GetSkinPercentChance(), chance) << counter << " chests";
  }
  data->increasePercentagePerOpen = 1;
  bonus->State.ChestOpenCounterToUnlockSkin = std::numeric_limits<std::int32_t>::max();
  EXPECT_FLOAT_EQ(bonus->GetSkinPercentChance(), 5.0f * 2147483647.0f) << "no overflow";
}

// The roll draws from 0 to 100 inclusive and wins below the chance: 101 draws in all.
TEST_F(BonusGame, RollWinsBelowTheChanceOnADrawFromZeroToOneHundred) {
  const std::pair<float, int> cases[] = {{0, 0}, {5, 5}, {50, 50}, {100, 100}, {150, 101}};
  bonus->State.ChestOpenCounterToUnlockSkin = 4;  // one step, past the 3 chests needed
  for (const auto& [chance, wins] : cases) {
    data->toUnlockSkinIncreasePercent = chance;
    EXPECT_EQ(SkinsIn101Draws(), wins) << "a chance of " << chance;
  }
}

// The counter must be above minChestOpenToUnlockSkin (3): the fourth chest since the last bonus
// skin is the first that can hold one.
TEST_F(BonusGame, ASkinFirstComesWithTheFourthChest) {
  data->toUnlockSkinIncreasePercent = 1000;  // any roll wins
  bonus->State.KeysCount = 3;
  Draws draws(0, 101);
  draws.values = {100};
  for (int chest = 1; chest <= 4; ++chest) {
    bonus->BonusGameChestOpen();
    if (chest < 4) {
      EXPECT_EQ(bonus->GetNextPrizeType(draws), BonusGamePrizeType::Currency) << chest;
    } else {
      EXPECT_EQ(bonus->GetNextPrizeType(draws), BonusGamePrizeType::Skin);
    }
  }
  EXPECT_EQ(bonus->State.ChestOpenCounterToUnlockSkin, 4);
  EXPECT_EQ(bonus->GetKeysCount(), 0) << "a key a chest, never below 0";
}

// The offered skin is the available one (not owned) at GameStartCounter modulo their number.
TEST_F(BonusGame, EachVisitOffersTheNextLockedSkin) {
  ASSERT_TRUE(skins().UnlockSkin(Skin::Pixel));
  bonus->State.GameStartCounter = 4;  // available: Unicorn, Pegasus, Centaur; 4 % 3 = 1
  EXPECT_EQ(bonus->GetAvailableSkins(),
            (std::vector<Skin>{Skin::Unicorn, Skin::Pegasus, Skin::Centaur}));
  EXPECT_EQ(Offered(), Skin::Pegasus);
  bonus->OnGameStarted();
  EXPECT_EQ(Offered(), Skin::Centaur);
  EXPECT_TRUE(SavedAtFrameEnd("\"GameStartCounter\": 5"));
  bonus->OnGameStarted();
  EXPECT_EQ(Offered(), Skin::Unicorn);
}

TEST_F(BonusGame, WinningTheSkinOwnsEquipsItAndRestartsTheCounter) {
  bonus->State.ChestOpenCounterToUnlockSkin = 9;
  int equipped = 0;
  skins().EquipEvent.Subscribe([&] { ++equipped; });
  const Managers::DataSystem::Data::HorseInfoData* won = nullptr;
  ASSERT_TRUE(bonus->TryUnlockNextSkin(won));
  ASSERT_NE(won, nullptr);
  EXPECT_EQ(won->skin, Skin::Unicorn);
  EXPECT_EQ(skins().GetEquippedSkin(), Skin::Unicorn);
  EXPECT_EQ(equipped, 1);
  EXPECT_EQ(SoundManager::Instance().OneShotRequests(SoundType::New_Skin), 1);
  EXPECT_EQ(bonus->State.ChestOpenCounterToUnlockSkin, 0);
  EXPECT_TRUE(SavedAtFrameEnd("\"ChestOpenCounterToUnlockSkin\": 0"));
  EXPECT_EQ(Offered(), Skin::Pixel);
}

// With every bonus skin owned (or no bonus skin that the catalogue can show) no skin is on offer
// and every chest holds coins, whatever the roll.
TEST_F(BonusGame, NoSkinOnOfferMeansEveryChestGivesCoins) {
  data->toUnlockSkinIncreasePercent = 1000;
  bonus->State.ChestOpenCounterToUnlockSkin = 10;
  for (Skin s : data->bonusSkins) ASSERT_TRUE(skins().UnlockSkin(s));
  EXPECT_EQ(SkinsIn101Draws(), 0);
  const Managers::DataSystem::Data::HorseInfoData* won = nullptr;
  EXPECT_FALSE(bonus->TryUnlockNextSkin(won));
  EXPECT_EQ(won, nullptr);
  EXPECT_EQ(bonus->State.ChestOpenCounterToUnlockSkin, 10);

  data->bonusSkins = {Skin::Trex, Skin::Pig};  // not in the catalogue, withdrawn
  EXPECT_EQ(SkinsIn101Draws(), 0);
}

TEST_F(BonusGame, CoinPrizeIsDrawnUniformlyFromTheList) {
  Draws draws(0, 3);
  draws.values = {0, 2, 1};
  EXPECT_EQ(bonus->GetRandomCurrencyCount(draws), 50);
  EXPECT_EQ(bonus->GetRandomCurrencyCount(draws), 250);
  EXPECT_EQ(bonus->GetRandomCurrencyCount(draws), 100);
}

// Data the bonus game cannot use is a logged error with a result the window can go on with.
TEST_F(BonusGame, UnusableDataIsLoggedAndGivesCoins) {
  testing_support::ExpectLogError("increasePercentagePerOpen is 0");
  testing_support::ExpectLogError("prizeCurrencyValueData lists no coin prize");
  testing_support::ExpectLogError("bonusSkins lists no skin");
  data->increasePercentagePerOpen = 0;
  bonus->State.ChestOpenCounterToUnlockSkin = 12;
  EXPECT_FLOAT_EQ(bonus->GetSkinPercentChance(), 0);
  EXPECT_EQ(SkinsIn101Draws(), 0);

  data->prizeCurrencyValueData.clear();
  LogCapture log;
  EXPECT_EQ(bonus->GetRandomCurrencyCount(), 0);
  EXPECT_TRUE(log.Contains("the chest holds 0 coins", LogLevel::Error));

  data->increasePercentagePerOpen = 3;
  data->bonusSkins.clear();
  EXPECT_TRUE(bonus->GetAvailableSkins().empty());
  EXPECT_EQ(Offered(), Skin::Default);
  EXPECT_EQ(SkinsIn101Draws(), 0);
}

// Keys: up to the limit, announced with the new count; a count of 0 or less changes nothing but
// still sounds, saves and announces.
TEST_F(BonusGame, KeysAreCappedAndEveryAdditionSoundsAndAnnounces) {
  struct Case {
    std::int32_t held, added, expected;
  };
  const Case cases[] = {{2, 2, 3},
                        {0, 1, 1},
                        {1, 0, 1},
                        {2, -1, 2},
                        {3, 5, 3},
                        {7, 1, 3},  // a saved count past the limit comes back to it
                        {2147483646, 2147483647, 3}};
  std::vector<std::int32_t> announced;
  bonus->KeysCountChangedEvent.Subscribe([&](std::int32_t n) { announced.push_back(n); });
  int sounds = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.held << " + " << c.added);
    bonus->State.KeysCount = c.held;
    game.Frames(1);
    announced.clear();
    bonus->AddKeys(c.added);
    EXPECT_EQ(bonus->GetKeysCount(), c.expected);
    EXPECT_EQ(announced, std::vector<std::int32_t>{c.expected});
    EXPECT_EQ(SoundManager::Instance().OneShotRequests(SoundType::Key), ++sounds);
    EXPECT_TRUE(SavedAtFrameEnd("\"KeysCount\": " + std::to_string(c.expected)));
  }
  EXPECT_TRUE(bonus->NeedOpenBonusGame());
}
