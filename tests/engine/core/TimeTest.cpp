/*
 * Checks how frame time becomes game time and fixed steps. The parameterised test runs a number of
 * frames at a given scale and length and counts the FixedUpdate calls.
 */
#include <gtest/gtest.h>

#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

struct StepCounter : engine::Component {
  int steps = 0;
  float seenDelta = 0;
  void FixedUpdate() override {
    ++steps;
    seenDelta = engine().time().deltaTime();
  }
};

struct Case {
  float scale;
  int frames;
  double dt;
  int expectedSteps;
};

class FixedStepTest : public ::testing::TestWithParam<Case> {};

TEST_P(FixedStepTest, StepsFollowScaledTime) {
  const Case c = GetParam();
  TestEngine e;
  auto& counter = e->CreateObject("c").AddComponent<StepCounter>();
  e->time().SetTimeScale(c.scale);
  e.Frames(c.frames, c.dt);
  EXPECT_EQ(counter.steps, c.expectedSteps);
  // With no steps run, seenDelta is still 0 and there is nothing to compare.
  if (c.expectedSteps > 0) {
    EXPECT_FLOAT_EQ(counter.seenDelta, 0.02f);
  }
}

// Steps are scaled time divided by 0.02 s: 1 s gives 50, half speed 25, and 100 frames of 0.001 s
// give 0.1 s and so 5. The 5 s frame would need 250 but stops at 8.
INSTANTIATE_TEST_SUITE_P(Cases, FixedStepTest,
                         ::testing::Values(Case{1, 60, 1.0 / 60, 50},   // one second at 60 Hz
                                           Case{0, 60, 1.0 / 60, 0},    // paused
                                           Case{0.5, 60, 1.0 / 60, 25},  // slow motion
                                           Case{1, 1, 5.0, 8},  // a long stall: capped catch-up
                                           Case{1, 100, 0.001, 5}));

TEST(TimeTest, ScaledAndRealTime) {
  TestEngine e;
  e->time().SetTimeScale(0.5f);
  e.Frames(60);
  EXPECT_NEAR(e->time().time(), 0.5, 1e-6);
  EXPECT_NEAR(e->time().unscaledTime(), 1.0, 1e-6);
  EXPECT_NEAR(e->time().deltaTime(), 0.5f / 60, 1e-6);
  EXPECT_EQ(e->time().frameCount(), 60u);
}

}  // namespace
