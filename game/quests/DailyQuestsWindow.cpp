/*
 * Fills the rows of the quest window from a list handed in through SetQuests. The window keeps its
 * own copy and redraws at once if it is active; otherwise OnShow draws it later, so the list may
 * come before or after opening. Each row turns one QuestProgress into texts and a bar fill, with
 * the name built from a localized format string.
 */
#include "game/quests/DailyQuestsWindow.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include <fmt/format.h>

#include "game/core/DataSystem/DataManager.h"
#include "game/localization/TLocalizationManager.h"

namespace UI::DailyQuests {

namespace {

using Managers::DailyQuestSystem::QuestProgress;

// "quest_landing_headshot_text" for LandingHeadshot: the text's key when the catalogue names
// none for the type.
std::string DefaultKey(Managers::DailyQuestSystem::QuestType type) {
  using Names = Utilities::Json::EnumNames<Managers::DailyQuestSystem::QuestType>;
  // The trailing underscore stops the first capital from adding a second one. A type without a row
  // in kNames adds nothing and gives "quest__text".
  std::string key = "quest_";
  for (const auto& n : Names::kNames) {
    if (n.value != type) continue;
    for (char c : std::string_view(n.name)) {
      if (std::isupper(static_cast<unsigned char>(c)) && key.back() != '_') key += '_';
      key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  return key + "_text";
}

// The quest's name with its goal in it, or the bare goal when its text cannot be had.
std::string QuestName(const QuestProgress& quest) {
  const auto& data = Managers::DataSystem::DataManager::Instance().GetDailyQuestsData();
  const std::string key = data.GetLocalizationByType(quest.QuestInfo.questType)
                              .value_or(DefaultKey(quest.QuestInfo.questType));
  const std::string text = TTools::TLocalizationManager::Instance().GetLocalText(key);
  // The localized text is itself the format string, so a bad placeholder shows up only here, as an
  // exception; the raw text is then displayed. An empty text becomes "{0}", so a goal of 5 reads
  // "5".
  try {
    return fmt::format(fmt::runtime(text.empty() ? "{0}" : text), quest.GoalValue);
  } catch (const fmt::format_error&) {
    return text;
  }
}

}  // namespace

void QuestItem::Init(const QuestProgress& questProgress) {
  _questProgress = questProgress;
  if (auto* t = rewardValueText.Get())
    t->SetText(std::to_string(questProgress.QuestInfo.rewardValue));
  if (auto* t = questNameText.Get()) t->SetText(QuestName(questProgress));
  if (auto* t = questCountText.Get())
    t->SetText(fmt::format("{}/{}", questProgress.ProgressValue, questProgress.GoalValue));
  // A goal of 0 is a catalogue fault: the bar shows it done rather than dividing by it.
  const float fill = questProgress.GoalValue > 0 ? static_cast<float>(questProgress.ProgressValue) /
                                                       static_cast<float>(questProgress.GoalValue)
                                                 : 1.0f;
  // Progress past the goal fills the bar and no more: 7 of 5 gives 1.4, clamped to 1, while the
  // count text still reads 7/5.
  if (auto* bar = progressBar.Get()) bar->SetProgressForce(std::clamp(fill, 0.0f, 1.0f));
}

void DailyQuestsWindow::Awake() {
  WindowController::Awake();
  if (auto* b = continueButton.Get())
    _continueSub = engine::ScopedSubscription(b->OnClick, *this, [this] { OnContinue(); });
}

void DailyQuestsWindow::SetQuests(std::vector<QuestProgress> quests) {
  _quests = std::move(quests);
  if (IsActiveWindow()) Init();
}

void DailyQuestsWindow::OnShow() {
  WindowController::OnShow();
  Init();
}

void DailyQuestsWindow::Init() {
  // The loop runs over the rows, not the quests: with three rows and two quests the third row is
  // hidden, and quests beyond the last row are not displayed.
  for (size_t i = 0; i < questItems.size(); ++i) {
    auto* item = questItems[i].Get();
    if (!item) continue;
    const bool shown = i < _quests.size();
    item->gameObject().SetActive(shown);
    if (shown) item->Init(_quests[i]);
  }
  if (auto* empty = emptyGroup.Get()) empty->SetActive(_quests.empty());
}

}  // namespace UI::DailyQuests
