/*
 * Builds timelines of tweens, pauses and callbacks, then steps a test engine to chosen moments and
 * compares positions and callback logs. The fixture owns the engine and borrows its tween runner,
 * which keeps playing a sequence even when the test holds no handle to it. Expected values come
 * from placing the elapsed time on the timeline, with linear easing wherever a point midway is
 * checked. Several tests end by asking the runner for its active count, to show that nothing is
 * left behind.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"
#include "support/TestEngine.h"

using engine::Ease;
using engine::LoopType;
using testing_support::TestEngine;

namespace {

// An eighth of a second is exact in binary, so frame times add up without rounding and positions
// can be compared for equality.
constexpr double kSequenceFrame = 0.125;

class SequenceTest : public ::testing::Test {
 protected:
  SequenceTest() : runner(engine::TweenRunner::Of(*e)) {}
  engine::Transform& Make(const std::string& name) { return e->CreateObject(name).transform(); }
  // Times are rounded to whole frames, so pass multiples of 0.125: 0.375 runs three frames, while
  // 0.3 would run two.
  void Seconds(double s) {
    e.Frames(static_cast<int>(std::lround(s / kSequenceFrame)), kSequenceFrame);
  }

  // Must stay declared before the runner: members are initialised in declaration order and the
  // runner is fetched from this engine.
  TestEngine e{"sequence"};
  engine::TweenRunner& runner;
};

TEST_F(SequenceTest, AppendedStepsRunOneAfterAnotherAndReadTheirStartWhenReached) {
  // A flying coin: out, pause, on to the target, hide.
  auto& t = Make("coin");
  std::vector<std::string> log;
  // The timeline is: move from 0 to 0.5, pause to 0.75, move to 1.25, then the callback and the
  // completion.
  engine::CreateSequence()
      .Append(engine::DOLocalMove(t, {4, 0, 0}, 0.5f).SetEase(Ease::Linear))
      .AppendInterval(0.25f)
      .Append(engine::DOMove(t, {4, 8, 0}, 0.5f).SetEase(Ease::Linear))
      .AppendCallback([&] { log.push_back("hide"); })
      .OnComplete([&] { log.push_back("done"); });
  Seconds(0.25);
  EXPECT_EQ(t.position(), glm::vec3(2, 0, 0));
  Seconds(0.375);  // 0.625: in the pause
  EXPECT_EQ(t.position(), glm::vec3(4, 0, 0));
  // Had the second move read its start at creation, it would run from the origin and be at (2, 4,
  // 0) here.
  Seconds(0.375);  // 1.0: halfway up from where the first step left it
  EXPECT_EQ(t.position(), glm::vec3(4, 4, 0));
  EXPECT_TRUE(log.empty());
  Seconds(0.25);
  EXPECT_EQ(t.position(), glm::vec3(4, 8, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"hide", "done"}));
  EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(SequenceTest, InsertAndJoinPlaceTweensOnTheTimeline) {
  auto& a = Make("a");
  auto& b = Make("b");
  auto& c = Make("c");
  std::vector<double> calls;
  // Join starts b together with a at 0, and Insert puts c at 0.5 without moving the others, so the
  // whole lasts 1 s.
  engine::CreateSequence()
      .Append(engine::DOMoveX(a, 1, 1).SetEase(Ease::Linear))
      .Join(engine::DOMoveX(b, 2, 0.5f).SetEase(Ease::Linear))
      .Insert(0.5f, engine::DOMoveX(c, 4, 0.5f).SetEase(Ease::Linear))
      .InsertCallback(0.25f, [&] { calls.push_back(e->time().time()); });
  Seconds(0.25);
  EXPECT_FLOAT_EQ(a.position().x, 0.25f);
  EXPECT_FLOAT_EQ(b.position().x, 1);
  EXPECT_FLOAT_EQ(c.position().x, 0);
  // The callback reads the engine clock, so this also shows that it ran on the very frame that
  // reached 0.25.
  EXPECT_EQ(calls, std::vector<double>{0.25});
  Seconds(0.5);
  EXPECT_FLOAT_EQ(b.position().x, 2);
  // At 0.75 s c is halfway through its own half second.
  EXPECT_FLOAT_EQ(c.position().x, 2);
  Seconds(1);
  EXPECT_FLOAT_EQ(a.position().x, 1);
  EXPECT_FLOAT_EQ(c.position().x, 4);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SequenceTest, ChildDelayShiftsItOnTheTimeline) {
  auto& a = Make("a");
  auto seq = engine::CreateSequence().Append(
      engine::DOMoveX(a, 1, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f));
  // The delay counts towards the length: 0.5 waiting plus 0.5 moving.
  EXPECT_FLOAT_EQ(seq.Duration(), 1);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(a.position().x, 0);
  Seconds(0.25);
  EXPECT_FLOAT_EQ(a.position().x, 0.5f);
}

TEST_F(SequenceTest, RestartLoopsReplayFromTheStartWithTheirCallbacks) {
  auto& t = Make("a");
  int ticks = 0, steps = 0;
  // The first callback sits at time zero of the timeline, so it is passed once at the start of
  // each loop and not only at the start of the sequence.
  engine::CreateSequence()
      .AppendCallback([&] { ++ticks; })
      .Append(engine::DOMoveX(t, 4, 1).SetEase(Ease::Linear))
      .SetLoops(3)
      .OnStepComplete([&] { ++steps; });
  Seconds(0.5);
  EXPECT_EQ(ticks, 1);
  Seconds(1);  // 1.5 s: halfway through the second loop
  EXPECT_FLOAT_EQ(t.position().x, 2);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(steps, 1);
  // 3.5 s in total, beyond the three loops, so a fourth tick or step would show up.
  Seconds(2);
  EXPECT_FLOAT_EQ(t.position().x, 4);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(steps, 3);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
  auto& t = Make("a");
  engine::CreateSequence()
      .Append(engine::DOMoveX(t, 2, 0.5f).SetEase(Ease::Linear))
      .Append(engine::DOMoveY(t, 2, 0.5f).SetEase(Ease::Linear))
      .SetLoops(-1, LoopType::Yoyo);
  // The first pass ends at 1.0, so 1.25 is timeline position 0.75 on the way back, where y is
  // halfway between 2 and 0.
  Seconds(1.25);  // backwards, a quarter in: the second step half undone
  EXPECT_FLOAT_EQ(t.position().x, 2);
  EXPECT_FLOAT_EQ(t.position().y, 1);
  // Timeline position 0.25: y is fully undone before x starts to return, the reverse of the
  // forward order.
  Seconds(0.5);  // 1.75: the first step half undone
  EXPECT_FLOAT_EQ(t.position().x, 1);
  EXPECT_FLOAT_EQ(t.position().y, 0);
  Seconds(0.5);  // 2.25: forwards again
  EXPECT_FLOAT_EQ(t.position().x, 1);
}

TEST_F(SequenceTest, LargeStepStillShowsEveryStepsEndAndEveryCallback) {
  auto& t = Make("a");
  int hits = 0;
  engine::CreateSequence()
      .Append(engine::DOMoveX(t, 3, 0.1f))
      .AppendCallback([&] { ++hits; })
      .Append(engine::DOMoveY(t, 5, 0.1f))
      .AppendCallback([&] { ++hits; });
  // One frame of 0.3 s jumps over the whole 0.2 s timeline. Each step must still land on its end
  // value and each callback must run once.
  e.Frames(1, 0.3);
  EXPECT_EQ(t.position(), glm::vec3(3, 5, 0));
  EXPECT_EQ(hits, 2);
}

TEST_F(SequenceTest, KilledSequenceStopsItsChildren) {
  auto& t = Make("a");
  int completions = 0;
  auto child = engine::DOMoveX(t, 4, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  // The sequence takes over a tween that the test still holds a handle to, so both handles can be
  // tried against it.
  auto seq = engine::CreateSequence().Append(child);
  child.Kill();  // a tween inside a sequence answers to the sequence only
  Seconds(0.5);
  EXPECT_FLOAT_EQ(t.position().x, 2);
  seq.Kill();
  Seconds(1);
  // Killing leaves the value where it was, neither finishing the move nor putting it back.
  EXPECT_FLOAT_EQ(t.position().x, 2);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(SequenceTest, CompleteRunsTheRestAtOnce) {
  auto& t = Make("a");
  std::vector<std::string> log;
  auto seq = engine::CreateSequence()
                 .Append(engine::DOMoveX(t, 4, 1))
                 .AppendCallback([&] { log.push_back("cb"); })
                 .Append(engine::DOMoveY(t, 4, 1))
                 .OnComplete([&] { log.push_back("done"); });
  Seconds(0.25);
  // Only a quarter of the first move has run. The second has not started, yet it too must reach
  // its end, and the callback between them runs before the completion.
  seq.Complete();
  EXPECT_EQ(t.position(), glm::vec3(4, 4, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"cb", "done"}));
}

TEST_F(SequenceTest, DestroyedChildTargetEndsTheSequenceQuietly) {
  auto& t = Make("coin");
  int calls = 0;
  engine::CreateSequence()
      .Append(engine::DOLocalMoveY(t, 4, 0.5f))
      .AppendCallback([&] {
        ++calls;
        t.gameObject().SetActive(false);  // would touch the destroyed coin
      })
      .OnComplete([&] { ++calls; });
  Seconds(0.25);
  // After this the reference t must not be used, and the pending callback holds that same
  // reference. The sequence therefore has to end without running it.
  e->Destroy(&t.gameObject());
  Seconds(1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(SequenceTest, UnscaledSequenceRunsWhileTimeStandsStill) {
  // A toast: fade in, stay, fade out, on real time.
  float alpha = 0;
  auto get = [&] { return alpha; };
  auto set = [&](const float& v) { alpha = v; };
  // The fade in ends at 0.25, the text stays until 0.75, and the fade out ends at 1.0.
  engine::CreateSequence()
      .Append(engine::TweenTo(get, set, 1, 0.25f).SetEase(Ease::Linear))
      .AppendInterval(0.5f)
      .Append(engine::TweenTo(get, set, 0, 0.25f).SetEase(Ease::Linear))
      .SetUpdate(true);
  // Scaled time now stands still, so any change in alpha has to come from unscaled time.
  e->time().SetTimeScale(0);
  Seconds(0.125);
  EXPECT_FLOAT_EQ(alpha, 0.5f);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(alpha, 1);
  Seconds(0.375);
  EXPECT_FLOAT_EQ(alpha, 0);
}

TEST_F(SequenceTest, NestedSequencePlaysInsideItsParent) {
  auto& t = Make("a");
  auto inner = engine::CreateSequence()
                   .Append(engine::DOMoveX(t, 1, 0.5f).SetEase(Ease::Linear))
                   .Append(engine::DOMoveX(t, 3, 0.5f).SetEase(Ease::Linear));
  // The inner timeline of 1 s starts at 0.5 in the parent and ends at 1.5.
  engine::CreateSequence().AppendInterval(0.5f).Append(inner);
  Seconds(0.75);
  EXPECT_FLOAT_EQ(t.position().x, 0.5f);
  // 1.25 s is 0.75 on the inner timeline, halfway through its second step from 1 to 3.
  Seconds(0.5);
  EXPECT_FLOAT_EQ(t.position().x, 2);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(t.position().x, 3);
  // Neither the parent nor the nested sequence may remain in the runner.
  EXPECT_EQ(runner.ActiveCount(), 0u);
}

}  // namespace
