/*
 * Drives a bar's fill: every change, immediate or animated, goes through SetFill, which stores the
 * value, updates the image when there is one and then calls onFill.
 */
#include "game/core/ProgressBar.h"

#include <algorithm>

namespace UI::Common {

void ProgressBar::SetFill(float value) {
  _fill = value;
  if (auto* image = progressLine.Get()) {
    image->type = engine::ui::ImageType::Filled;
    image->SetFillAmount(value);
  }
  if (onFill) onFill(value);
}

void ProgressBar::SetProgressSmooth(float progress, float duration) {
  // A newer target replaces the running one; two routines would fight over the fill.
  if (_smoothRoutine) StopCoroutine(_smoothRoutine);
  _passedTime = 0;
  _smoothRoutine = StartCoroutine(SmoothRoutine(_fill, progress, duration));
}

engine::Routine ProgressBar::SmoothRoutine(float from, float to, float duration) {
  while (_passedTime < duration) {
    _passedTime += engine().time().deltaTime();
    // The clamp keeps the last step from overshooting: 1.1 s passed of 1.0 s gives t = 1.
    const float t = duration > 0 ? std::clamp(_passedTime / duration, 0.0f, 1.0f) : 1.0f;
    SetFill(from + t * (to - from));
    co_await engine::NextFrame();
  }
  // With no positive duration the loop never runs, so the target is set here.
  if (duration <= 0) SetFill(to);
}

}  // namespace UI::Common
