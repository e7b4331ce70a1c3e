#include "game/core/WindowController.h"

#include "engine/tween/TweenShortcuts.h"

namespace UI::Common {

void WindowController::Awake() {
  auto* group = GetComponent<engine::ui::CanvasGroup>();
  if (!group) group = &gameObject().AddComponent<engine::ui::CanvasGroup>();
  _canvasGroup = group;
}

float WindowController::alpha() const {
  auto* g = _canvasGroup.Get();
  return g ? g->alpha : 1.0f;
}

void WindowController::SetAlpha(float a) {
  if (auto* g = _canvasGroup.Get()) g->alpha = a;
}

engine::Tween WindowController::Fade(float to, float duration) {
  // A new fade replaces the running one: an old hide fade must not deactivate a window shown
  // again meanwhile. Fades run on real time: windows open while the game stands still (a pause,
  // a full-screen advert at time scale 0) and must still appear and close.
  _fade.Kill();
  _fade = engine::DOFade(engine::Property<float>{this, [this] { return alpha(); },
                                                 [this](const float& a) { SetAlpha(a); }},
                         to, duration)
              .SetUpdate(true);
  return _fade;
}

void WindowController::ShowWindow() {
  if (_isActiveWindow) return;
  _isActiveWindow = true;
  gameObject().SetActive(true);
  OnShow();
  if (!isAlphaFade) {
    _fade.Kill();
    SetAlpha(1);
  } else {
    SetAlpha(0);
    Fade(1, showFadeDuration);
  }
}

void WindowController::HideWindow() {
  if (!_isActiveWindow) return;
  _isActiveWindow = false;
  OnHide();
  if (!isAlphaFade) {
    _fade.Kill();
    gameObject().SetActive(false);
  } else {
    Fade(0, hideFadeDuration).OnComplete([this] { gameObject().SetActive(false); });
  }
}

void WindowController::ForceShowWindow() {
  if (_isActiveWindow) return;
  _isActiveWindow = true;
  _fade.Kill();
  gameObject().SetActive(true);
  OnShow();
  SetAlpha(1);
}

void WindowController::ForceHideWindow() {
  if (!_isActiveWindow) return;
  _isActiveWindow = false;
  _fade.Kill();
  OnHide();
  SetAlpha(0);
  gameObject().SetActive(false);
}

void WindowController::OnShow() {
  WindowShowEvent.Raise();
  if (WindowShowDelegate) WindowShowDelegate();
}

void WindowController::OnHide() {
  WindowHideEvent.Raise();
  if (WindowHideDelegate) WindowHideDelegate();
}

}  // namespace UI::Common
