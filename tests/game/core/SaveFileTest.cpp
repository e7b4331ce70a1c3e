// The save file as the game writes and reads it: the golden documents, the legacy rename, and
// what happens to damaged files and failed writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "game/core/GameSettings/GameSettingsManager.h"
#include "game/core/SaveServices/StateProvider.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/LevelManager.h"
#include "game/economy/SkinsManager.h"
#include "support/LogGuard.h"
#include "tests/game/core/GameStart.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using game_test::ExpectGolden;
using game_test::FilesStartingWith;
using game_test::GameStart;
using game_test::ReadText;
using Managers::ShopManager::Skin;

namespace {

// The key under which the level manager's record is stored. ManagerKeyIsItsFullTypeName holds it
// equal to the key the manager builds for itself.
constexpr const char* kLevelKey = "Managers.LevelsSystem.LevelManager";

}  // namespace

TEST(SaveFile, FreshStartWritesTheGoldenDocument) {
  GameStart game("save-fresh");
  game.Start();
  ExpectGolden(ReadText(game.savePath()), "fresh_start.json");
  // The trailing dot in the prefix leaves out the save itself and matches names with something
  // added to it, such as the damaged copies.
  EXPECT_TRUE(FilesStartingWith(game.dir(), "SavesJson.json.").empty())
      << "no temporary or damaged files are left behind";
}

TEST(SaveFile, RecordsPresentAreKeptAndTheFileIsRewrittenInOrder) {
  GameStart game("save-existing");
  // Another order than the managers', extra spaces, and only some records.
  game.PlaceSave(R"({ "States": {
    "Tallowmere.Managers.CurrencySystem.CurrencyManager":
      { "$type": "Tallowmere.Managers.CurrencySystem.CurrencyManagerState, Maneworks",
        "CurrencyCount": 4321 },
    "Managers.LevelsSystem.LevelManager":
      { "$type": "Managers.LevelsSystem.LevelManagerState, Maneworks", "CurrentLevel": 7 } } })");
  game.Start();
  EXPECT_EQ(game.managers().GetLevelManager()->State.CurrentLevel, 7);
  EXPECT_EQ(game.managers().GetCurrencyManager()->CurrencyCount(), 4321);
  // The golden text fixes the order of the records, so the order in the placed file must not carry
  // over.
  ExpectGolden(ReadText(game.savePath()), "existing_save.json");
}

TEST(SaveFile, LegacySkinNamesAreRenamedAndTheSkinsKept) {
  GameStart game("save-legacy");
  // The catalogue names just the skins in the save, so the test does not depend on what the
  // shipped one offers.
  game.PutCatalogue("HorseResources",
                    game_test::HorseCatalogue({"Default", "Zebra", "CyborgMan_Humanoid"}));
  game.PlaceSave(R"({
  "States": {
    "Managers.ShopManager.SkinsManager": {
      "$type": "Managers.ShopManager.SkinsState, Maneworks",
      "UnlockedSkins": [0, 5, 2095],
      "LastEquippedSkin": 2095
    }
  }
})");
  game.Start();
  auto* skins = game.managers().GetSkinsManager();
  ASSERT_NE(skins, nullptr);
  // Skins are stored by number: 0, 5 and 2095 come back as Default, Zebra and CyborgMan_Humanoid.
  // Changing those numbers would turn a player's skins into others.
  EXPECT_EQ(skins->GetUnlockedSkins(),
            (std::vector<Skin>{Skin::Default, Skin::Zebra, Skin::CyborgMan_Humanoid}));
  EXPECT_EQ(skins->GetEquippedSkin(), Skin::CyborgMan_Humanoid);
  const std::string text = ReadText(game.savePath());
  // The old name must be gone from the keys and the types alike once the file has been rewritten.
  EXPECT_EQ(text.find("Managers.ShopManager"), std::string::npos);
  ExpectGolden(text, "legacy_rename.json");
}

