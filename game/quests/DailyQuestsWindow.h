#pragma once
// The daily quests over the menu: a row per quest (its name with the goal, progress so far and
// its coin reward) and a way back. The quests shown are the ones it was given; with none (the
// quest manager keeps no timed quests yet) it says there are none and only offers the way back.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/core/ProgressBar.h"
#include "game/core/WindowController.h"
#include "game/quests/DailyQuestState.h"

namespace UI::DailyQuests {

class QuestItem : public engine::Component {
 public:
  engine::Handle<UI::Common::ProgressBar> progressBar;
  engine::Handle<engine::ui::Text> questNameText, questCountText, rewardValueText;

  void Init(const Managers::DailyQuestSystem::QuestProgress& questProgress);

 private:
  Managers::DailyQuestSystem::QuestProgress _questProgress;
};

class DailyQuestsWindow : public UI::Common::WindowController {
 public:
  std::vector<engine::Handle<QuestItem>> questItems;
  engine::Handle<engine::GameObject> emptyGroup;  // shown when there is no quest
  engine::Handle<engine::ui::Button> continueButton;

  void Awake() override;
  // The quests to show, in order; rows past the last quest are hidden.
  void SetQuests(std::vector<Managers::DailyQuestSystem::QuestProgress> quests);
  const std::vector<Managers::DailyQuestSystem::QuestProgress>& quests() const { return _quests; }
  void OnContinue() { HideWindow(); }

 protected:
  void OnShow() override;

 private:
  void Init();
  std::vector<Managers::DailyQuestSystem::QuestProgress> _quests;
  engine::ScopedSubscription _continueSub;
};

}  // namespace UI::DailyQuests
