/*
 * Fills the game's configuration records from JSON files and answers lookups by level number, skin
 * and upgrade step. The constructor gives every record its defaults; Awake picks the folder and
 * LoadFrom replaces the records one by one through LoadConfigAsset, which logs what goes wrong and
 * still returns a usable record. A record that names another asset is loaded first, because the
 * name of the second file comes from it. The lookups only read the loaded records, and they report
 * absence by false, null or an empty template.
 */
#include "game/core/DataSystem/DataManager.h"

#include <filesystem>
#include <type_traits>

#include <fmt/format.h>

#include "engine/core/AssetNames.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "game/core/DataSystem/DataText.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/LevelManager.h"

namespace Managers::DataSystem {
namespace fs = std::filesystem;

namespace {

constexpr const char* kTag = "[DataManager] ";

// Chooses only the severity and wording of the log entry for an absent file; the record returned
// is the same either way.
enum class MissingFile { Warning, Error };

// "assets/config/ShopData.json": the last two folders of the config path and the file.
std::string LabelFor(const fs::path& file) {
  // The directory part is split by hand so that a long folder shrinks to a short label:
  // "/opt/game/assets/config/ShopData.json" gives "assets/config/ShopData.json".
  fs::path dir = file.parent_path();
  return (dir.parent_path().filename() / dir.filename() / file.filename()).generic_string();
}

// Never returns null: the record starts with its defaults, and every early return hands it back
// untouched. Callers can therefore dereference the result without a check and need not know
// whether the file was read.
template <class T>
std::shared_ptr<T> LoadConfigAsset(const std::string& configDir, const std::string& assetName,
                                   MissingFile missing) {
  auto record = std::make_shared<T>();
  // Names of linked assets come from the data: one with a folder in it could read any file.
  if (!engine::IsPlainAssetName(assetName)) {
    engine::Log::Error(
        fmt::format("{}config asset name \"{}\" is not a plain file name; the "
                    "defaults are used",
                    kTag, assetName));
    return record;
  }
  const fs::path file = fs::path(configDir) / (assetName + ".json");
  const std::string label = LabelFor(file);
  std::string text, why;
  const engine::ReadResult read = ReadDataFile(file.string(), text, why);
  // Absence is split from the other read failures because only its severity depends on the caller;
  // the others are always errors.
  if (read.status == engine::ReadStatus::Missing) {
    if (missing == MissingFile::Error)
      engine::Log::Error(fmt::format("{}{}: missing; the record is empty", kTag, label));
    else
      engine::Log::Warning(fmt::format("{}{}: missing; the defaults are used", kTag, label));
    return record;
  }
  if (!read.ok()) {
    engine::Log::Error(fmt::format("{}{}: {}; the defaults are used", kTag, label, why));
    return record;
  }
  Utilities::Json::ordered_json doc;
  // Comments are accepted here on purpose, as ParseDataText refuses them by default.
  if (const std::string error = ParseDataText(text, doc, /*allowComments=*/true); !error.empty()) {
    engine::Log::Error(fmt::format("{}{}: {}; the defaults are used", kTag, label, error));
    return record;
  }
  Utilities::Json::ReadContext ctx(label, /*reportUnknownFields=*/true);
  // Problems gather in ctx while the record is filled, so one bad field does not discard the rest
  // of the file. They are logged together below, after the level check has had its chance to add
  // one.
  Utilities::Json::ReadFields(doc, *record, ctx);
  // Without a level the game has nothing to play; say where, not only that no level is built.
  if constexpr (std::is_same_v<T, Data::LevelsResources>)
    if (record->GetAllLevelsInformation().empty()) {
      ctx.Push("locations");
      ctx.Problem("lists no level");
      ctx.Pop();
    }
  for (const auto& problem : ctx.problems()) engine::Log::Error(kTag + problem);
  return record;
}

}  // namespace

// The getters dereference these pointers without a check, so a record added to the class needs a
// line here as well.
DataManager::DataManager() {
  // Usable before anything is read (and in tests that build records by hand).
  commonData = std::make_shared<Data::CommonData>();
  mainGameData = std::make_shared<Data::MainGameData>();
  horseData = std::make_shared<Data::HorseModelData>();
  horseResources = std::make_shared<Data::HorseResources>();
  levelsResources = std::make_shared<Data::LevelsResources>();
  levelFactoryData = std::make_shared<Data::LevelFactoryData>();
  shopData = std::make_shared<Data::ShopData>();
  bonusGameData = std::make_shared<Data::BonusGameData>();
  levelRepeatData = std::make_shared<Data::LevelRepeatData>();
  dailyQuestData = std::make_shared<Data::DailyQuestData>();
  upgradeCommonData = std::make_shared<Data::Upgrades::UpgradeCommonData>();
  uniqueSkinData = std::make_shared<Data::UniqueSkinData>();
}

// configFolder has to be set before this runs; a later change has no effect until the catalogue is
// loaded again.
void DataManager::Awake() {
  LoadFrom(configFolder.empty() ? engine().platform().assetsPath() + "/config" : configFolder);
}

// Each assignment drops the catalogue's share of the previous record. References and pointers
// taken from the getters before a reload must not be used after it, unless their holder shares
// ownership, as LevelInformationData does.
void DataManager::LoadFrom(const std::string& dir) {
  using W = MissingFile;
  commonData = LoadConfigAsset<Data::CommonData>(dir, Data::CommonData::kAssetName, W::Warning);
  mainGameData =
      LoadConfigAsset<Data::MainGameData>(dir, Data::MainGameData::kAssetName, W::Warning);
  horseData =
      LoadConfigAsset<Data::HorseModelData>(dir, Data::HorseModelData::kAssetName, W::Warning);
  horseResources =
      LoadConfigAsset<Data::HorseResources>(dir, Data::HorseResources::kAssetName, W::Error);
  levelsResources =
      LoadConfigAsset<Data::LevelsResources>(dir, Data::LevelsResources::kAssetName, W::Error);
  levelFactoryData =
      LoadConfigAsset<Data::LevelFactoryData>(dir, Data::LevelFactoryData::kAssetName, W::Warning);
  shopData = LoadConfigAsset<Data::ShopData>(dir, Data::ShopData::kAssetName, W::Warning);
  bonusGameData =
      LoadConfigAsset<Data::BonusGameData>(dir, Data::BonusGameData::kAssetName, W::Warning);
  levelRepeatData =
      LoadConfigAsset<Data::LevelRepeatData>(dir, Data::LevelRepeatData::kAssetName, W::Warning);
  uniqueSkinData =
      LoadConfigAsset<Data::UniqueSkinData>(dir, Data::UniqueSkinData::kAssetName, W::Warning);

  // Records that point at other assets by name.
  auto quests =
      LoadConfigAsset<Data::DailyQuestData>(dir, Data::DailyQuestData::kAssetName, W::Warning);
  // The linked file can be read only now that its name is known. This must also come before the
  // move below, after which the record is reachable only as const.
  quests->localizations.asset =
      LoadConfigAsset<Data::QuestTypeLocalization>(dir, quests->localizations.name, W::Warning);
  dailyQuestData = std::move(quests);
  auto upgrades = LoadConfigAsset<Data::Upgrades::UpgradeCommonData>(
      dir, Data::Upgrades::UpgradeCommonData::kAssetName, W::Warning);
  // Reading the parent fills in only the name and leaves the linked record at its defaults, so
  // this line is what loads the steps. If the parent file omits the name, it is still
  // "JumpPowerUpgradeData" and that file is read.
  upgrades->jumpPowerUpgradeData.asset = LoadConfigAsset<Data::Upgrades::JumpPowerUpgradeData>(
      dir, upgrades->jumpPowerUpgradeData.name, W::Warning);
  upgradeCommonData = std::move(upgrades);
}

// With locations of 3 and 2 levels, level 3 is the first level of the second location, and level 5
// returns false without a log entry. The output is cleared first, so it is empty after any false.
bool DataManager::TryGetLevelDataByLevel(
    std::int32_t level, std::optional<Data::LevelInformationData>& levelData) const {
  levelData.reset();
  if (level < 0) {
    engine::Log::Error(
        fmt::format("{}There is no level {}: level numbers start at 0", kTag, level));
    return false;
  }
  auto all = levelsResources->GetAllLevelsInformation();
  if (static_cast<size_t>(level) >= all.size()) return false;
  // The list is local, but the copied entry points into the levels record and shares its
  // ownership, so it stays valid after return.
  levelData.emplace(all[static_cast<size_t>(level)]);
  return true;
}

bool DataManager::TryGetCurrentLevelData(
    std::optional<Data::LevelInformationData>& levelData) const {
  auto* levels = ManagersContainer::Instance().GetLevelManager();
  if (!levels) {
    // TryGetLevelDataByLevel is not reached on this path, so the output must be cleared here.
    levelData.reset();
    engine::Log::Error(fmt::format("{}No level manager: no current level", kTag));
    return false;
  }
  return TryGetLevelDataByLevel(levels->State.CurrentLevel, levelData);
}

// The result points into horseResources and lives no longer than that record.
const Data::HorseInfoData* DataManager::GetHorseDataByType(ShopManager::Skin skin) const {
  for (const auto& info : horseResources->horseInfoDatas)
    if (info.skin == skin) return &info;
  return nullptr;
}

// Returns a copy, which, unlike the pointer from GetHorseDataByType, does not depend on the record
// staying loaded.
Data::TemplateRef DataManager::GetHorseModelByType(ShopManager::Skin skin) const {
  const Data::HorseInfoData* info = GetHorseDataByType(skin);
  return info ? info->model : Data::TemplateRef{};
}

}  // namespace Managers::DataSystem

namespace Managers::DataSystem::Data::Upgrades {

// With three steps, levels 0 to 2 give a step and level 3 gives null without a log entry, since
// having bought everything is a normal state. The pointer refers into the upgrades vector.
const UpgradeData* JumpPowerUpgradeData::GetUpgradeDataByLevel(std::int32_t level) const {
  if (level < 0) {
    engine::Log::Error(fmt::format("[DataManager] There is no upgrade step {}", level));
    return nullptr;
  }
  return static_cast<size_t>(level) < upgrades.size() ? &upgrades[static_cast<size_t>(level)]
                                                      : nullptr;
}

}  // namespace Managers::DataSystem::Data::Upgrades