TEST(SaveFile, UnknownTypeLosesOnlyItsEntryAndTheOldFileIsKeptAside) {
  GameStart game("save-unknown-type");
  const std::string original = R"({"States": {
    "Managers.LevelsSystem.LevelManager": {"$type": "Managers.Levels.OldLevelState, Maneworks",
                                           "CurrentLevel": 9},
    "Tallowmere.Managers.CurrencySystem.CurrencyManager": {
      "$type": "Tallowmere.Managers.CurrencySystem.CurrencyManagerState, Maneworks",
      "CurrencyCount": 77}}})";
  game.PlaceSave(original);
  // Opened before the start, because the file is read and its problems are logged during it.
  LogCapture log;
  game.Start();
  // The saved 9 is not taken over: the entry is dropped and the manager begins at 0, while the
  // coins beside it survive.
  EXPECT_EQ(game.managers().GetLevelManager()->State.CurrentLevel, 0);
  EXPECT_EQ(game.managers().GetCurrencyManager()->CurrencyCount(), 77);
  EXPECT_TRUE(
      log.Contains("SavesJson.json: States.Managers.LevelsSystem.LevelManager: unknown record type "
                   "\"Managers.Levels.OldLevelState, Maneworks\"",
                   LogLevel::Warning));
  auto aside = FilesStartingWith(game.dir(), "SavesJson.json.damaged-");
  ASSERT_EQ(aside.size(), 1u);
  // The copy must match the placed text exactly, since the rewritten save no longer holds the
  // dropped entry.
  EXPECT_EQ(ReadText(aside[0]), original);
  EXPECT_TRUE(log.Contains(aside[0], LogLevel::Warning)) << "the log says where it went";
}

TEST(SaveFile, AnotherModuleNameIsAnUnknownType) {
  GameStart game("save-other-module");
  // The name before the comma is right and only the module after it differs, so the type is
  // matched as a whole string. The level falls back to 0 and not to the saved 3.
  game.PlaceSave(R"({"States": {"Managers.LevelsSystem.LevelManager":
      {"$type": "Managers.LevelsSystem.LevelManagerState, Assembly-CSharp", "CurrentLevel": 3}}})");
  game.Start();
  EXPECT_EQ(game.managers().GetLevelManager()->State.CurrentLevel, 0);
}

