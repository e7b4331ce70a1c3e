#pragma once
// A number label that counts to its new value: the coin balances (level HUD, shop), the prize
// skin's percentage. The count runs on real time, so it moves while the game stands still.
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace UI::HUD {

class TextAmountAnimated : public engine::Component {
 public:
  static constexpr float kStartDelay = 0.1f;  // real seconds before a count starts

  engine::Handle<engine::ui::Text> text;  // the label on the same object unless set
  float maxAnimationDuration = 1;         // real seconds of a count
  // One placeholder ("{0}%"); empty: the plain number.
  std::string format;

  void Awake() override;
  void SetStringFormat(std::string newFormat) { format = std::move(newFormat); }
  // Shows `amount` at once, ending a count under way.
  void SetTextValue(std::int64_t amount);
  // Counts from the number shown to `newAmount`; a count under way stops where it stands.
  void UpdateCurrencyText(std::int64_t newAmount);

  std::int64_t shown() const { return _currentAmount; }
  // Where the last count goes (the number shown when none runs).
  std::int64_t target() const { return _target; }
  bool counting() const { return _tweener.IsActive(); }

 private:
  void Show();
  engine::Tween _tweener;
  std::int64_t _currentAmount = 0;
  std::int64_t _target = 0;
};

}  // namespace UI::HUD
