/*
 * Defines the kinds of daily quest and the stages of one, and gives QuestType a table that pairs
 * each value with its name for code that needs the text, such as the window's fallback
 * localization key.
 */
#pragma once
// What a daily quest asks for, and where a quest stands. Saved as numbers.
#include <cstdint>

#include "game/core/JsonFields.h"

namespace Managers::DailyQuestSystem {

// The values are explicit because saves hold them: give a new type an unused number and add its
// row to kNames, leaving the existing numbers alone.
enum class QuestType : std::int32_t {
  LandingHeadshot = 0,
  LandingBackside = 1,
  LandingExcellent = 2,
  TouchHuman = 3,
  TouchWater = 4,
  TouchBottle = 5,
  TouchCactus = 6,
  TakePhoto = 7,
};

enum class QuestProgressState : std::int32_t {
  Active = 0,
  ReadyToReceive = 1,
  Closed = 2,
};

}  // namespace Managers::DailyQuestSystem

template <>
struct Utilities::Json::EnumNames<Managers::DailyQuestSystem::QuestType> {
  using Q = Managers::DailyQuestSystem::QuestType;
  static constexpr bool kAvailable = true;
  static constexpr EnumName<Q> kNames[] = {
      {"LandingHeadshot", Q::LandingHeadshot},
      {"LandingBackside", Q::LandingBackside},
      {"LandingExcellent", Q::LandingExcellent},
      {"TouchHuman", Q::TouchHuman},
      {"TouchWater", Q::TouchWater},
      {"TouchBottle", Q::TouchBottle},
      {"TouchCactus", Q::TouchCactus},
      {"TakePhoto", Q::TakePhoto},
  };
};
