// The counting number label: it waits its start delay, counts on real time over its duration,
// a new count starts where the last one stands, and it always ends on the exact number.
#include <gtest/gtest.h>

#include <limits>

#include "engine/tween/Tween.h"
#include "engine/ui/Factory.h"
#include "game/core/TextAmountAnimated.h"
#include "support/LogGuard.h"
#include "support/TestEngine.h"

namespace {

struct Label {
  testing_support::TestEngine e{"amount"};
  UI::HUD::TextAmountAnimated* amount = nullptr;
  engine::ui::Text* text = nullptr;
  Label() {
    engine::TweenRunner::Of(*e);
    auto& canvas = engine::ui::CreateCanvas(*e, "Canvas");
    text =
        &engine::ui::CreateText(canvas.transform(), "Amount", "", {0.5f, 0.5f}, {0, 0}, {300, 80});
    amount = &text->gameObject().AddComponent<UI::HUD::TextAmountAnimated>();
  }
  void Seconds(double s) { e.Frames(static_cast<int>(s * 60 + 0.5)); }
};

}  // namespace

TEST(TextAmountAnimated, CountsAfterItsDelayOnRealTimeAndEndsOnTheNumber) {
  Label l;
  EXPECT_EQ(l.amount->text.Get(), l.text) << "takes the label on its object";
  l.amount->SetTextValue(100);
  EXPECT_EQ(l.text->text(), "100");
  // The game stands still (an advert): the count still runs.
  l.e->time().SetTimeScale(0);
  l.amount->UpdateCurrencyText(1100);
  l.Seconds(0.08);
  EXPECT_EQ(l.text->text(), "100") << "nothing moves within the start delay";
  l.Seconds(0.5);
  const std::int64_t mid = l.amount->shown();
  EXPECT_GT(mid, 100);
  EXPECT_LT(mid, 1100);
  l.Seconds(0.6);
  EXPECT_EQ(l.text->text(), "1100");
  EXPECT_FALSE(l.amount->counting());
}

TEST(TextAmountAnimated, ANewCountStartsWhereTheLastStandsAndTheFormatApplies) {
  Label l;
  l.amount->SetStringFormat("{0}%");
  l.amount->maxAnimationDuration = 0.5f;
  l.amount->SetTextValue(0);
  EXPECT_EQ(l.text->text(), "0%");
  l.amount->UpdateCurrencyText(100);
  l.Seconds(0.35);
  const std::int64_t at = l.amount->shown();
  ASSERT_GT(at, 0);
  ASSERT_LT(at, 100);
  l.amount->UpdateCurrencyText(40);  // down from where it stands
  l.e.Frames(1);
  EXPECT_EQ(l.amount->shown(), at) << "no jump to the old target or back to 0";
  l.Seconds(0.7);
  EXPECT_EQ(l.text->text(), "40%");
  // A balance near the int32 end, which a float cannot hold, still ends exact.
  const std::int64_t top = std::numeric_limits<std::int32_t>::max();
  l.amount->SetStringFormat("");
  l.amount->UpdateCurrencyText(top);
  l.Seconds(0.7);
  EXPECT_EQ(l.text->text(), std::to_string(top));
}
