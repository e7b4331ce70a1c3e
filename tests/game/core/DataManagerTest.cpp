// The configuration catalogue: defaults, located errors, the shipped data and the lookups.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/core/DataSystem/DataManager.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/LevelManager.h"
#include "support/LogGuard.h"
#include "support/TestEngine.h"
#include "tests/game/core/GameStart.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using Managers::DataSystem::DataManager;
using Managers::ShopManager::Skin;
namespace Data = Managers::DataSystem::Data;

namespace {

// A catalogue folder laid out as the game's: <dir>/assets/config.
class Catalogue {
 public:
  explicit Catalogue(const std::string& name)
      : engine_(name), dir_(engine_.dir() + "/assets/config") {
    fs::create_directories(dir_);
    // A catalogue of a few files lacks the content records the game cannot run without.
    testing_support::AllowLogError(".json: missing; the record is empty");
  }
  // The text is written as it stands, so a test can also place broken JSON. Files have to be put
  // in place before Load, which is what reads them.
  void Put(const std::string& asset, const std::string& json) {
    game_test::WriteText(dir_ + "/" + asset + ".json", json);
  }
  // Adding the component already loads a catalogue, which the test of the shipped data relies on;
  // LoadFrom then reads this test's folder. The engine's object owns the component, so the
  // reference is good only as long as this Catalogue lives.
  DataManager& Load() {
    DataManager& data = engine_->CreateObject("data").AddComponent<DataManager>();
    data.LoadFrom(dir_);
    return data;
  }
  engine::Engine& engine() { return engine_.get(); }
  const std::string& dir() const { return dir_; }

 private:
  // Must stay declared before dir_, whose initial value is built from the engine's folder: members
  // are initialized in the order of declaration.
  testing_support::TestEngine engine_;
  std::string dir_;
};

}  // namespace

// Absence has two grades. A record with usable defaults, such as ShopData, is only a warning,
// while the lists of levels and horses have nothing to fall back on and are errors. The expected
// errors are announced before the load that logs them.
TEST(DataManager, MissingFilesGiveDefaultsWithWarningsAndErrorsWhereNoneExist) {
  testing_support::ExpectLogError("HorseResources.json: missing");
  testing_support::ExpectLogError("MainMapResources.json: missing");
  Catalogue c("data-missing");
  LogCapture log;
  DataManager& data = c.Load();
  EXPECT_EQ(data.GetShopData().purchasePriceValue, 1000);
  EXPECT_EQ(data.GetShopData().adRewardValue, 100);
  EXPECT_EQ(data.GetMainGameData().maxJumpCount, 3);
  EXPECT_FLOAT_EQ(data.GetMainGameData().delayGroundResetJumpsSec, 0.5f);
  EXPECT_FLOAT_EQ(data.GetMainGameData().delayBetweenJumpsSec, 0.6f);
  EXPECT_FLOAT_EQ(data.GetHorseModelData().jumpPower, 20);
  EXPECT_FLOAT_EQ(data.GetHorseModelData().jumpVector.z, -0.08f);
  EXPECT_EQ(data.GetLevelRepeatData().startRepeatLevel, 3);
  EXPECT_EQ(data.GetLevelRepeatData().endRepeatLevel, 20);
  EXPECT_EQ(data.GetBonusGameData().increasePercentagePerOpen, 3);
  EXPECT_FLOAT_EQ(data.GetBonusGameData().toUnlockSkinIncreasePercent, 5);
  EXPECT_EQ(data.GetDailyQuestsData().adsButtonMultiplier, 3);
  EXPECT_EQ(data.GetUpgradeCommonData().jumpPowerUpgradeData->bonusEveryLevel, 1);
  EXPECT_FLOAT_EQ(data.GetLevelFactoryData().collectableObjectPosY, 2);
  EXPECT_TRUE(log.Contains("[DataManager] assets/config/ShopData.json: missing; the defaults",
                           LogLevel::Warning));
  EXPECT_TRUE(log.Contains("assets/config/MainMapResources.json: missing", LogLevel::Error));
  EXPECT_TRUE(log.Contains("assets/config/HorseResources.json: missing", LogLevel::Error));
  // Guards the line between the two grades: a missing shop file must not be raised to an error.
  EXPECT_FALSE(log.Contains("ShopData.json", LogLevel::Error));
}

