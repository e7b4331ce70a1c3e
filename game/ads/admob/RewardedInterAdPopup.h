#pragma once
// The popup before a rewarded interstitial: a title, a line of text, a countdown and a cancel
// button. When the countdown ends the advert is shown; cancelling closes the popup without it.
#include <functional>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/ads/AdsConfigs.h"

namespace AdsProviders::AdmobAds {

class RewardedInterAdPopup : public engine::Component {
 public:
  static constexpr const char* kTemplateName = "RewardedInterAdPopup";
  static constexpr float kOffscreenDrop = 960;  // canvas units below its place while hidden

  engine::Handle<engine::ui::Text> _titleText, _contentText, _counterText;
  engine::Handle<engine::ui::Button> _cancelButton;
  engine::Handle<engine::ui::Text> _cancelLabel;
  engine::Handle<engine::ui::CanvasGroup> _canvasGroup;
  engine::Handle<engine::ui::Rect> _popupBase;

  RewardedInterAdPopup& Init(const AdsSystem::TextLocalizationKeys& keys, int timeToShow);
  RewardedInterAdPopup& OnTimerComplete(std::function<void()> callback);
  RewardedInterAdPopup& OnPopupCanceled(std::function<void()> callback);
  void Cancel();

  bool closing() const { return _closing; }
  float defaultBaseY() const { return _defaultBaseY; }

  // Registers the popup's template (a canvas of its own with the window).
  static void RegisterTemplate(engine::Engine& engine);

 private:
  void Open(std::function<void()> then);
  void Close(bool timerComplete);
  engine::Routine CountdownRoutine(int seconds, std::string key);
  engine::Routine FontSizeRoutine();
  void SetCounter(const std::string& key, int seconds);

  float _defaultBaseY = 0;
  std::function<void()> _onTimerComplete, _onPopupCanceled;
  engine::Sequence _sequence;
  bool _closing = false;
};

}  // namespace AdsProviders::AdmobAds
