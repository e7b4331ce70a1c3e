// Every saved record, filled with values none of them starts with, written by one run and read
// back by the next: the keys, the "$type" names and the field names are the file format, so they
// are checked against a table of their own as well as against the golden document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/DateTime.h"
#include "game/core/GameSettings/GameSettingsManager.h"
#include "game/core/JsonFields.h"
#include "game/core/SaveServices/StateProvider.h"
#include "game/economy/BonusGameManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/LevelManager.h"
#include "game/economy/SkinsManager.h"
#include "game/economy/UniqueSkinManager.h"
#include "game/economy/UpgradeManager.h"
#include "game/quests/DailyQuestState.h"
#include "tests/game/core/GameStart.h"

using game_test::GameStart;
using game_test::ReadText;
using Managers::ShopManager::Skin;

namespace {

// One row for each saved record. The type is held without the ", Maneworks" suffix, which the test
// appends, and the fields stand in the order they are written, leaving out "$type".
struct RecordFormat {
  const char* key;
  const char* type;
  std::vector<std::string> fields;
};

// The file format, written out by hand: a rename in the code must show up here.
const RecordFormat kFormats[] = {
    {"Tallowmere.Managers.GameSettingsSystem.GameSettingsManager",
     "Tallowmere.Managers.GameSettingsSystem.GameSettingsState",
     {"Vibration", "Sound"}},
    {"Tallowmere.Managers.CurrencySystem.CurrencyManager",
     "Tallowmere.Managers.CurrencySystem.CurrencyManagerState",
     {"CurrencyCount"}},
    {"Managers.LevelsSystem.LevelManager",
     "Managers.LevelsSystem.LevelManagerState",
     {"CurrentLevel"}},
    {"Managers.SkinSystem.SkinsManager",
     "Managers.SkinSystem.SkinsState",
     {"UnlockedSkins", "LastEquippedSkin"}},
    {"Managers.SkinSystem.UniqueSkinManager",
     "Managers.SkinSystem.UniqueSkinState",
     {"prizeSkins", "levelCounterToAddProgress", "currentProgressInPercent"}},
    {"UpgradeSystem.UpgradeManager", "UpgradeSystem.UpgradeState", {"JumpPowerLevel"}},
    {"Managers.BonusGame.BonusGameManager",
     "Managers.BonusGame.BonusGameState",
     {"ChestOpenCounterToUnlockSkin", "GameStartCounter", "KeysCount", "MaxKeysCount"}},
    {"Managers.ScreenshotsSystem.ScreenshotManager",
     "Managers.ScreenshotsSystem.ScreenshotState",
     {}},
    {"Managers.DailyQuestSystem.DailyQuestsManager",
     "Managers.DailyQuestSystem.DailyQuestState",
     {"CompletedQuestCounter", "NextRefreshQuestDate", "ActiveQuests"}},
};

// The same text as the key in the last row of kFormats. The writing and the reading run both use
// it, so the record is found again under the key it was registered with.
constexpr const char* kQuestKey = "Managers.DailyQuestSystem.DailyQuestsManager";

// Called once to fill the record and once more to build the expected values, so both sides come
// from one source. The dereference needs a valid date, and the last argument is the offset in
// minutes: 180 is three hours ahead of UTC.
Managers::DailyQuestSystem::DailyQuestState FilledQuests() {
  using namespace Managers::DailyQuestSystem;
  DailyQuestState quests;
  quests.CompletedQuestCounter = 3;
  quests.NextRefreshQuestDate = *Utilities::DateTime::FromLocal(2031, 5, 6, 7, 8, 9, 1234500, 180);
  QuestProgress p;
  p.QuestInfo = {QuestType::TouchWater, 2, 6, 150};
  p.QuestProgressState = QuestProgressState::ReadyToReceive;
  // Progress and goal differ by one, so a mix-up of the two fields would show when they are read
  // back.
  p.ProgressValue = 4;
  p.GoalValue = 5;
  quests.ActiveQuests = {p};
  return quests;
}

// The catalogue has to be in place before Start(). Both runs use this helper, and its six skins
// cover the unlocked, equipped and prize skins that FillEveryRecord puts into the records.
void StartOnTheCatalogue(GameStart& game) {
  game.PutCatalogue("HorseResources",
                    game_test::HorseCatalogue({"Default", "Zebra", "Unicorn", "Pegasus",
                                               "CyborgMan_Humanoid", "Alien_Humanoid"}));
  game.Start();
}

// Every field of every record away from its start value.
void FillEveryRecord(GameStart& game) {
  auto& m = game.managers();
  auto* settings = Tallowmere::Managers::GameSettingsSystem::GameSettingsManager::Instance();
  settings->State.Vibration = false;
  settings->State.Sound = false;
  m.GetCurrencyManager()->State.CurrencyCount = 98765;
  m.GetLevelManager()->State.CurrentLevel = 42;
  // The equipped skin is one of these four, while the two prize skins further down are not among
  // them, so the skin records agree with each other.
  m.GetSkinsManager()->State.UnlockedSkins = {Skin::Default, Skin::Zebra, Skin::CyborgMan_Humanoid,
                                              Skin::Alien_Humanoid};
  m.GetSkinsManager()->State.LastEquippedSkin = Skin::CyborgMan_Humanoid;
  auto& unique = m.GetUniqueSkinManager()->State;
  unique.prizeSkins = {Skin::Unicorn, Skin::Pegasus};
  unique.levelCounterToAddProgress = 2;
  unique.currentProgressInPercent = 60;
  m.GetUpgradeManager()->State.JumpPowerLevel = 4;
  auto& bonus = m.GetBonusGameManager()->State;
  // The four counters get four different values (7, 5, 2, 4), so two swapped fields cannot go
  // unnoticed.
  bonus.ChestOpenCounterToUnlockSkin = 7;
  bonus.GameStartCounter = 5;
  bonus.KeysCount = 2;
  bonus.MaxKeysCount = 4;
  // The quest manager's record, registered as its manager will.
  auto& provider = Tallowmere::SaveServices::StateProvider::Instance();
  provider.RegisterState(
      kQuestKey, std::make_shared<Managers::DailyQuestSystem::DailyQuestState>(FilledQuests()));
  // The values above were set straight on the State members, without the managers' own methods.
  // This one Save() and the Flush() after it are expected to put all the records into the file,
  // not just the currency.
  m.GetCurrencyManager()->Save();
  ASSERT_TRUE(provider.Flush());
}

}  // namespace

