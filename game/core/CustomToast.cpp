/*
 * Shows one message at a time on a toast, where a new message replaces the one on screen.
 * ToastMessage finds the toast and remembers it for later calls.
 */
#include "game/core/CustomToast.h"

#include "engine/tween/TweenShortcuts.h"

void CustomToast::SetAlpha(float a) {
  if (auto* g = canvasGroup.Get()) g->alpha = a;
}

float CustomToast::Alpha() const {
  auto* g = canvasGroup.Get();
  return g ? g->alpha : 0.0f;
}

void CustomToast::Start() {
  SetAlpha(0);
}

void CustomToast::Show(const std::string& message) {
  // The running fade is stopped first, or two sequences would drive the same alpha.
  _sequence.Kill();
  SetAlpha(0);
  if (auto* t = text.Get()) t->SetText(message);
  engine::Property<float> alpha{this, [this] { return Alpha(); },
                                [this](const float& a) { SetAlpha(a); }};
  // With the defaults this lasts 0.2 + 0.8 + 0.2 = 1.2 seconds.
  _sequence = engine::CreateSequence()
                  .Append(engine::DOFade(alpha, 1, animaTime))
                  .AppendInterval(showTime)
                  .Append(engine::DOFade(alpha, 0, animaTime))
                  .SetUpdate(true)
                  .SetLink(*this);
}

void ToastMessage::ShowCustom(const std::string& message) {
  CustomToast* toast = m_customToastInstance.Get();
  // Searches the scene only when the remembered handle yields nothing.
  if (!toast) {
    if (auto* e = engine::Engine::TryGet()) toast = e->FindObjectOfType<CustomToast>(true);
    m_customToastInstance = toast;
  }
  if (toast) toast->Show(message);
}