// Files that hold no document at all: each is moved aside, a fresh document is written, and
// the log names the place and the reason.
TEST(SaveFile, DamagedFileIsMovedAsideAndAFreshOneWritten) {
  // The reason in `why` must appear word for word between the brackets of the log line.
  struct Case {
    std::string text;
    std::string why;
  };
  // Nesting this deep overflowed the stack while the record was reported (about 52,000 levels).
  const std::string deep = R"({"States": {"Managers.LevelsSystem.LevelManager": )" +
                           std::string(60000, '[') + std::string(60000, ']') + "}}";
  const std::vector<Case> damaged = {
      // cut off mid-write
      {R"({"States": {"Managers.LevelsSystem.LevelManager": {"$type": )", "not a JSON document"},
      {"\x01\x02 binary garbage \xff", "not a JSON document"},
      {R"([1, 2, 3])", "the document is not an object"},
      {R"({"Saves": {}})", "no \"States\" object"},
      {R"({"States": 5})", "no \"States\" object"},
      {deep, "nested more than 64 levels deep at byte 112"},
  };
  for (size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(i);
    // A folder for each case keeps the count of moved files at one.
    GameStart game("save-damaged-" + std::to_string(i));
    game.PlaceSave(damaged[i].text);
    LogCapture log;
    game.Start();
    auto aside = FilesStartingWith(game.dir(), "SavesJson.json.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadText(aside[0]), damaged[i].text);
    // The message has to give the real path of the moved file, so the player's data can be found
    // again.
    EXPECT_TRUE(
        log.Contains("is damaged (" + damaged[i].why + "); the file was moved to " + aside[0],
                     LogLevel::Warning));
    // The result is the same document as on a first run, so nothing of the damaged text leaks into
    // the new save.
    ExpectGolden(ReadText(game.savePath()), "fresh_start.json");
  }
}

TEST(SaveFile, EmptyFileYieldsAFreshDocument) {
  GameStart game("save-empty");
  game.PlaceSave("");
  game.Start();
  // An empty file leads to the same document as no file at all.
  ExpectGolden(ReadText(game.savePath()), "fresh_start.json");
}

TEST(SaveFile, FailedWriteLeavesTheOldFileAndTheNextSaveTriesAgain) {
  // The failure is meant to happen, so its error line is announced to the log guard beforehand.
  testing_support::ExpectLogError("The game could not be saved");
  GameStart game("save-failed-write");
  game.Start();
  auto* coins = game.managers().GetCurrencyManager();
  // Taken after the start, whose own save has to succeed before the way is blocked.
  const std::string before = ReadText(game.savePath());
  // The temporary file's place is taken by a folder: the write fails as on a full disk.
  fs::create_directory(engine::AtomicWriteTempPath(game.savePath()));
  LogCapture log;
  coins->AddCurrency(50);
  game.Frames(1);  // the frame's end writes its changes
  // The new text goes to the temporary file first, so a failure there never touches the save
  // itself.
  EXPECT_EQ(ReadText(game.savePath()), before);
  EXPECT_TRUE(log.Contains("The game could not be saved", LogLevel::Error))
      << "errors reach the log even with information lines switched off";
  EXPECT_EQ(coins->CurrencyCount(), 300 + 50) << "the game goes on with the state in memory";

  fs::remove(engine::AtomicWriteTempPath(game.savePath()));
  coins->AddCurrency(1);
  game.Frames(1);
  // 300 at the start, 50 from the save that failed and 1 now: the next save writes the state in
  // memory, not just the latest change.
  EXPECT_NE(ReadText(game.savePath()).find("\"CurrencyCount\": 351"), std::string::npos);
}

TEST(SaveFile, ValueOfTheWrongFormKeepsTheDefaultAndTheRestIsRead) {
  GameStart game("save-bad-value");
  // Both skins that should survive are in the catalogue, so whatever is missing from the result
  // was lost in reading.
  game.PutCatalogue("HorseResources", game_test::HorseCatalogue({"Default", "Zebra"}));
  game.PlaceSave(R"({"States": {
    "Tallowmere.Managers.GameSettingsSystem.GameSettingsManager": {
      "$type": "Tallowmere.Managers.GameSettingsSystem.GameSettingsState, Maneworks",
      "Vibration": "abc", "Sound": false},
    "Managers.SkinSystem.SkinsManager": {"$type": "Managers.SkinSystem.SkinsState, Maneworks",
      "UnlockedSkins": [0, "x", 5, null], "LastEquippedSkin": 5}}})");
  LogCapture log;
  game.Start();
  auto* settings = Tallowmere::Managers::GameSettingsSystem::GameSettingsManager::Instance();
  ASSERT_NE(settings, nullptr);
  // The text "abc" is refused and the default, on, remains. The sound switch after it in the same
  // record is still read as off.
  EXPECT_TRUE(settings->Vibrations());
  EXPECT_FALSE(settings->Sounds());
  EXPECT_TRUE(
      log.Contains("SavesJson.json: States.Tallowmere.Managers.GameSettingsSystem."
                   "GameSettingsManager.Vibration: expected true or false, got \"abc\"",
                   LogLevel::Warning));
  // The items "x" and null are left out one by one. They neither end the list nor turn into skin
  // 0.
  EXPECT_EQ(game.managers().GetSkinsManager()->GetUnlockedSkins(),
            (std::vector<Skin>{Skin::Default, Skin::Zebra}));
}