TEST(DataManager, BadValueIsALocatedErrorAndKeepsThatFieldsDefault) {
  testing_support::ExpectLogError("assets/config/ShopData.json: ");
  testing_support::ExpectLogError("assets/config/HorseModelConfig.json: jumpVector");
  Catalogue c("data-bad-value");
  // One file with four kinds of input: text where an integer belongs, a good value beside it, a
  // list that mixes a name, a number and an unknown name, and a misspelt field. Each must be
  // judged by itself, so the good value 250 still arrives.
  c.Put("ShopData", R"({"purchasePriceValue": "abc", "adRewardValue": 250,
                        "shopSkins": ["Zebra", 9, "NoSuchSkin"], "purchasePrise": 5})");
  // Two numbers do not make a vector, so jumpVector is refused as a whole, while jumpPower next to
  // it is read.
  c.Put("HorseModelConfig", R"({"jumpVector": [0, 1], "jumpPower": 25.5})");
  LogCapture log;
  DataManager& data = c.Load();
  EXPECT_TRUE(log.Contains(
      "assets/config/ShopData.json: purchasePriceValue: expected an integer, got \"abc\"",
      LogLevel::Error));
  EXPECT_EQ(data.GetShopData().purchasePriceValue, 1000);
  EXPECT_EQ(data.GetShopData().adRewardValue, 250);
  // Skins may be given by name or by number, and 9 reads as Pig. The unknown name is dropped
  // without costing the list its other entries.
  EXPECT_EQ(data.GetShopData().shopSkins, (std::vector<Skin>{Skin::Zebra, Skin::Pig}));
  EXPECT_TRUE(
      log.Contains("assets/config/ShopData.json: shopSkins[2]: expected a known name, "
                   "got \"NoSuchSkin\""));
  EXPECT_TRUE(log.Contains("assets/config/ShopData.json: purchasePrise: unknown field"));
  EXPECT_TRUE(log.Contains("assets/config/HorseModelConfig.json: jumpVector: expected a vector"));
  EXPECT_FLOAT_EQ(data.GetHorseModelData().jumpPower, 25.5f);
  EXPECT_FLOAT_EQ(data.GetHorseModelData().jumpVector.y, 1);
}

TEST(DataManager, FileThatIsNotJsonKeepsAllDefaults) {
  testing_support::ExpectLogError("BonusGameData.json: not valid JSON");
  Catalogue c("data-not-json");
  // The key has no quotes and the closing brace is missing. The 5 must not get through: the count
  // stays at its default of 3.
  c.Put("BonusGameData", "{ adsKeysCount: 5 ");
  LogCapture log;
  DataManager& data = c.Load();
  EXPECT_EQ(data.GetBonusGameData().adsKeysCount, 3);
  EXPECT_TRUE(log.Contains("assets/config/BonusGameData.json: not valid JSON", LogLevel::Error));
}

TEST(DataManager, FlatLevelListRunsThroughTheLocationsInOrder) {
  Catalogue c("data-levels");
  c.Put("MainMapResources", R"({"locations": [
      {"locationName": "Farm", "levels": [{"modelTemplate": "F0"}, {"modelTemplate": "F1"},
                                          {"modelTemplate": "F2", "isImmortal": false}]},
      {"locationName": "Town", "levels": [{"modelTemplate": "T0"}, {"modelTemplate": "T1"}]}]})");
  DataManager& data = c.Load();
  std::optional<Data::LevelInformationData> level;
  // Levels count from 0 across the locations: Farm holds 0 to 2 and Town 3 and 4. Level 4 is
  // therefore Town's second, with index 4 - 3 = 1 inside its location.
  ASSERT_TRUE(data.TryGetLevelDataByLevel(4, level));
  EXPECT_EQ(level->GetLevelData().modelTemplate.name, "T1");
  EXPECT_EQ(level->GetLocationData().locationName, "Town");
  EXPECT_EQ(level->GetIndexInLocation(), 1);
  ASSERT_TRUE(data.TryGetLevelDataByLevel(2, level));
  EXPECT_EQ(level->GetIndexInLocation(), 2);
  EXPECT_FALSE(level->GetLevelData().isImmortal);
  ASSERT_TRUE(data.TryGetLevelDataByLevel(0, level));
  EXPECT_TRUE(level->GetLevelData().isImmortal) << "the default";
  EXPECT_FALSE(data.TryGetLevelDataByLevel(5, level));
  // The variable still held level 0 from the lookup before, so a failed lookup has to clear it and
  // not just return false.
  EXPECT_FALSE(level.has_value());

  // Two calls give equal but distinct lists.
  auto a = data.GetLevelsResources().GetAllLevelsInformation();
  auto b = data.GetLevelsResources().GetAllLevelsInformation();
  ASSERT_EQ(a.size(), 5u);
  EXPECT_NE(&a, &b);
  // The lists are separate, but their entries refer to the same stored level and not to copies of
  // it. Entry 3 is T0, the first level of Town.
  EXPECT_EQ(&a[3].GetLevelData(), &b[3].GetLevelData());
}

