#pragma once
// The configuration catalogue: one read-only record per asset, read from assets/config/<asset
// name>.json. Fields missing from a file keep their defaults; a value of the wrong form is a
// located error and keeps the default; a missing file is an error for the records without
// defaults (the level list, the horse templates) and a warning for the others.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/DataSystem/Data/DailyQuestData.h"
#include "game/core/DataSystem/Data/GameData.h"
#include "game/core/DataSystem/Data/HorseResources.h"
#include "game/core/DataSystem/Data/LevelFactoryData.h"
#include "game/core/DataSystem/Data/LevelsResources.h"
#include "game/core/DataSystem/Data/Upgrades.h"
#include "game/core/Singleton.h"

namespace Managers::DataSystem {

class DataManager : public Utilities::Singleton<DataManager> {
 public:
  DataManager();
  // Reads the catalogue from `configFolder`, or from the game's assets folder when it is empty.
  void Awake() override;
  // Reads every asset from `configDir` (a folder of <asset name>.json files).
  void LoadFrom(const std::string& configDir);

  const Data::CommonData& GetCommonData() const { return *commonData; }
  const Data::MainGameData& GetMainGameData() const { return *mainGameData; }
  const Data::HorseModelData& GetHorseModelData() const { return *horseData; }
  const Data::HorseResources& GetHorseResources() const { return *horseResources; }
  const Data::LevelsResources& GetLevelsResources() const { return *levelsResources; }
  const Data::LevelFactoryData& GetLevelFactoryData() const { return *levelFactoryData; }
  const Data::ShopData& GetShopData() const { return *shopData; }
  const Data::BonusGameData& GetBonusGameData() const { return *bonusGameData; }
  const Data::LevelRepeatData& GetLevelRepeatData() const { return *levelRepeatData; }
  const Data::DailyQuestData& GetDailyQuestsData() const { return *dailyQuestData; }
  const Data::Upgrades::UpgradeCommonData& GetUpgradeCommonData() const {
    return *upgradeCommonData;
  }
  const Data::UniqueSkinData& GetUniqueSkinData() const { return *uniqueSkinData; }

  // Entry `level` (0-based) of the flat level list; false past its end, and for a negative
  // level (a damaged save), which is logged.
  bool TryGetLevelDataByLevel(std::int32_t level,
                              std::optional<Data::LevelInformationData>& levelData) const;
  // The same for the level manager's current level.
  bool TryGetCurrentLevelData(std::optional<Data::LevelInformationData>& levelData) const;
  // The template of the first entry for `skin`; empty when there is none.
  Data::TemplateRef GetHorseModelByType(ShopManager::Skin skin) const;
  // The first entry for `skin`; null when there is none.
  const Data::HorseInfoData* GetHorseDataByType(ShopManager::Skin skin) const;

  // Configured: a folder of <asset name>.json files to read in place of the shipped ones
  // (tests and tools start the game on a catalogue of their own).
  std::string configFolder;

  // Configured references, one per asset.
  std::shared_ptr<const Data::CommonData> commonData;
  std::shared_ptr<const Data::MainGameData> mainGameData;
  std::shared_ptr<const Data::HorseModelData> horseData;
  std::shared_ptr<const Data::HorseResources> horseResources;
  std::shared_ptr<const Data::LevelsResources> levelsResources;
  std::shared_ptr<const Data::LevelFactoryData> levelFactoryData;
  std::shared_ptr<const Data::ShopData> shopData;
  std::shared_ptr<const Data::BonusGameData> bonusGameData;
  std::shared_ptr<const Data::LevelRepeatData> levelRepeatData;
  std::shared_ptr<const Data::DailyQuestData> dailyQuestData;
  std::shared_ptr<const Data::Upgrades::UpgradeCommonData> upgradeCommonData;
  std::shared_ptr<const Data::UniqueSkinData> uniqueSkinData;
};

}  // namespace Managers::DataSystem