TEST(SaveFile, NullMembersKeepConstructorDefaults) {
  GameStart game("save-nulls");
  game.PlaceSave(R"({"States": {
    "Managers.BonusGame.BonusGameManager": {"$type": "Managers.BonusGame.BonusGameState, Maneworks",
      "ChestOpenCounterToUnlockSkin": 4, "GameStartCounter": null, "KeysCount": 2,
      "MaxKeysCount": null},
    "Tallowmere.Managers.GameSettingsSystem.GameSettingsManager": {
      "$type": "Tallowmere.Managers.GameSettingsSystem.GameSettingsState, Maneworks",
      "Vibration": null, "Sound": false},
    "Managers.LevelsSystem.LevelManager": null}})");
  game.Start();
  const std::string text = ReadText(game.savePath());
  // A null counts as no value given: the counter stays at 0 and the key limit at its default of 3,
  // while the numbers beside them are read.
  EXPECT_NE(text.find(R"("ChestOpenCounterToUnlockSkin": 4,
      "GameStartCounter": 0,
      "KeysCount": 2,
      "MaxKeysCount": 3)"),
            std::string::npos)
      << text;
  auto* settings = Tallowmere::Managers::GameSettingsSystem::GameSettingsManager::Instance();
  EXPECT_TRUE(settings->Vibrations());
  EXPECT_FALSE(settings->Sounds());
  // Here the whole record is null, and the manager starts from its defaults in the same way.
  EXPECT_EQ(game.managers().GetLevelManager()->State.CurrentLevel, 0);
}

// The level's progress is lost to the defaults, so the old file is kept aside first; a second
// record of the wrong type in the same file keeps no second copy.
TEST(SaveFile, RecordOfAnotherTypeUnderAManagersKeyGivesItsDefaultsAndTheFileIsKeptAside) {
  // Two records fail, and each manager reports its own error, so both are announced.
  testing_support::ExpectLogError("is not a Managers.LevelsSystem.LevelManagerState");
  testing_support::ExpectLogError("is not a UpgradeSystem.UpgradeState");
  GameStart game("save-wrong-record");
  // The level and upgrade records are swapped. Both types are known, so each would be valid under
  // the other key; what is wrong is the pairing of key and type.
  const std::string original = R"({"States": {"Managers.LevelsSystem.LevelManager":
      {"$type": "UpgradeSystem.UpgradeState, Maneworks", "JumpPowerLevel": 4},
    "UpgradeSystem.UpgradeManager":
      {"$type": "Managers.LevelsSystem.LevelManagerState, Maneworks", "CurrentLevel": 9},
    "Tallowmere.Managers.CurrencySystem.CurrencyManager": {
      "$type": "Tallowmere.Managers.CurrencySystem.CurrencyManagerState, Maneworks",
      "CurrencyCount": 77}}})";
  game.PlaceSave(original);
  LogCapture log;
  game.Start();
  EXPECT_EQ(game.managers().GetLevelManager()->State.CurrentLevel, 0);
  EXPECT_EQ(game.managers().GetCurrencyManager()->CurrencyCount(), 77);
  auto aside = FilesStartingWith(game.dir(), "SavesJson.json.damaged-");
  // One copy for two failures: the second error below names the same file. A copy made later could
  // already hold the defaults in place of the player's data.
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadText(aside[0]), original);
  EXPECT_TRUE(
      log.Contains("The record saved for Managers.LevelsSystem.LevelManager is not a "
                   "Managers.LevelsSystem.LevelManagerState; the manager starts from its "
                   "defaults; the old file was kept as " +
                       aside[0],
                   LogLevel::Error));
  EXPECT_TRUE(log.Contains("(the old file is kept as " + aside[0] + ")", LogLevel::Error));
  // The new file has the level record under its proper type again, so the next run does not meet
  // the same error.
  EXPECT_NE(ReadText(game.savePath()).find("Managers.LevelsSystem.LevelManagerState, Maneworks"),
            std::string::npos);
}

TEST(SaveFile, EverySaveWritesTheManagersCurrentRecords) {
  std::string saved;
  {
    GameStart game("save-references");
    game.Start();
    auto* levels = game.managers().GetLevelManager();
    // A change made without a save of its own reaches the file with the next save of any record.
    levels->State.CurrentLevel = 12;
    game.managers().GetCurrencyManager()->AddCurrency(5);
    // The coins ask for a save, and the frame's end carries it out.
    game.Frames(1);
    saved = ReadText(game.savePath());
    EXPECT_NE(saved.find("\"CurrentLevel\": 12"), std::string::npos);
  }
  // Another run reads it all back.
  GameStart again("save-references-2");
  again.PlaceSave(saved);
  again.Start();
  EXPECT_EQ(again.managers().GetLevelManager()->State.CurrentLevel, 12);
  // The starting 300 and the 5 added, which shows that the second run does not add the starting
  // coins again.
  EXPECT_EQ(again.managers().GetCurrencyManager()->CurrencyCount(), 305);
}