TEST(DataManager, NegativeLevelOrUpgradeIndexIsNoEntryAndLogged) {
  testing_support::ExpectLogError("There is no level -1");
  testing_support::ExpectLogError("There is no upgrade step -3");
  Catalogue c("data-negative");
  // An empty object is a level with default values, so level 0 exists here and only the negative
  // index is wrong.
  c.Put("MainMapResources", R"({"locations": [{"levels": [{}]}]})");
  c.Put("JumpPowerUpgradeData", R"({"upgrades": [{"currentCost": 10}]})");
  DataManager& data = c.Load();
  // Capturing starts after the load, so the records seen below come from the lookups alone.
  LogCapture log;
  std::optional<Data::LevelInformationData> level;
  EXPECT_FALSE(data.TryGetLevelDataByLevel(-1, level));
  EXPECT_TRUE(log.Contains("There is no level -1", LogLevel::Error));
  const auto& upgrades = data.GetUpgradeCommonData().jumpPowerUpgradeData.get();
  EXPECT_EQ(upgrades.GetUpgradeDataByLevel(-3), nullptr);
  EXPECT_TRUE(log.Contains("There is no upgrade step -3", LogLevel::Error));
  ASSERT_NE(upgrades.GetUpgradeDataByLevel(0), nullptr);
  EXPECT_EQ(upgrades.GetUpgradeDataByLevel(0)->currentCost, 10);
  // One past the last step also gives nullptr, but as an ordinary state: unlike -3, no error is
  // announced for it at the top of the test.
  EXPECT_EQ(upgrades.GetUpgradeDataByLevel(1), nullptr) << "all bought";
}

TEST(DataManager, CurrentLevelFollowsTheLevelManager) {
  game_test::GameStart game("data-current-level");
  game.Start();
  DataManager& data = DataManager::Instance();
  // The shipped catalogue has no levels yet: put two in.
  auto levels = std::make_shared<Data::LevelsResources>();
  // The braces fill LevelData in field order: isImmortal first, then the template. Both levels sit
  // in one location, so the index inside it equals the level number.
  levels->locations.push_back({"A", {Data::LevelData{}, Data::LevelData{false, {"second"}}}});
  data.levelsResources = levels;
  std::optional<Data::LevelInformationData> level;
  EXPECT_TRUE(data.TryGetCurrentLevelData(level));
  EXPECT_EQ(level->GetIndexInLocation(), 0);
  // The level is changed behind the catalogue's back, with no reload or notice. The next lookup
  // must follow, so the current level has to be asked for on each call and not remembered.
  game.managers().GetLevelManager()->State.CurrentLevel = 1;
  EXPECT_TRUE(data.TryGetCurrentLevelData(level));
  EXPECT_EQ(level->GetLevelData().modelTemplate.name, "second");
}

TEST(DataManager, HorseLookupsTakeTheFirstEntryOfASkin) {
  Catalogue c("data-horses");
  // The number 5 also means Zebra, so the first two entries share a skin and the second must stay
  // hidden behind the first.
  c.Put("HorseResources", R"({"horseInfoDatas": [
      {"skin": "Zebra", "model": "ZebraHorse", "smallIcon": "zebra_small"},
      {"skin": 5, "model": "SecondZebra"},
      {"skin": "CyborgMan_Humanoid", "model": "Cyborg", "isDisabled": true}]})");
  DataManager& data = c.Load();
  EXPECT_EQ(data.GetHorseModelByType(Skin::Zebra).name, "ZebraHorse");
  EXPECT_EQ(data.GetHorseDataByType(Skin::Zebra)->smallIcon.name, "zebra_small");
  ASSERT_NE(data.GetHorseDataByType(Skin::CyborgMan_Humanoid), nullptr);
  // A disabled entry is still found; leaving it out is up to the caller.
  EXPECT_TRUE(data.GetHorseDataByType(Skin::CyborgMan_Humanoid)->isDisabled);
  // A skin with no entry gets two kinds of answer: the model lookup gives an empty template, the
  // data lookup a nullptr that callers have to check.
  EXPECT_TRUE(data.GetHorseModelByType(Skin::Pig).empty());
  EXPECT_EQ(data.GetHorseDataByType(Skin::Pig), nullptr);
}

