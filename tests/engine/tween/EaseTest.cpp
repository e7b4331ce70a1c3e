/*
 * Checks the easing curves as plain functions of time, with no engine running. One pass takes the
 * listed curves through shared rules: they start at 0, end at 1, hold outside that range and
 * survive a round trip through their name. Separate tests then pin single points on chosen curves
 * and the optional parameter of the back and flash curves.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

using engine::Ease;
using engine::EaseFromName;
using engine::EaseName;
using engine::Evaluate;

namespace {

// The shared rules are checked only for curves listed here, so a new curve needs an entry to be
// covered.
constexpr Ease kAll[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,  Ease::InQuad,
    Ease::OutQuad,     Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,   Ease::InOutCubic,
    Ease::InQuart,     Ease::OutQuart,  Ease::InOutQuart, Ease::InQuint,    Ease::OutQuint,
    Ease::InOutQuint,  Ease::InExpo,    Ease::OutExpo,    Ease::InOutExpo,  Ease::InCirc,
    Ease::OutCirc,     Ease::InOutCirc, Ease::InElastic,  Ease::OutElastic, Ease::InOutElastic,
    Ease::InBack,      Ease::OutBack,   Ease::InOutBack,  Ease::InBounce,   Ease::OutBounce,
    Ease::InOutBounce, Ease::Flash,     Ease::InFlash,    Ease::OutFlash,   Ease::InOutFlash,
};

TEST(EaseTest, EveryCurveRunsFromZeroToOneAndIsNamed) {
  for (Ease e : kAll) {
    const std::string name(EaseName(e));
    SCOPED_TRACE(name);
    EXPECT_NEAR(Evaluate(e, 0), 0, 1e-5);
    EXPECT_NEAR(Evaluate(e, 1), 1, 1e-5);
    // ASSERT rather than EXPECT, because the next line dereferences the optional and an empty one
    // must end the test first.
    ASSERT_TRUE(EaseFromName(name).has_value());
    EXPECT_EQ(*EaseFromName(name), e);
    // Out of range time is held at the ends.
    EXPECT_NEAR(Evaluate(e, -1), 0, 1e-5);
    EXPECT_NEAR(Evaluate(e, 2), 1, 1e-5);
  }
}

TEST(EaseTest, UnknownNamesAreRejected) {
  EXPECT_FALSE(EaseFromName("outback").has_value());  // names are exact
  EXPECT_FALSE(EaseFromName("").has_value());
  EXPECT_FALSE(EaseFromName("Wobble").has_value());
}

struct Point {
  Ease ease;
  float t;
  float expected;
};

class EaseValueTest : public ::testing::TestWithParam<Point> {};

TEST_P(EaseValueTest, MatchesTheCurve) {
  // The curve name and time are printed on failure, since the parameter struct itself has no
  // readable form.
  const Point p = GetParam();
  EXPECT_NEAR(Evaluate(p.ease, p.t), p.expected, 1e-4) << EaseName(p.ease) << " at " << p.t;
}

// Expected values follow from the formulas: OutQuart at 0.5 is 1 - 0.5^4 = 0.9375, InOutCubic at
// 0.75 is 1 - 4 * 0.25^3 = 0.9375, and InOutSine at 0.25 is (1 - cos 45) / 2, about 0.1464.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseValueTest,
    ::testing::Values(Point{Ease::Linear, 0.3f, 0.3f}, Point{Ease::InQuad, 0.5f, 0.25f},
                      Point{Ease::OutQuad, 0.5f, 0.75f}, Point{Ease::OutCubic, 0.5f, 0.875f},
                      Point{Ease::OutQuart, 0.5f, 0.9375f}, Point{Ease::InOutSine, 0.5f, 0.5f},
                      Point{Ease::InOutSine, 0.25f, 0.1464466f},
                      Point{Ease::InCirc, 0.5f, 0.1339746f},  // 1 - sqrt(0.75)
                      Point{Ease::InOutQuad, 0.25f, 0.125f},
                      Point{Ease::InOutCubic, 0.75f, 0.9375f},
                      Point{Ease::OutBounce, 0.5f, 0.765625f},
                      // Three strokes: up, down, up.
                      Point{Ease::Flash, 1.0f / 3, 1}, Point{Ease::Flash, 0.5f, 0.5f},
                      Point{Ease::Flash, 2.0f / 3, 0}));

TEST(EaseTest, BackOvershootsAndItsParameterSetsHowFar) {
  float peak = 0;
  // The peak lies between the ends, so the curve is sampled at 101 points instead of at one
  // guessed time.
  for (int i = 0; i <= 100; ++i) peak = std::max(peak, Evaluate(Ease::OutBack, i / 100.0f));
  EXPECT_GT(peak, 1.05f);
  EXPECT_LT(peak, 1.2f);
  // No overshoot: a plain cubic-like curve that never passes 1.
  for (int i = 0; i <= 100; ++i) EXPECT_LE(Evaluate(Ease::OutBack, i / 100.0f, 0.0f), 1.0f + 1e-6f);
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0);  // pulls back before it goes
}

TEST(EaseTest, FlashPassesFollowItsParameter) {
  // Five strokes: at 1/5 the first peak, at 2/5 back at the bottom.
  EXPECT_NEAR(Evaluate(Ease::Flash, 0.2f, 5), 1, 1e-5);
  // With five strokes each lasts 0.2, so odd multiples of 0.2 are peaks and even ones are the
  // bottom.
  EXPECT_NEAR(Evaluate(Ease::Flash, 0.4f, 5), 0, 1e-5);
  // Four strokes taken literally would finish on a downward one, at 0, and break the rule that
  // curves end at 1.
  EXPECT_NEAR(Evaluate(Ease::Flash, 1, 4), 1, 1e-5);  // even counts are made odd to end at 1
}

}  // namespace
