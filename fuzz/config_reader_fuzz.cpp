// Reads any bytes as every configuration asset (assets/config/<asset name>.json) the way the
// catalogue does, then asks the catalogue what the game asks of it. Reading never throws; a
// bad value is a located error and keeps its default.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/DataSystem/DataManager.h"

namespace fs = std::filesystem;
namespace Data = Managers::DataSystem::Data;
using namespace fuzz_support;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The comma expression calls SetStderr while the static is first initialised, so it runs on the
  // first input and is skipped on later ones.
  static const bool quiet = (engine::Log::SetStderr(false), true);
  (void)quiet;
  const std::string dir = ScratchDir() + "/config";
  // The folder is emptied for each input, so nothing left by the one before can affect this one.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // All fourteen assets get the same bytes, so one input goes through each asset's reader in a
  // single load.
  for (const char* name :
       {Data::CommonData::kAssetName, Data::MainGameData::kAssetName,
        Data::HorseModelData::kAssetName, Data::HorseResources::kAssetName,
        Data::LevelsResources::kAssetName, Data::LevelFactoryData::kAssetName,
        Data::ShopData::kAssetName, Data::BonusGameData::kAssetName,
        Data::LevelRepeatData::kAssetName, Data::DailyQuestData::kAssetName,
        Data::QuestTypeLocalization::kAssetName, Data::Upgrades::UpgradeCommonData::kAssetName,
        Data::Upgrades::JumpPowerUpgradeData::kAssetName, Data::UniqueSkinData::kAssetName})
    WriteBytes(dir + "/" + name + ".json", bytes);

  Managers::DataSystem::DataManager catalogue;
  catalogue.LoadFrom(dir);

  const auto levels = catalogue.GetLevelsResources().GetAllLevelsInformation();
  std::optional<Data::LevelInformationData> level;
  // The loop goes one step past both ends: with three levels i runs from -1 to 3, and just 0, 1
  // and 2 may be found. An empty list still tries -1 and 0, and both must miss.
  for (std::int32_t i = -1; i <= static_cast<std::int32_t>(levels.size()); ++i) {
    const bool found = catalogue.TryGetLevelDataByLevel(i, level);
    if (found != (i >= 0 && i < static_cast<std::int32_t>(levels.size())))
      Fail("level lookup disagrees with the level list", std::to_string(i));
    // The lookup result is tested first because level may hold no value after a miss.
    if (found && level->GetIndexInLocation() >= level->GetLocationData().GetLevelsCount())
      Fail("level index past its location", std::to_string(i));
  }
  for (const auto& info : catalogue.GetHorseResources().horseInfoDatas)
    if (catalogue.GetHorseDataByType(info.skin) == nullptr) Fail("listed skin not found");
  const auto& jump = catalogue.GetUpgradeCommonData().jumpPowerUpgradeData.get();
  // Same bounds as the level loop: with two upgrades, -1 and 2 must give null while 0 and 1 must
  // not.
  for (std::int32_t i = -1; i <= static_cast<std::int32_t>(jump.upgrades.size()); ++i)
    if ((jump.GetUpgradeDataByLevel(i) != nullptr) !=
        (i >= 0 && i < static_cast<std::int32_t>(jump.upgrades.size())))
      Fail("upgrade lookup disagrees with the upgrade list", std::to_string(i));
  return 0;
}
