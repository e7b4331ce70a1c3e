#pragma once
// The base of every screen: one show / hide protocol with an optional alpha fade (real time)
// through the window's canvas group, and show / hide notifications.
#include <functional>
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"

namespace UI::Common {

class WindowController : public engine::Component {
 public:
  bool isAlphaFade = false;
  float showFadeDuration = 0.5f;
  float hideFadeDuration = 0;

  engine::Event<> WindowShowEvent;
  engine::Event<> WindowHideEvent;
  // Single callbacks set by the window's owner; assigning replaces the previous one.
  std::function<void()> WindowShowDelegate;
  std::function<void()> WindowHideDelegate;

  bool IsActiveWindow() const { return _isActiveWindow; }

  void Awake() override;
  virtual void ShowWindow();
  virtual void HideWindow();
  void ForceShowWindow();
  void ForceHideWindow();

  engine::SubscriptionId SubscribeShow(std::function<void()> fn) {
    return WindowShowEvent.Subscribe(std::move(fn));
  }
  engine::SubscriptionId SubscribeHide(std::function<void()> fn) {
    return WindowHideEvent.Subscribe(std::move(fn));
  }
  void UnsubscribeShow(engine::SubscriptionId id) { WindowShowEvent.Unsubscribe(id); }
  void UnsubscribeHide(engine::SubscriptionId id) { WindowHideEvent.Unsubscribe(id); }

  engine::ui::CanvasGroup* canvasGroup() const { return _canvasGroup.Get(); }
  float alpha() const;

 protected:
  virtual void OnShow();
  virtual void OnHide();

 private:
  void SetAlpha(float a);
  engine::Tween Fade(float to, float duration);
  bool _isActiveWindow = false;
  engine::Handle<engine::ui::CanvasGroup> _canvasGroup;
  engine::Tween _fade;
};

// A press of `button` runs `fn` for as long as `owner` and the returned subscription live; no
// button, no subscription.
inline engine::ScopedSubscription ClickSubscription(
    engine::Component& owner, const engine::Handle<engine::ui::Button>& button,
    std::function<void()> fn) {
  auto* b = button.Get();
  return b ? engine::ScopedSubscription(b->OnClick, owner, std::move(fn))
           : engine::ScopedSubscription();
}

}  // namespace UI::Common