TEST(DataManager, QuestTextKeysComeFromTheNamedLocalizationAsset) {
  Catalogue c("data-quests");
  // The localizations field holds the name of another asset, without folder or extension. Loading
  // the quests follows it to QuestTexts.json in the same folder, and the key lookup answers from
  // there.
  c.Put("DailyQuestData", R"({"localizations": "QuestTexts", "timerInfo": {"D": 1},
      "allQuests": [{"questType": "TouchWater", "goalValueMin": 2, "goalValueMax": 5,
                     "rewardValue": 100}]})");
  c.Put("QuestTexts", R"({"questTypeLocalizationPairs": [
      {"questType": "TouchWater", "localizationKey": "quest_water"},
      {"questType": 4, "localizationKey": "second"}]})");
  DataManager& data = c.Load();
  const auto& quests = data.GetDailyQuestsData();
  EXPECT_EQ(quests.timerInfo.D, 1);
  ASSERT_EQ(quests.allQuests.size(), 1u);
  EXPECT_EQ(quests.allQuests[0].goalValueMax, 5);
  EXPECT_EQ(quests.GetLocalizationByType(Managers::DailyQuestSystem::QuestType::TouchWater),
            "quest_water");
  // A quest type with no pair gives no value at all, which a caller can tell from an empty key.
  EXPECT_EQ(quests.GetLocalizationByType(Managers::DailyQuestSystem::QuestType::TakePhoto),
            std::nullopt);
}

// A linked asset is named by the data; a name with a folder in it must not reach outside the
// config folder (each case has a readable record where the name points, which must stay unread).
TEST(DataManager, LinkedAssetNamesCannotLeaveTheConfigFolder) {
  testing_support::ExpectLogError("is not a plain file name");
  const std::string outside = R"({"questTypeLocalizationPairs": [
      {"questType": "TouchWater", "localizationKey": "outside"}]})";
  for (const std::string kind : {"parent", "absolute", "subfolder"}) {
    SCOPED_TRACE(kind);
    Catalogue c("data-linked-" + kind);
    const std::string config = c.engine().platform().persistentDataPath() + "/assets/config";
    std::string name = "../QuestTexts";
    // This path leads back into the config folder itself and is refused all the same: the rule
    // looks at the form of the name, not at where it ends up.
    if (kind == "absolute") name = config + "/QuestTexts";
    if (kind == "subfolder") name = "sub/QuestTexts";
    fs::create_directories(config + "/sub");
    // The record goes exactly where the name would lead. For the parent case that is
    // assets/QuestTexts.json, one folder above config. Were the file not there, the lookup below
    // would come back empty even with the name accepted.
    game_test::WriteText((kind == "absolute" ? name : config + "/" + name) + ".json", outside);
    c.Put("DailyQuestData", R"({"localizations": ")" + name + R"("})");
    LogCapture log;
    DataManager& data = c.Load();
    EXPECT_EQ(data.GetDailyQuestsData().GetLocalizationByType(
                  Managers::DailyQuestSystem::QuestType::TouchWater),
              std::nullopt);
    EXPECT_TRUE(log.Contains("is not a plain file name", LogLevel::Error));
  }
}

