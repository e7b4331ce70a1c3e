/*
 * Plain data for the save: DailyQuestState holds a counter, a refresh date and a list of
 * QuestProgress entries. Each struct's Fields() pairs a JSON key with a member pointer, so the
 * nested record is described field by field.
 */
#pragma once
// The saved record of the daily quests. (The quest manager arrives with the quests.)
#include <cstdint>
#include <tuple>
#include <vector>

#include "game/core/DataSystem/Data/DailyQuestData.h"
#include "game/core/DateTime.h"
#include "game/core/JsonFields.h"
#include "game/core/SaveServices/IState.h"
#include "game/quests/QuestType.h"

namespace Managers::DailyQuestSystem {

struct QuestProgress {
  DataSystem::Data::QuestInfo QuestInfo;
  // The type is written with its namespace because the member takes the same name and would
  // otherwise hide it inside the struct.
  DailyQuestSystem::QuestProgressState QuestProgressState =
      DailyQuestSystem::QuestProgressState::Active;
  std::int32_t ProgressValue = 0;
  std::int32_t GoalValue = 0;
  // A new member needs an entry here to become part of the described record. Keys are separate
  // strings, so renaming a member need not change its key.
  static constexpr auto Fields() {
    using Utilities::Json::Field;
    return std::tuple{Field("QuestInfo", &QuestProgress::QuestInfo),
                      Field("QuestProgressState", &QuestProgress::QuestProgressState),
                      Field("ProgressValue", &QuestProgress::ProgressValue),
                      Field("GoalValue", &QuestProgress::GoalValue)};
  }
};

struct DailyQuestState : Tallowmere::SaveServices::IState {
  std::int32_t CompletedQuestCounter = 0;
  Utilities::DateTime NextRefreshQuestDate;
  std::vector<QuestProgress> ActiveQuests;
  static constexpr auto Fields() {
    using Utilities::Json::Field;
    return std::tuple{Field("CompletedQuestCounter", &DailyQuestState::CompletedQuestCounter),
                      Field("NextRefreshQuestDate", &DailyQuestState::NextRefreshQuestDate),
                      Field("ActiveQuests", &DailyQuestState::ActiveQuests)};
  }
};

}  // namespace Managers::DailyQuestSystem
