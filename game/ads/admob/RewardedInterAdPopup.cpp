/*
 * Builds the popup template and runs one popup from opening to closing. Init fills in the texts
 * and starts the opening tween, whose completion starts the countdown. The end of the countdown
 * and the cancel button both lead to Close, which plays the closing tween, destroys the object and
 * calls the one callback that fits the outcome. The _closing flag makes the first of the two win,
 * so a popup reports a single result.
 */
#include "game/ads/admob/RewardedInterAdPopup.h"

#include "game/core/ButtonClickSound.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Templates.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Factory.h"
#include "game/core/DebugLogger.h"
#include "game/core/Theme.h"
#include "game/localization/TLocalizationManager.h"

namespace AdsProviders::AdmobAds {

using namespace engine::ui;

namespace {
std::string Local(const std::string& key) {
  return TTools::TLocalizationManager::Instance().GetLocalText(key);
}
constexpr int kPopupSortOrder = 800;  // over the game's windows, under the banner and adverts
}  // namespace

// The texts are created empty because Init sets them in the current language. The component's
// handles are filled here, and the other methods test them before use.
void RewardedInterAdPopup::RegisterTemplate(engine::Engine& engine) {
  engine.templates().Register(kTemplateName, [](engine::GameObject& root) {
    Rect::Of(root).Stretch();
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.sortOrder = kPopupSortOrder;
    canvas.style = Game::Theme::Style();
    auto& popup = canvas.gameObject().AddComponent<RewardedInterAdPopup>();
    auto& group = canvas.gameObject().AddComponent<CanvasGroup>();
    popup._canvasGroup = &group;
    auto& dim = CreateStretched(canvas.transform(), "Dim").AddComponent<Blocker>();
    dim.color = engine::Color{0, 0, 0, 0.55f};
    Image& panel = CreatePanel(canvas.transform(), "PopupBase", {0.5f, 0.5f}, {0, 0}, {900, 900});
    panel.shadow = true;
    panel.outlineWidth = 6;
    panel.outlineColor = Game::Theme::kPanelRim;
    popup._popupBase = panel.GetComponent<Rect>();
    Text& title = CreateText(panel.transform(), "Title", "", {0.5f, 0}, {0, 70}, {820, 140}, 84,
                             Game::Theme::kInk);
    title.bold = true;
    title.bestFit = true;
    title.maxSize = 84;
    popup._titleText = &title;
    Text& content = CreateText(panel.transform(), "Content", "", {0.5f, 0}, {0, 240}, {800, 270},
                               56, Game::Theme::kInk);
    content.bestFit = true;
    content.maxSize = 56;
    popup._contentText = &content;
    Text& counter = CreateText(panel.transform(), "Counter", "", {0.5f, 1}, {0, -250}, {560, 90},
                               60, Game::Theme::kInk);
    counter.bestFit = true;
    counter.maxSize = 60;
    counter.bold = true;
    popup._counterText = &counter;
    Button& cancel = CreateButton(panel.transform(), "Cancel", "", {0.5f, 1}, {0, -90}, {560, 130});
    popup._cancelButton = &cancel;
    cancel.gameObject().AddComponent<UI::Common::ButtonClickSound>();
    // The label is looked up by name inside the button. If it is not found, the handle stays empty
    // and the text and size steps for it are skipped.
    if (auto* label = cancel.transform().Find("Label")) {
      auto* text = label->gameObject().GetComponent<Text>();
      if (text) {
        text->bestFit = true;
        text->maxSize = 60;
        popup._cancelLabel = text;
      }
    }
  });
}

RewardedInterAdPopup& RewardedInterAdPopup::Init(const AdsSystem::TextLocalizationKeys& keys,
                                                 int timeToShow) {
  if (auto* g = _canvasGroup.Get()) g->alpha = 0;
  if (auto* base = _popupBase.Get()) {
    // The resting height is read before the panel is moved, as Open and Close both work from it.
    // With a rest of 500, the panel starts at 500 + 960 = 1460 and slides back to 500.
    _defaultBaseY = base->transform().localPosition().y;
    auto p = base->transform().localPosition();
    base->transform().SetLocalPosition({p.x, _defaultBaseY + kOffscreenDrop, p.z});
  }
  if (auto* t = _titleText.Get()) t->SetText(Local(keys.titleKey));
  if (auto* t = _contentText.Get()) t->SetText(Local(keys.contentKey));
  // Shows the full time during the opening tween, before the countdown has begun.
  SetCounter(keys.counterKey, timeToShow);
  if (auto* l = _cancelLabel.Get()) l->SetText(Local(keys.cancelKey));
  if (auto* b = _cancelButton.Get()) b->OnClick.Subscribe(*this, [this] { Cancel(); });
  StartCoroutine(FontSizeRoutine());
  const std::string counterKey = keys.counterKey;
  // Counting starts only after the opening tween, so the 0.25 seconds of movement are not taken
  // from the time the player has to cancel. This also leaves room for the caller to chain
  // OnTimerComplete and OnPopupCanceled after Init.
  Open(
      [this, timeToShow, counterKey] { StartCoroutine(CountdownRoutine(timeToShow, counterKey)); });
  return *this;
}

RewardedInterAdPopup& RewardedInterAdPopup::OnTimerComplete(std::function<void()> callback) {
  _onTimerComplete = std::move(callback);
  return *this;
}

RewardedInterAdPopup& RewardedInterAdPopup::OnPopupCanceled(std::function<void()> callback) {
  _onPopupCanceled = std::move(callback);
  return *this;
}

void RewardedInterAdPopup::SetCounter(const std::string& key, int seconds) {
  if (auto* t = _counterText.Get()) t->SetText(fmt::format("{0} {1}...", Local(key), seconds));
}

void RewardedInterAdPopup::Open(std::function<void()> then) {
  _sequence.Kill();
  auto* group = _canvasGroup.Get();
  auto* base = _popupBase.Get();
  if (!group || !base) return;
  _sequence = engine::TweenRunner::Of(engine()).AddSequence().SetLink(*this);
  _sequence.Join(
      engine::DOFade(engine::Property<float>{group, [group] { return group->alpha; },
                                             [group](const float& a) { group->alpha = a; }},
                     1, 0.25f));
  _sequence.Join(
      engine::DOLocalMoveY(base->transform(), _defaultBaseY, 0.25f).SetEase(engine::Ease::OutBack));
  _sequence.OnComplete(std::move(then));
}

// Shows each number for one second: a start of 3 shows 3, 2 and 1 and closes after three seconds.
// Zero or a negative start closes at once, without a wait.
engine::Routine RewardedInterAdPopup::CountdownRoutine(int seconds, std::string key) {
  for (int i = seconds;; --i) {
    if (i <= 0) {
      Close(true);
      co_return;
    }
    SetCounter(key, i);
    co_await engine::WaitForSeconds(1);
  }
}

engine::Routine RewardedInterAdPopup::FontSizeRoutine() {
  // The frames are waited out before the sizes that best fit has chosen are read. A size that is
  // still 0 is replaced by the text's maximum.
  co_await engine::NextFrame();
  co_await engine::NextFrame();
  auto* cancel = _cancelLabel.Get();
  auto* counter = _counterText.Get();
  if (!cancel || !counter) co_return;
  // The two bottom texts match: both take the smaller size best fit gave them.
  const float size =
      std::min(cancel->resolvedSize() > 0 ? cancel->resolvedSize() : cancel->maxSize,
               counter->resolvedSize() > 0 ? counter->resolvedSize() : counter->maxSize);
  Utilities::DebugLogger::Log(fmt::format("[AdsSystem] minFOntSize  {}", size),
                              engine::Color{1, 0.92f, 0.016f, 1});
  // If the cancel label came out at 48 and the counter at 60, both are fixed at 48. Best fit is
  // switched off so that the changing counter text cannot make them differ again.
  for (auto* label : {cancel, counter}) {
    label->bestFit = false;
    label->fontSize = size;
  }
}

void RewardedInterAdPopup::Cancel() {
  if (_closing) return;
  // Stops the countdown, so that it does not go on changing the counter while the popup closes.
  StopAllCoroutines();
  Close(false);
}

void RewardedInterAdPopup::Close(bool timerComplete) {
  if (_closing) return;
  // Set before anything else, so a second call during the closing tween returns at once and cannot
  // change the outcome.
  _closing = true;
  // The popup may be cancelled while it is still opening; the opening tween must not pull the
  // panel back against the closing one.
  _sequence.Kill();
  if (auto* b = _cancelButton.Get()) b->interactable = false;
  auto* group = _canvasGroup.Get();
  auto* base = _popupBase.Get();
  auto finish = [this, timerComplete] {
    // The callback is copied into a local first, so that calling it does not depend on the popup's
    // members after the object has been handed to Destroy.
    auto action = timerComplete ? _onTimerComplete : _onPopupCanceled;
    engine().Destroy(&gameObject());
    if (action) action();
  };
  // Without the parts to animate, the popup finishes right away, so the caller still gets its
  // callback.
  if (!group || !base) {
    finish();
    return;
  }
  _sequence = engine::TweenRunner::Of(engine()).AddSequence().SetLink(*this);
  _sequence.Join(
      engine::DOFade(engine::Property<float>{group, [group] { return group->alpha; },
                                             [group](const float& a) { group->alpha = a; }},
                     0, 0.15f));
  _sequence.Join(engine::DOLocalMoveY(base->transform(), _defaultBaseY + kOffscreenDrop, 0.15f)
                     .SetEase(engine::Ease::OutCubic));
  _sequence.OnComplete(finish);
}

}  // namespace AdsProviders::AdmobAds