// The data files that ship with the game read without a single problem.
TEST(DataManager, ShippedCatalogueReadsCleanly) {
  testing_support::TestEngine e("data-shipped");
  LogCapture log;
  // No LoadFrom here: adding the component reads the shipped folder by itself, so the capture has
  // to be in place before this line.
  DataManager& data = e->CreateObject("data").AddComponent<DataManager>();
  // The one kind of message let through is that of a missing file; a bad value, an unknown field
  // or a syntax error fails the test with its text.
  for (const auto& r : log.records())
    EXPECT_NE(r.message.find(": missing"), std::string::npos) << r.message;
  EXPECT_GT(data.GetCommonData().baseCurrencyCount, 0);
  EXPECT_TRUE(data.GetCommonData().isAdsEnabled);
  const auto& upgrades = data.GetUpgradeCommonData().jumpPowerUpgradeData.get();
  // With fewer than two steps the loop below would compare nothing and pass.
  ASSERT_GE(upgrades.UpgradesCount(), 2);
  for (int i = 1; i < upgrades.UpgradesCount(); ++i)
    EXPECT_GT(upgrades.upgrades[i].currentCost, upgrades.upgrades[i - 1].currentCost)
        << "prices rise with every step";
  EXPECT_FALSE(data.GetShopData().shopSkins.empty());
  EXPECT_FALSE(data.GetBonusGameData().prizeCurrencyValueData.empty())
      << "the bonus game draws a coin prize from this list";
  EXPECT_NE(data.GetBonusGameData().increasePercentagePerOpen, 0) << "a divisor";
}

// Configuration files a player edits are outside input: each of these is a located error and
// leaves the record at its defaults, and none of them stops or blocks the start.
TEST(DataManager, HostileFilesAreLocatedErrorsAndKeepTheDefaults) {
  Catalogue c("data-hostile");
  const std::string deepPrefix = R"({"isAdsEnabled": true, "baseCurrencyCount": )";
  const size_t deep = 100000;
  // Balanced brackets, so depth is the only thing wrong with this file. The prefix is 44
  // characters long, which puts the 64th bracket, the first one too deep, at column 108.
  c.Put("CommonData", deepPrefix + std::string(deep, '[') + std::string(deep, ']') + "}");
  // 1e400 is beyond the range of a double, and the number ends at column 23 of the second line.
  // The 5 before it is valid, yet the price must stay at 1000: a file that fails to parse gives
  // none of its values.
  c.Put("ShopData", "{\"purchasePriceValue\": 5,\n \"adRewardValue\": 1e400}");
  c.Put("MainMapResources", "");
  // The object closes at column 19 and the stray word starts at 21. The parser takes its t for the
  // start of true and gives up at the a, in column 23.
  c.Put("BonusGameData", "{\"adsKeysCount\": 7} trailing");
  // A pipe with no writer: reading it would wait for ever.
  ASSERT_EQ(::mkfifo((c.dir() + "/LevelRepeatData.json").c_str(), 0600), 0);
  const std::vector<std::string> errors = {
      // The opening brace is the first level: the 64th bracket is the 65th.
      fmt::format("assets/config/CommonData.json: nested deeper than 64 arrays and objects at "
                  "line 1, column {}; the defaults are used",
                  deepPrefix.size() + 64),
      "assets/config/ShopData.json: not valid JSON at line 2, column 23: number overflow parsing "
      "'1e400'; the defaults are used",
      "assets/config/MainMapResources.json: not valid JSON at line 1, column 1: syntax error while "
      "parsing value - unexpected end of input",
      "assets/config/BonusGameData.json: not valid JSON at line 1, column 23",
      "assets/config/LevelRepeatData.json: not a regular file; the defaults are used",
  };
  for (const auto& e : errors) testing_support::ExpectLogError(e);
  DataManager& data = c.Load();
  EXPECT_EQ(data.GetCommonData().baseCurrencyCount, 0);
  // The file set this to true ahead of the brackets, so false shows that nothing of the refused
  // record was applied.
  EXPECT_FALSE(data.GetCommonData().isAdsEnabled);
  EXPECT_EQ(data.GetShopData().purchasePriceValue, 1000);
  EXPECT_TRUE(data.GetLevelsResources().GetAllLevelsInformation().empty());
  EXPECT_EQ(data.GetBonusGameData().adsKeysCount, 3);
  EXPECT_EQ(data.GetLevelRepeatData().startRepeatLevel, 3);
}

TEST(DataManager, ALevelListOfNoLevelSaysWhere) {
  // The file is valid JSON with a location in it, so neither the parser nor the field checks
  // object. Only a check of the finished list can notice that there is no level to play.
  testing_support::ExpectLogError("assets/config/MainMapResources.json: locations: lists no level");
  Catalogue c("data-no-levels");
  c.Put("MainMapResources", R"({"locations": [{"locationName": "Empty", "levels": []}]})");
  EXPECT_TRUE(c.Load().GetLevelsResources().GetAllLevelsInformation().empty());
}
