/*
 * Shows a whole number in a text label, either at once or by counting to it with a tween. Both
 * setters first kill the running tween, so a single writer at a time changes _currentAmount, and
 * Show turns that number into text.
 */
#include "game/core/TextAmountAnimated.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/tween/TweenShortcuts.h"

namespace UI::HUD {

void TextAmountAnimated::Awake() {
  if (!text) text = GetComponent<engine::ui::Text>();
}

void TextAmountAnimated::Show() {
  auto* label = text.Get();
  if (!label) return;
  if (format.empty()) {
    label->SetText(std::to_string(_currentAmount));
    return;
  }
  try {
    // With "{0}%" and 75 the label reads "75%"; a malformed format falls back to the plain number.
    label->SetText(fmt::format(fmt::runtime(format), _currentAmount));
  } catch (const fmt::format_error&) {
    label->SetText(std::to_string(_currentAmount));
  }
}

void TextAmountAnimated::SetTextValue(std::int64_t amount) {
  _tweener.Kill();
  _currentAmount = _target = amount;
  Show();
}

void TextAmountAnimated::UpdateCurrencyText(std::int64_t newAmount) {
  _tweener.Kill();
  _target = newAmount;
  // A float carries the count; the last step lands on the exact number (a float cannot hold
  // every balance near the int32 ends).
  _tweener = engine::TweenTo([this] { return static_cast<float>(_currentAmount); },
                             [this](const float& v) {
                               // Truncation goes toward zero, so 2.9 shows as 2 and -2.9 as -2.
                               _currentAmount = static_cast<std::int64_t>(std::trunc(v));
                             },
                             static_cast<float>(newAmount), maxAnimationDuration, this)
                 .SetDelay(kStartDelay)
                 .SetUpdate(true)
                 .OnUpdate([this] { Show(); })
                 .OnComplete([this, newAmount] {
                   // As a float 16777217 becomes 16777216, so the exact target is put in here.
                   _currentAmount = newAmount;
                   Show();
                 });
}

}  // namespace UI::HUD
