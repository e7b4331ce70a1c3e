/*
 * Describes the daily quests as plain records that are filled from configuration data.
 * DailyQuestData is the root: it holds the pool of quests and a reference to a separate table that
 * maps quest types to text keys. Each record lists its members in Fields, pairing a key with a
 * pointer to the member, and that list is what ties the data to the type.
 */
#pragma once
// The daily quest pool, its refresh period, text keys and prize skins.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "game/core/DataSystem/Data/References.h"
#include "game/core/JsonFields.h"
#include "game/economy/Skin.h"
#include "game/quests/QuestType.h"

namespace Managers::DataSystem::Data {

using Managers::DailyQuestSystem::QuestType;

// One quest of the pool, with a lower and an upper bound for its goal. The bounds are stored as
// given, so the data must keep the minimum no higher than the maximum.
struct QuestInfo {
  // A record built without a type counts as LandingHeadshot, since there is no value for "unset"
  // here.
  QuestType questType = QuestType::LandingHeadshot;
  std::int32_t goalValueMin = 0;
  std::int32_t goalValueMax = 0;
  std::int32_t rewardValue = 0;  // coins
  // Compares all four members, and a member added later is included automatically. Fields is not:
  // it must be extended by hand.
  friend bool operator==(const QuestInfo&, const QuestInfo&) = default;
  static constexpr auto Fields() {
    using Utilities::Json::Field;
    return std::tuple{Field("questType", &QuestInfo::questType),
                      Field("goalValueMin", &QuestInfo::goalValueMin),
                      Field("goalValueMax", &QuestInfo::goalValueMax),
                      Field("rewardValue", &QuestInfo::rewardValue)};
  }
};

// Days, hours, minutes and seconds, added in that order.
struct TimerInfo {
  // The parts add up, so D = 1 and H = 2 with the rest 0 means 26 hours, or 93600 seconds. All
  // zero means no time at all.
  std::int32_t D = 0, H = 0, M = 0, S = 0;
  static constexpr auto Fields() {
    using Utilities::Json::Field;
    return std::tuple{Field("D", &TimerInfo::D), Field("H", &TimerInfo::H),
                      Field("M", &TimerInfo::M), Field("S", &TimerInfo::S)};
  }
};

struct QuestTypeLocalizationPair {
  QuestType questType = QuestType::LandingHeadshot;
  std::string localizationKey;
  static constexpr auto Fields() {
    using Utilities::Json::Field;
    return std::tuple{Field("questType", &QuestTypeLocalizationPair::questType),
                      Field("localizationKey", &QuestTypeLocalizationPair::localizationKey)};
  }
};

// The lookup table kept as its own asset, so it is referenced from DailyQuestData and not embedded
// in it.
struct QuestTypeLocalization {
  static constexpr const char* kAssetName = "QuestTypeLocalization";
  static constexpr const char* kCataloguePath = "Tallowmere/Configs/Quest/QuestTypeLocalization";
  std::vector<QuestTypeLocalizationPair> questTypeLocalizationPairs;
  static constexpr auto Fields() {
    return std::tuple{Utilities::Json::Field("questTypeLocalizationPairs",
                                             &QuestTypeLocalization::questTypeLocalizationPairs)};
  }
};

struct DailyQuestData {
  static constexpr const char* kAssetName = "DailyQuestData";
  static constexpr const char* kCataloguePath = "Tallowmere/Configs/Quest/DailyQuestData";
  TimerInfo timerInfo;
  // Must refer to a table before GetLocalizationByType is called, because that method reads
  // straight through it.
  AssetRef<QuestTypeLocalization> localizations;
  std::int32_t adsButtonMultiplier = 3;
  std::vector<Managers::ShopManager::Skin> prizeSkins;
  std::vector<QuestInfo> allQuests;

  // The text key of the first pair of that type; none when no pair matches.
  std::optional<std::string> GetLocalizationByType(QuestType questType) const {
    // The search is linear and stops at the first match, so when a type is listed twice the later
    // pair has no effect. The key is returned as a copy.
    for (const auto& pair : localizations->questTypeLocalizationPairs)
      if (pair.questType == questType) return pair.localizationKey;
    return std::nullopt;
  }
  static constexpr auto Fields() {
    using Utilities::Json::Field;
    return std::tuple{Field("timerInfo", &DailyQuestData::timerInfo),
                      Field("localizations", &DailyQuestData::localizations),
                      Field("adsButtonMultiplier", &DailyQuestData::adsButtonMultiplier),
                      Field("prizeSkins", &DailyQuestData::prizeSkins),
                      Field("allQuests", &DailyQuestData::allQuests)};
  }
};

}  // namespace Managers::DataSystem::Data