TEST(SaveRecords, EveryRecordRoundTripsWithItsTypeAndFieldNames) {
  std::string written;
  {
    // The inner scope ends the first game before the second one starts, because both reach their
    // managers and the provider through shared instances. The text is copied out beforehand, as
    // the path is asked of the game.
    GameStart game("records-write");
    StartOnTheCatalogue(game);
    FillEveryRecord(game);
    written = ReadText(game.savePath());
  }
  game_test::ExpectGolden(written, "every_record.json");

  // The ordered variant keeps the members as they stand in the file. With a sorting one, the
  // comparison of names below would no longer check the written order.
  const auto doc = Utilities::Json::ordered_json::parse(written);
  const auto& states = doc.at("States");
  // Equal counts, together with the lookup of each key below, rule out a record in the file that
  // the table does not know.
  ASSERT_EQ(states.size(), std::size(kFormats));
  for (const RecordFormat& f : kFormats) {
    SCOPED_TRACE(f.key);
    ASSERT_TRUE(states.contains(f.key));
    std::vector<std::string> names;
    for (const auto& [name, value] : states.at(f.key).items()) names.push_back(name);
    // For the settings record this gives "$type", "Vibration", "Sound"; for the screenshot record,
    // which has no fields, "$type" alone.
    std::vector<std::string> expected{"$type"};
    expected.insert(expected.end(), f.fields.begin(), f.fields.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(states.at(f.key).at("$type"), std::string(f.type) + ", Maneworks");
  }

  // The next run reads every value back and writes the same document.
  GameStart again("records-read");
  // The file must be there before the start, since the start is what loads it.
  again.PlaceSave(written);
  StartOnTheCatalogue(again);
  auto& m = again.managers();
  auto* settings = Tallowmere::Managers::GameSettingsSystem::GameSettingsManager::Instance();
  EXPECT_FALSE(settings->State.Vibration);
  EXPECT_FALSE(settings->State.Sound);
  // Currency, level, skins and jump power are read through the managers' accessors, which shows
  // that the managers work on the loaded records.
  EXPECT_EQ(m.GetCurrencyManager()->CurrencyCount(), 98765);
  EXPECT_EQ(m.GetLevelManager()->CurrentLevel(), 42);
  EXPECT_EQ(m.GetSkinsManager()->GetUnlockedSkins(),
            (std::vector<Skin>{Skin::Default, Skin::Zebra, Skin::CyborgMan_Humanoid,
                               Skin::Alien_Humanoid}));
  EXPECT_EQ(m.GetSkinsManager()->GetEquippedSkin(), Skin::CyborgMan_Humanoid);
  const auto& unique = m.GetUniqueSkinManager()->State;
  EXPECT_EQ(unique.prizeSkins, (std::vector<Skin>{Skin::Unicorn, Skin::Pegasus}));
  EXPECT_EQ(unique.levelCounterToAddProgress, 2);
  EXPECT_EQ(unique.currentProgressInPercent, 60);
  EXPECT_EQ(m.GetUpgradeManager()->GetJumpPowerLevel(), 4);
  const auto& bonus = m.GetBonusGameManager()->State;
  EXPECT_EQ(bonus.ChestOpenCounterToUnlockSkin, 7);
  EXPECT_EQ(bonus.GameStartCounter, 5);
  EXPECT_EQ(bonus.KeysCount, 2);
  EXPECT_EQ(bonus.MaxKeysCount, 4);
  std::shared_ptr<Managers::DailyQuestSystem::DailyQuestState> quests;
  // An assertion rather than an expectation, because the pointer is dereferenced below.
  ASSERT_TRUE(Tallowmere::SaveServices::StateProvider::Instance().TryGetState(kQuestKey, quests));
  const auto expected = FilledQuests();
  EXPECT_EQ(quests->CompletedQuestCounter, expected.CompletedQuestCounter);
  EXPECT_EQ(quests->NextRefreshQuestDate, expected.NextRefreshQuestDate);
  // Checked on its own, so the result does not depend on whether comparing two dates takes the
  // offset into account.
  EXPECT_EQ(quests->NextRefreshQuestDate.offsetMinutes(), 180);
  ASSERT_EQ(quests->ActiveQuests.size(), 1u);
  EXPECT_EQ(quests->ActiveQuests[0].QuestInfo, expected.ActiveQuests[0].QuestInfo);
  EXPECT_EQ(quests->ActiveQuests[0].QuestProgressState,
            expected.ActiveQuests[0].QuestProgressState);
  EXPECT_EQ(quests->ActiveQuests[0].ProgressValue, 4);
  EXPECT_EQ(quests->ActiveQuests[0].GoalValue, 5);
  // A start writes the file by itself, so equal text means that loading and saving again changed
  // neither a value nor the order.
  EXPECT_EQ(ReadText(again.savePath()), written);
  // A copy with this prefix would mean that the loader had taken the placed file for a damaged
  // one.
  EXPECT_TRUE(game_test::FilesStartingWith(again.dir(), "SavesJson.json.damaged-").empty());
}
