#pragma once
// The daily quests' entry point for game events. So far it records the progress it is given;
// the timed quests, their rewards and their saved record arrive with the quest work.
#include <cstdint>
#include <map>

#include "engine/core/Component.h"
#include "game/quests/QuestType.h"

namespace Managers::DailyQuestSystem {

class DailyQuestsManager : public engine::Component {
 public:
  void AddQuestProgressByType(QuestType type, std::int32_t amount) {
    if (amount <= 0) return;
    _progressByType[type] += amount;
  }
  std::int32_t RecordedProgress(QuestType type) const {
    auto it = _progressByType.find(type);
    return it == _progressByType.end() ? 0 : it->second;
  }

 private:
  std::map<QuestType, std::int32_t> _progressByType;
};

}  // namespace Managers::DailyQuestSystem
