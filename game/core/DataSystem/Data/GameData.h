/*
 * Holds tuning values in independent records, each with an asset name, a catalogue path and a
 * Fields list. Fields returns pointers to members, not values, so one constant list serves every
 * instance of its type, even those that contain vectors. A new member needs an entry there as
 * well, or it keeps its default whatever the data says. The Field alias is declared for the whole
 * namespace here, so including this header makes it visible there.
 */
#pragma once
// The small tuning records of the catalogue. Defaults are the values a new record starts with;
// the data files under assets/config/ override them field by field.
#include <cstdint>
#include <tuple>
#include <vector>

#include <glm/vec3.hpp>

#include "game/core/JsonFields.h"
#include "game/economy/Skin.h"

namespace Managers::DataSystem::Data {

using Managers::ShopManager::Skin;
using Utilities::Json::Field;

// Settings shared by the whole game. By default adverts are off and the balance is 0, so both must
// come from the data to be otherwise.
struct CommonData {
  static constexpr const char* kAssetName = "CommonData";
  static constexpr const char* kCataloguePath = "Tallowmere/Configs/CommonData";
  bool isAdsEnabled = false;
  std::int32_t baseCurrencyCount = 0;  // the coin balance of a new save
  // The strings are the keys used in the data. Renaming a member is harmless if its string stays,
  // but changing the string cuts the link to existing files.
  static constexpr auto Fields() {
    return std::tuple{Field("isAdsEnabled", &CommonData::isAdsEnabled),
                      Field("baseCurrencyCount", &CommonData::baseCurrencyCount)};
  }
};

// Jump rules of a level.
struct MainGameData {
  static constexpr const char* kAssetName = "MainGameData";
  static constexpr const char* kCataloguePath = "Tallowmere/Configs/MainGameData";
  // Both delays are in seconds, while maxJumpCount is a whole number of jumps.
  float delayGroundResetJumpsSec = 0.5f;
  std::int32_t maxJumpCount = 3;
  float delayBetweenJumpsSec = 0.6f;
  static constexpr auto Fields() {
    return std::tuple{Field("delayGroundResetJumpsSec", &MainGameData::delayGroundResetJumpsSec),
                      Field("maxJumpCount", &MainGameData::maxJumpCount),
                      Field("delayBetweenJumpsSec", &MainGameData::delayBetweenJumpsSec)};
  }
};

// Horse physics tuning. The level controller builds a fresh copy per horse.
struct HorseModelData {
  // The asset name differs from the last part of the catalogue path, so neither string can be
  // derived from the other.
  static constexpr const char* kAssetName = "HorseModelConfig";
  static constexpr const char* kCataloguePath = "Tallowmere/Configs/HorseModelData";
  float jumpPower = 20;
  // Points mostly up with a slight lean towards negative z. It is not normalised: its length is
  // about 1.003.
  glm::vec3 jumpVector{0, 1, -0.08f};
  float rotationPower = 30;
  // The x axis, with length 1, so the strength of the rotation is set by rotationPower alone.
  glm::vec3 rotationVector{1, 0, 0};
  float immortalityDurationSec = 5;
  float unstuckTimer = 3;
  static constexpr auto Fields() {
    return std::tuple{Field("jumpPower", &HorseModelData::jumpPower),
                      Field("jumpVector", &HorseModelData::jumpVector),
                      Field("rotationPower", &HorseModelData::rotationPower),
                      Field("rotationVector", &HorseModelData::rotationVector),
                      Field("immortalityDurationSec", &HorseModelData::immortalityDurationSec),
                      Field("unstuckTimer", &HorseModelData::unstuckTimer)};
  }
};

// Two bounds of a range of level numbers, 3 and 20 by default. They are stored as given, so the
// data must keep them in order.
struct LevelRepeatData {
  static constexpr const char* kAssetName = "LevelRepeatData";
  static constexpr const char* kCataloguePath = "Tallowmere/Configs/LevelRepeatData";
  std::int32_t startRepeatLevel = 3;
  std::int32_t endRepeatLevel = 20;
  static constexpr auto Fields() {
    return std::tuple{Field("startRepeatLevel", &LevelRepeatData::startRepeatLevel),
                      Field("endRepeatLevel", &LevelRepeatData::endRepeatLevel)};
  }
};

struct ShopData {
  static constexpr const char* kAssetName = "ShopData";
  static constexpr const char* kCataloguePath = "Tallowmere/Configs/ShopData";
  // The price and the advert reward are independent whole numbers; at the defaults, ten rewards of
  // 100 equal one price of 1000.
  std::int32_t purchasePriceValue = 1000;
  std::int32_t adRewardValue = 100;
  // Empty by default, so a shop record without data offers no skins. The order is that of the
  // data.
  std::vector<Skin> shopSkins;
  static constexpr auto Fields() {
    return std::tuple{Field("purchasePriceValue", &ShopData::purchasePriceValue),
                      Field("adRewardValue", &ShopData::adRewardValue),
                      Field("shopSkins", &ShopData::shopSkins)};
  }
};

struct BonusGameData {
  static constexpr const char* kAssetName = "BonusGameData";
  static constexpr const char* kCataloguePath = "Tallowmere/Configs/BonusGameData";
  // Percentages here are on a scale of 100, so 3 means three per cent and not a factor of three.
  // This one is a whole number, while the next may have a fraction.
  std::int32_t increasePercentagePerOpen = 3;
  float toUnlockSkinIncreasePercent = 5;
  std::int32_t minChestOpenToUnlockSkin = 3;
  std::int32_t adsKeysCount = 3;
  std::vector<Skin> bonusSkins;
  // Starts empty like the skin list above, so code that picks a prize from it must allow for
  // having no entries.
  std::vector<std::int32_t> prizeCurrencyValueData;
  static constexpr auto Fields() {
    return std::tuple{
        Field("increasePercentagePerOpen", &BonusGameData::increasePercentagePerOpen),
        Field("toUnlockSkinIncreasePercent", &BonusGameData::toUnlockSkinIncreasePercent),
        Field("minChestOpenToUnlockSkin", &BonusGameData::minChestOpenToUnlockSkin),
        Field("adsKeysCount", &BonusGameData::adsKeysCount),
        Field("bonusSkins", &BonusGameData::bonusSkins),
        Field("prizeCurrencyValueData", &BonusGameData::prizeCurrencyValueData)};
  }
};

// Progress settings for a skin prize. Both numbers default to 0, so a record without data grants
// no progress.
struct UniqueSkinData {
  static constexpr const char* kAssetName = "UniqueSkinData";
  static constexpr const char* kCataloguePath = "Tallowmere/Configs/UniqueSkinData";
  std::int32_t levelAmountToAddProgress = 0;
  // A whole percentage: with a value of 25, four additions make 100.
  std::int32_t addProgressToUnlockInPercent = 0;
  std::vector<Skin> prizeSkinData;
  static constexpr auto Fields() {
    return std::tuple{
        Field("levelAmountToAddProgress", &UniqueSkinData::levelAmountToAddProgress),
        Field("addProgressToUnlockInPercent", &UniqueSkinData::addProgressToUnlockInPercent),
        Field("prizeSkinData", &UniqueSkinData::prizeSkinData)};
  }
};

}  // namespace Managers::DataSystem::Data
