/*
 * Starts tweens on scale, position or alpha that ignore the game's time scale. The squeeze button
 * keeps its tween in _tween, and each press, release or reset ends the old one before ScaleTo
 * starts the next. The other components set up one endless loop in Start from their public fields,
 * so those values must be set before then.
 */
#include "game/core/TweenWidgets.h"

#include <algorithm>

#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Widgets.h"

void ButtonSqueezeTween::Awake() {
  // Init runs first, so what an override sets is still defaulted and clamped below.
  Init();
  if (!image) image = &gameObject();
  squeezedScale = std::clamp(squeezedScale, 0.0f, 1.0f);
  squeezeAnimationDuration = std::clamp(squeezeAnimationDuration, 0.0f, 0.4f);
  unSqueezeAnimationDuration = std::clamp(unSqueezeAnimationDuration, 0.0f, 0.4f);
}

void ButtonSqueezeTween::ScaleTo(float to, float duration) {
  engine::GameObject* target = image.Get();
  if (!target) return;
  engine::Transform* t = &target->transform();
  // The tween reads x alone and writes all three axes, so the target ends up uniformly scaled.
  _tween =
      engine::TweenTo([t] { return t->localScale().x; },
                      [t](const float& s) { t->SetLocalScale(glm::vec3(s)); }, to, duration, target)
          .SetUpdate(true);
}

void ButtonSqueezeTween::Squeeze() {
  if (!CanSqueeze()) return;
  _tween.Complete();
  _tween.Kill();
  ScaleTo(squeezedScale, squeezeAnimationDuration);
}

void ButtonSqueezeTween::UnSqueeze() {
  if (!CanSqueeze()) return;
  // Completing first gives a fixed starting scale: a release at 0.95 on the way to 0.9 jumps to
  // 0.9, then grows to 1.
  _tween.Complete();
  _tween.Kill();
  ScaleTo(1, unSqueezeAnimationDuration);
}

void ButtonSqueezeTween::ResetState() {
  // No Complete here, so the scale returns from where it stands, and CanSqueeze is not asked.
  _tween.Kill();
  ScaleTo(1, unSqueezeAnimationDuration);
}

void FadePulseTween::Start() {
  auto* g = GetComponent<engine::ui::Graphic>();
  if (!g) return;
  engine::DOFade(g->AlphaProperty(), fadeValue, duration)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetDelay(startDelay)
      .SetUpdate(true);
}

void MoveToDestinationTween::Start() {
  engine::DOMove(transform(), endValue, duration, true)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Restart)
      .SetUpdate(true);
}

void MovingLeftRigtTween::Start() {
  // The end value is relative to the parent, so the swing follows a parent that moves.
  engine::DOLocalMove(transform(), endValue, duration, true)
      .SetEase(engine::Ease::Flash)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetUpdate(true);
}

void PulseTween::Start() {
  engine::DOScale(transform(), scale, duration)
      .SetEase(engine::Ease::InCirc)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetUpdate(true);
}