TEST(StateProvider, RefusesANullRecordWithAWarning) {
  testing_support::TestEngine e("provider-null");
  auto& provider = Tallowmere::SaveServices::StateProvider::Instance();
  std::shared_ptr<Managers::LevelsSystem::LevelManagerState> state;
  // The key is looked up first, so the refusal is checked on a provider that has already been
  // asked for its document.
  provider.TryGetState(kLevelKey, state);
  LogCapture log;
  provider.RegisterState(kLevelKey, nullptr);
  EXPECT_TRUE(log.Contains("Save was not created. State name: ,Managers.LevelsSystem.LevelManager",
                           LogLevel::Warning));
  ASSERT_NE(provider.saveData(), nullptr);
  // A refused record leaves no entry behind, so no null is written under the key.
  EXPECT_FALSE(provider.saveData()->States.Contains(kLevelKey));
}

TEST(StateProvider, NoFileGivesAnEmptyDocumentWrittenWhenTheFrameEnds) {
  testing_support::TestEngine e("provider-empty");
  auto& provider = Tallowmere::SaveServices::StateProvider::Instance();
  std::shared_ptr<Managers::LevelsSystem::LevelManagerState> state;
  // With no file there is no state to hand out. The lookup reports this by its result, and the
  // empty document waits in memory for the frame's end.
  EXPECT_FALSE(provider.TryGetState(kLevelKey, state));
  EXPECT_FALSE(fs::exists(e.dir() + "/SavesJson.json")) << "written with the frame's other saves";
  e.Frames(1);
  // An empty set of records is written as a pair of braces on one line, still under "States",
  // because a file without that object counts as damaged.
  EXPECT_EQ(ReadText(e.dir() + "/SavesJson.json"), "{\n  \"States\": {}\n}");
}

TEST(StateProvider, ManagerKeyIsItsFullTypeName) {
  testing_support::TestEngine e("provider-key");
  auto& levels = e->CreateObject("m").AddComponent<Managers::LevelsSystem::LevelManager>();
  // The key follows the class's name and namespace. Renaming or moving a manager changes it, and
  // records saved under the old key would no longer be found.
  EXPECT_EQ(levels.TypeKey(), engine::FullTypeName<Managers::LevelsSystem::LevelManager>());
  EXPECT_EQ(levels.TypeKey(), kLevelKey);
}

TEST(StateProvider, ManagersReconnectWhenTheProviderIsGone) {
  testing_support::ExpectLogError("The state provider is gone");
  GameStart game("provider-gone");
  game.Start();
  auto* coins = game.managers().GetCurrencyManager();
  auto* levels = game.managers().GetLevelManager();
  levels->State.CurrentLevel = 3;
  // Asked for, but not yet in the file: no frame ends before the provider is destroyed.
  levels->Save();
  // Destroyed at once and not at the frame's end, so the next call already finds no provider.
  game.engine().DestroyImmediate(&Tallowmere::SaveServices::StateProvider::Instance());
  LogCapture log;
  // This save meets the missing provider, and the managers have to connect to a new one before the
  // frame ends.
  coins->AddCurrency(20);
  game.Frames(1);
  EXPECT_TRUE(log.Contains("The state provider is gone", LogLevel::Error));
  const std::string text = ReadText(game.savePath());
  // 300 and the 20 added after the provider was gone. The level below was saved before that and
  // not touched since, so it has to come back through the reconnection.
  EXPECT_NE(text.find("\"CurrencyCount\": 320"), std::string::npos);
  EXPECT_NE(text.find("\"CurrentLevel\": 3"), std::string::npos) << "nothing saved is lost";
}
