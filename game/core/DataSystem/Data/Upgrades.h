#pragma once
// The jump-power upgrade steps: entry L is the price of going from level L to L + 1.
#include <cstdint>
#include <tuple>
#include <vector>

#include "game/core/DataSystem/Data/References.h"
#include "game/core/JsonFields.h"

namespace Managers::DataSystem::Data::Upgrades {

struct UpgradeData {
  bool isAds = false;  // paid by watching an advert
  std::int32_t currentCost = 0;
  static constexpr auto Fields() {
    using Utilities::Json::Field;
    return std::tuple{Field("isAds", &UpgradeData::isAds),
                      Field("currentCost", &UpgradeData::currentCost)};
  }
};

struct JumpPowerUpgradeData {
  static constexpr const char* kAssetName = "JumpPowerUpgradeData";
  static constexpr const char* kCataloguePath = "Tallowmere/Configs/Upgrade/JumpPowerUpgradeData";
  std::int32_t bonusEveryLevel = 1;
  std::vector<UpgradeData> upgrades;

  std::int32_t GetBonusEveryLevel() const { return bonusEveryLevel; }
  // The step bought at `level`; null when every step is bought, or for a negative level (a
  // damaged save), which is logged.
  const UpgradeData* GetUpgradeDataByLevel(std::int32_t level) const;
  std::int32_t UpgradesCount() const { return static_cast<std::int32_t>(upgrades.size()); }

  static constexpr auto Fields() {
    using Utilities::Json::Field;
    return std::tuple{Field("bonusEveryLevel", &JumpPowerUpgradeData::bonusEveryLevel),
                      Field("upgrades", &JumpPowerUpgradeData::upgrades)};
  }
};

struct UpgradeCommonData {
  static constexpr const char* kAssetName = "UpgradeCommonData";
  static constexpr const char* kCataloguePath = "Tallowmere/Configs/Upgrade/UpgradeCommonData";
  AssetRef<JumpPowerUpgradeData> jumpPowerUpgradeData;
  static constexpr auto Fields() {
    return std::tuple{
        Utilities::Json::Field("jumpPowerUpgradeData", &UpgradeCommonData::jumpPowerUpgradeData)};
  }
};

}  // namespace Managers::DataSystem::Data::Upgrades
