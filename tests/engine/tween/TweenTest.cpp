/*
 * Runs single tweens on a test engine and checks the values they write, when their callbacks fire
 * and what ends them. A tween is started through a shortcut, shaped by chained setters and then
 * advanced by whole frames, while the returned handle or a target key can pause, complete or kill
 * it. Tests compare the target at known fractions of the duration and count callbacks, often
 * running on past the end to catch a late or repeated one. Further groups cover punches, rotations
 * that exceed a full turn and values owned by a component.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/tween/TweenShortcuts.h"
#include "support/LogGuard.h"
#include "support/TestEngine.h"

using engine::Ease;
using engine::LoopType;
using testing_support::TestEngine;

namespace {

// Frames of 1/8 s keep the arithmetic exact.
constexpr double kTweenFrame = 0.125;

class TweenTest : public ::testing::Test {
 protected:
  // The runner belongs to the engine, so the engine member has to be declared, and thus built,
  // first.
  TweenTest() : runner(engine::TweenRunner::Of(*e)) {}
  engine::Transform& Make(const std::string& name, glm::vec3 at = glm::vec3(0)) {
    auto& o = e->CreateObject(name);
    o.transform().SetPosition(at);
    return o.transform();
  }
  // Rounds to whole frames, so only multiples of 1/8 s are hit exactly.
  void Seconds(double s) { e.Frames(static_cast<int>(std::lround(s / kTweenFrame)), kTweenFrame); }

  TestEngine e{"tween"};
  engine::TweenRunner& runner;
};

TEST_F(TweenTest, MoveFollowsTheEaseAndCompletesOnceAtTheEnd) {
  auto& t = Make("a");
  int completions = 0;
  auto tween =
      engine::DOMove(t, {8, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  Seconds(0.5);
  EXPECT_FLOAT_EQ(t.position().x, 4);
  EXPECT_TRUE(tween.IsActive());
  Seconds(0.5);
  EXPECT_FLOAT_EQ(t.position().x, 8);
  EXPECT_EQ(completions, 1);
  // The handle outlives the tween and can still be asked for its state.
  EXPECT_FALSE(tween.IsActive());
  Seconds(1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  auto& t = Make("a");
  engine::DOMove(t, {4, 0, 0}, 1);
  Seconds(0.5);
  // OutQuad(0.5) is 1 - 0.5 * 0.5 = 0.75. Any midway check elsewhere that expects a linear value
  // has to set the ease itself.
  EXPECT_FLOAT_EQ(t.position().x, 3);  // 4 * OutQuad(0.5)
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  auto& t = Make("a");
  engine::DOMoveX(t, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  Seconds(0.25);
  EXPECT_FLOAT_EQ(t.position().x, 0);  // waiting
  t.SetPosition({6, 0, 0});            // moved by something else during the delay
  // The first quarter second uses up the rest of the delay, which leaves half the duration for
  // moving.
  Seconds(0.25 + 0.5);
  EXPECT_FLOAT_EQ(t.position().x, 8);  // halfway from 6 to 10
}

TEST_F(TweenTest, ScaledTweensStallWithTheTimeScaleAndUnscaledOnesGoOn) {
  auto& a = Make("a");
  auto& b = Make("b");
  engine::DOMoveX(a, 1, 1).SetEase(Ease::Linear);
  engine::DOMoveX(b, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
  e->time().SetTimeScale(0);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(a.position().x, 0);
  EXPECT_FLOAT_EQ(b.position().x, 0.5f);
  e->time().SetTimeScale(0.5f);
  Seconds(0.5);
  // At half speed, 0.5 s of real time adds 0.25 s, and the time spent at scale zero added nothing;
  // b has had its full second by now.
  EXPECT_FLOAT_EQ(a.position().x, 0.25f);
  EXPECT_FLOAT_EQ(b.position().x, 1);
}

struct LoopCase {
  LoopType type;
  int loops;
  double seconds;
  float expectedX;
  bool expectActive;
};

// The fixture is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class LoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

// The move goes from 0 to 4 in 1 s per loop, so the expected x can be read from the whole loops
// done and the fraction left over.
TEST_P(LoopTest, LoopsRepeatAsTheirTypeSays) {
  const LoopCase c = GetParam();
  auto& t = Make("a");
  auto tween = engine::DOMoveX(t, 4, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
  Seconds(c.seconds);
  EXPECT_FLOAT_EQ(t.position().x, c.expectedX);
  EXPECT_EQ(tween.IsActive(), c.expectActive);
}

// At 1.25 s a quarter of the second loop is done: Restart gives 1, Yoyo 4 - 1 = 3, Incremental 4 +
// 1 = 5. After 101 loops an endless Yoyo is on a backward pass, again at 3, and Incremental at
// 10.5 has 10 * 4 + 2 = 42.
INSTANTIATE_TEST_SUITE_P(
    Types, LoopTest,
    ::testing::Values(LoopCase{LoopType::Restart, 3, 1.25, 1, true},
                      LoopCase{LoopType::Restart, 3, 3.5, 4, false},
                      LoopCase{LoopType::Yoyo, 3, 1.25, 3, true},
                      LoopCase{LoopType::Yoyo, 2, 2.5, 0, false},  // an even count ends home
                      LoopCase{LoopType::Incremental, 3, 1.25, 5, true},
                      LoopCase{LoopType::Incremental, 3, 3.5, 12, false},
                      LoopCase{LoopType::Yoyo, -1, 101.25, 3, true},  // endless
                      LoopCase{LoopType::Incremental, -1, 10.5, 42, true}));

TEST_F(TweenTest, StepCompleteFiresEveryLoopAndCompleteOnce) {
  auto& t = Make("a");
  int steps = 0, completions = 0;
  engine::DOMoveX(t, 1, 0.5f)
      .SetLoops(4, LoopType::Yoyo)
      .OnStepComplete([&] { ++steps; })
      .OnComplete([&] { ++completions; });
  // Two loops of 0.5 s are finished and the third is halfway, so no further step may be counted
  // yet.
  Seconds(1.25);
  EXPECT_EQ(steps, 2);
  // Runs far past the fourth loop; the last step counts as a step and also triggers the single
  // completion.
  Seconds(5);
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, SnappingKeepsWholeUnitsOnEveryFrame) {
  auto& t = Make("a");
  // The final argument turns snapping on, and the curved ease gives fractional values in between
  // that have to be rounded.
  engine::DOLocalMove(t, {10, -7, 3}, 1, true).SetEase(Ease::InOutSine);
  for (int i = 0; i < 8; ++i) {
    e.Frames(1, kTweenFrame);
    const glm::vec3 p = t.localPosition();
    EXPECT_EQ(p, glm::round(p)) << "frame " << i;
  }
  EXPECT_EQ(t.localPosition(), glm::vec3(10, -7, 3));
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenQuietly) {
  auto& t = Make("a");
  int calls = 0;
  // The update callback writes to the target, so running it after the destruction would use a dead
  // object. The other two only count, to show that even OnKill stays silent here.
  auto tween =
      engine::DOMoveX(t, 1, 1).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; }).OnUpdate([&] {
        t.SetPosition(t.position());
      });
  Seconds(0.25);
  e->Destroy(&t.gameObject());
  Seconds(2);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(runner.ActiveCount(), 0u);
  tween.Complete();  // calls on an ended tween do nothing
  tween.Kill();
  EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, DestroyedLinkEndsTheTweenBeforeItsCallbackRuns) {
  auto& owner = e->CreateObject("owner");
  int calls = 0;
  // A delayed call has no object of its own to follow, so the link is what ties its life to the
  // owner.
  engine::DelayedCall(0.5f, [&] { ++calls; }).SetLink(owner);
  // Destroyed at once and before any frame, so the call is still waiting when its owner
  // disappears.
  e->DestroyImmediate(&owner);
  Seconds(1);
  EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, KillByTargetStopsEveryTweenBoundToIt) {
  // Two tweens bound to one controller, as an obstacle's squash and its rebound.
  struct Controller {
  } controller;
  auto& t = Make("a");
  auto& other = Make("b");
  int completions = 0;
  // SetTarget binds the tween to the controller's address, which serves only as a key; the object
  // that is scaled stays the same.
  engine::DOScale(t, 0.8f, 0.1f).SetTarget(&controller).OnComplete([&] { ++completions; });
  engine::DOMoveY(t, 3, 1).SetTarget(&controller);
  engine::DOMoveX(other, 1, 0.5f).SetEase(Ease::Linear);
  // The return value is the number of tweens ended. The third one was never given this key and is
  // left out.
  EXPECT_EQ(engine::KillTweens(&controller), 2);
  Seconds(1);
  EXPECT_EQ(completions, 0);
  // No frame ran before the kill, so scale and position still have their starting values.
  EXPECT_EQ(t.localScale(), glm::vec3(1));
  EXPECT_FLOAT_EQ(t.position().y, 0);
  EXPECT_FLOAT_EQ(other.position().x, 1);  // untouched
}

TEST_F(TweenTest, DOKillEndsOnlyTheTransformsOwnTweens) {
  auto& a = Make("a");
  auto& b = Make("b");
  engine::DOMoveX(a, 1, 1).SetEase(Ease::Linear);
  engine::DOScale(a, 2, 1).SetEase(Ease::Linear);
  engine::DOMoveX(b, 1, 1).SetEase(Ease::Linear);
  Seconds(0.5);
  // Without SetTarget a tween is bound to the transform it drives, so the move and the scale of a
  // both match and that of b does not.
  EXPECT_EQ(engine::DOKill(a), 2);
  Seconds(1);
  EXPECT_FLOAT_EQ(a.position().x, 0.5f);
  // The scale stays halfway between 1 and 2, as a kill does not restore the start.
  EXPECT_FLOAT_EQ(a.localScale().x, 1.5f);
  EXPECT_FLOAT_EQ(b.position().x, 1);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndRunsTheCompletion) {
  auto& t = Make("a");
  int completions = 0;
  auto tween =
      engine::DOMoveX(t, 5, 2).SetLoops(3, LoopType::Incremental).SetDelay(1).OnComplete([&] {
        ++completions;
      });
  // Called during the delay, before anything has moved. It skips the wait and all loops, and the
  // offsets add up to 3 * 5 = 15.
  tween.Complete();
  EXPECT_FLOAT_EQ(t.position().x, 15);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tween.IsActive());
  // Time passing the old delay must not start the tween again.
  Seconds(1);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EndlessTweensCannotBeCompleted) {
  auto& t = Make("a");
  int completions = 0;
  auto tween =
      engine::DOMoveX(t, 5, 1).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
  // An endless loop has no final value to jump to, so the call is ignored and the tween goes on.
  tween.Complete();
  EXPECT_TRUE(tween.IsActive());
  EXPECT_EQ(completions, 0);
  tween.Kill(true);  // kill still works
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, KillWithCompleteRunsTheCompletionThenTheKill) {
  auto& t = Make("a");
  std::vector<std::string> order;
  auto tween =
      engine::DOMoveX(t, 5, 1).OnComplete([&] { order.push_back("complete"); }).OnKill([&] {
        order.push_back("kill");
      });
  Seconds(0.25);
  // The true argument first moves the target to its end value; completion runs before kill, so
  // code in OnKill can count on the finished state.
  tween.Kill(true);
  EXPECT_FLOAT_EQ(t.position().x, 5);
  EXPECT_EQ(order, (std::vector<std::string>{"complete", "kill"}));
}

TEST_F(TweenTest, CompletionMayStartTheNextTweenAndKillItsOwnTarget) {
  // A squash that rebounds from its completion, with the kill-and-restart of a second touch.
  auto& t = Make("a");
  struct Controller {
  } c;
  auto squash = [&] {
    // Squash and rebound share one key, so this ends whichever of them is running. Otherwise the
    // old rebound would keep writing the scale against the new squash.
    engine::KillTweens(&c);
    // The rebound is created inside a callback, so the runner has to accept new tweens while it is
    // updating.
    engine::DOScale(t, 0.5f, 0.25f).SetTarget(&c).OnComplete([&] {
      engine::DOScale(t, 1, 0.5f).SetTarget(&c).SetEase(Ease::OutBack);
    });
  };
  squash();
  Seconds(0.25);
  EXPECT_FLOAT_EQ(t.localScale().x, 0.5f);
  Seconds(0.25);
  EXPECT_GT(t.localScale().x, 0.5f);
  squash();  // a second touch while rebounding
  // The second round needs 0.25 + 0.5 = 0.75 s, so one second covers it and both tweens are gone
  // afterwards.
  Seconds(1);
  EXPECT_FLOAT_EQ(t.localScale().x, 1);
  EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(TweenTest, PausedTweensHoldTheirPlace) {
  auto& t = Make("a");
  auto tween = engine::DOMoveX(t, 1, 1).SetEase(Ease::Linear);
  Seconds(0.25);
  tween.Pause();
  Seconds(1);
  EXPECT_FLOAT_EQ(t.position().x, 0.25f);
  tween.Play();
  // The paused second does not count: a quarter before and a quarter after make half the way.
  Seconds(0.25);
  EXPECT_FLOAT_EQ(t.position().x, 0.5f);
}

TEST_F(TweenTest, DelayedCallsRunOnRealTimeUnlessAskedOtherwise) {
  int real = 0, game = 0;
  engine::DelayedCall(0.5f, [&] { ++real; });
  engine::DelayedCall(
      0.5f, [&] { ++game; }, false);
  e->time().SetTimeScale(0);
  // Three frames stop short of the 0.5 s delay, and two more then carry the real-time call past it
  // while the scaled one waits.
  Seconds(0.375);
  EXPECT_EQ(real, 0);
  Seconds(0.25);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(game, 0);
  e->time().SetTimeScale(1);
  // The scaled call starts counting only now and needs the full half second.
  Seconds(0.5);
  EXPECT_EQ(game, 1);
  EXPECT_EQ(real, 1);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndOthersStillRun) {
  testing_support::ExpectLogError("boom");
  // The capture has to exist before the frames run, because the message is logged during the
  // update.
  engine::LogCapture log;
  int later = 0;
  engine::DelayedCall(0.125f, [] { throw std::runtime_error("boom"); });
  // Due on the same frame as the throwing call, so an exception that broke off the update could
  // cost this one its run.
  engine::DelayedCall(0.125f, [&] { ++later; });
  Seconds(0.25);
  EXPECT_TRUE(log.Contains("boom", engine::LogLevel::Error));
  EXPECT_EQ(later, 1);
}

TEST_F(TweenTest, FloatTweenHandsEveryValueToItsSetter) {
  std::vector<float> seen;
  engine::TweenFloat(10, 20, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
  Seconds(1);
  // The setter is first called after one frame, so the start value 10 is not handed over. It gets
  // the end value once and nothing in the remaining four frames.
  EXPECT_EQ(seen, (std::vector<float>{12.5f, 15, 17.5f, 20}));
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
  auto& t = Make("a", {2, 0, 0});
  engine::DOMoveX(t, 3, 0.5f).SetRelative();
  Seconds(1);
  // The end is taken as start plus offset, 2 + 3, instead of as the position 3.
  EXPECT_FLOAT_EQ(t.position().x, 5);
}

// ---- punches and rotations -----------------------------------------------------------------

TEST_F(TweenTest, PunchShakesAwayAndEndsWhereItBegan) {
  auto& t = Make("a");
  t.SetLocalScale(glm::vec3(2));
  engine::DOPunchScale(t, glm::vec3(0.5f), 1, 10, 1);
  float high = 2, low = 2;
  // 128 frames of 1/128 s add up to exactly one second and are fine enough to catch the swings
  // that frames of 1/8 s could step over.
  for (int i = 0; i < 128; ++i) {
    e.Frames(1, 1.0 / 128);
    high = std::max(high, t.localScale().x);
    low = std::min(low, t.localScale().x);
  }
  EXPECT_GT(high, 2.2f);
  EXPECT_LT(low, 1.9f);  // elasticity 1 swings back past the start
  EXPECT_LE(high, 2.5f + 1e-4f);
  // Exact equality is wanted, since any remainder would build up over repeated punches.
  EXPECT_EQ(t.localScale(), glm::vec3(2));
}

TEST_F(TweenTest, PunchWithoutElasticityNeverSwingsBack) {
  for (int i = 0; i <= 50; ++i) {
    // The offset function is called directly, with the second argument running from 0 to 1 and
    // elasticity 0 as the last.
    const glm::vec3 off = engine::PunchOffset({0, 20, 0}, i / 50.0f, 0.2f, 100, 0);
    EXPECT_GE(off.y, 0) << i;
  }
  // Even with full elasticity the offset has to fade out by the end.
  EXPECT_NEAR(engine::PunchOffset({0, 20, 0}, 1, 0.2f, 100, 1).y, 0, 1e-4);
}

TEST_F(TweenTest, LocalAxisAddSpinsOnAndOnIncrementally) {
  auto& t = Make("a");
  engine::DOLocalRotate(t, {0, 360, 0}, 1, engine::RotateMode::LocalAxisAdd)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
  // 2.25 turns are 810 degrees, which leaves 90 about y and turns the forward axis from +z to +x.
  Seconds(2.25);  // two and a quarter turns
  const glm::vec3 fwd = t.rotation() * glm::vec3(0, 0, 1);
  EXPECT_NEAR(fwd.x, 1, 1e-4);
  EXPECT_NEAR(fwd.z, 0, 1e-4);
}

TEST_F(TweenTest, EndlessSpinKeepsItsPrecisionAfterManyTurns) {
  auto& t = Make("a");
  engine::DOLocalRotate(t, {0, 360, 0}, 0.5f, engine::RotateMode::LocalAxisAdd)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
  // 400001 frames are 50000.125 s, or 100000.25 turns of half a second. As one float angle that
  // would be about 36 million degrees, where neighbouring values lie 4 degrees apart, so the whole
  // turns must not swallow the fraction.
  e.Frames(400001, kTweenFrame);  // a hundred thousand and a quarter turns
  const glm::vec3 fwd = t.rotation() * glm::vec3(0, 0, 1);
  EXPECT_NEAR(fwd.x, 1, 1e-5);
  // Near 90 degrees x hardly reacts to a small angle error while z shows it directly, so this is
  // the telling check.
  EXPECT_NEAR(fwd.z, 0, 1e-3);
}

TEST_F(TweenTest, FastRotationTakesTheShortWay) {
  auto& t = Make("a");
  t.SetEulerAngles({0, 350, 0});
  // The ends are 20 degrees apart through 0 and 340 the other way.
  engine::DORotate(t, {0, 10, 0}, 1).SetEase(Ease::Linear);
  Seconds(0.5);
  // Through 0 (facing +z), not back the long way through 180 (facing -z).
  EXPECT_NEAR((t.rotation() * glm::vec3(0, 0, 1)).z, 1, 1e-5);
  Seconds(0.5);
  EXPECT_NEAR(t.eulerAngles().y, 10, 1e-3);
}

TEST_F(TweenTest, FastBeyond360TurnsAsFarAsAsked) {
  auto& t = Make("a");
  // Taken the short way, 720 degrees would be no turn at all, so this mode has to keep the full
  // angle.
  engine::DOLocalRotate(t, {0, 720, 0}, 1, engine::RotateMode::FastBeyond360).SetEase(Ease::Linear);
  Seconds(0.375);  // 270 degrees
  const glm::vec3 fwd = t.rotation() * glm::vec3(0, 0, 1);
  // A turn of 270 degrees about y brings +z round to -x.
  EXPECT_NEAR(fwd.x, -1, 1e-4);
}

// ---- owned values ---------------------------------------------------------------------------

struct Widget : engine::Component {
  float alpha = 1;
  float fill = 0;
  engine::Color color = engine::Color::White();
  // The property names its owner first, then a getter and a setter. Both lambdas hold this, so
  // they are valid only while the component lives; the owner lets a tween end along with it.
  engine::Property<float> Alpha() {
    return {this, [this] { return alpha; }, [this](const float& v) { alpha = v; }};
  }
  engine::Property<float> Fill() {
    return {this, [this] { return fill; }, [this](const float& v) { fill = v; }};
  }
  engine::Property<engine::Color> Tint() {
    return {this, [this] { return color; }, [this](const engine::Color& v) { color = v; }};
  }
};

TEST_F(TweenTest, FadeColourAndFillReachTheirEnds) {
  auto& w = e->CreateObject("w").AddComponent<Widget>();
  engine::DOFade(w.Alpha(), 0, 0.5f).SetEase(Ease::Linear);
  // The default ease is kept here because only the end value is checked.
  engine::DOFillAmount(w.Fill(), 3, 0.5f);  // fill is clamped to 1
  engine::DOColor(w.Tint(), engine::Color::Clear(), 0.5f).SetEase(Ease::Linear);
  Seconds(0.25);
  EXPECT_FLOAT_EQ(w.alpha, 0.5f);
  EXPECT_FLOAT_EQ(w.color.g, 0.5f);
  Seconds(0.25);
  EXPECT_FLOAT_EQ(w.alpha, 0);
  EXPECT_FLOAT_EQ(w.fill, 1);
  EXPECT_EQ(w.color, engine::Color::Clear());
}

TEST_F(TweenTest, ColourFadeMovesAlphaOnly) {
  auto& w = e->CreateObject("w").AddComponent<Widget>();
  w.color = {1, 0.5f, 0.25f, 1};
  engine::DOFade(w.Tint(), 0, 0.5f);
  Seconds(0.5);
  // Red, green and blue are exact, so the fade must write them back unchanged and touch only
  // alpha.
  EXPECT_EQ(w.color, (engine::Color{1, 0.5f, 0.25f, 0}));
}

TEST_F(TweenTest, ValueTweenEndsWithItsOwnerAndKillsByOwner) {
  auto& w = e->CreateObject("w").AddComponent<Widget>();
  int completions = 0;
  engine::DOFade(w.Alpha(), 0, 1).OnComplete([&] { ++completions; });
  Seconds(0.25);
  // No target was set; the owner named in the property is the key.
  EXPECT_EQ(engine::KillTweens(&w), 1);
  auto& w2 = e->CreateObject("w2").AddComponent<Widget>();
  engine::DOFade(w2.Alpha(), 0, 1).OnComplete([&] { ++completions; });
  Seconds(0.25);
  // Destroying the object takes the component with it, so the tween must end before its setter is
  // called again.
  e->Destroy(&w2.gameObject());
  Seconds(1);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(runner.ActiveCount(), 0u);
}

}  // namespace
