/*
 * Runs coroutines and named delayed calls on a component and steps a headless engine frame by
 * frame to see when they resume. Each routine pushes a mark after a wait, so the order and number
 * of marks show which waits have finished. Frames(n) advances n frames of 1/60 s, and
 * StartCoroutine runs the body at once up to its first wait. The tests cover the ways a routine or
 * call can stop early: by id or name, by deactivation, by destruction and by an exception.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/TestEngine.h"
#include "support/LogGuard.h"

using engine::Component;
using engine::Routine;
using testing_support::TestEngine;

namespace {

class Waiter : public Component {
 public:
  std::vector<std::string> marks;

  Routine GameSeconds(double s) {
    marks.push_back("begin");
    co_await engine::WaitForSeconds(s);
    marks.push_back("game");
  }
  Routine RealSeconds(double s) {
    co_await engine::WaitForSecondsRealtime(s);
    marks.push_back("real");
  }
  // Records the frame number at each resume, so a skipped or doubled resume shows up in the marks.
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await engine::NextFrame();
      marks.push_back("frame" + std::to_string(engine().time().frameCount()));
    }
  }
  Routine Inner() {
    co_await engine::NextFrame();
    marks.push_back("inner");
  }
  Routine Outer() {
    marks.push_back("outer-begin");
    // Awaiting the inner routine suspends this one until Inner has finished, so "inner" is pushed
    // before "outer-end".
    co_await Inner();
    marks.push_back("outer-end");
  }
  // The lambda keeps the pointer and reads the flag afresh at each check, so the flag must outlive
  // the wait.
  Routine Until(const bool* flag) {
    co_await engine::WaitUntil([flag] { return *flag; });
    marks.push_back("until");
  }
  Routine EndOfFrame() {
    co_await engine::WaitForEndOfFrame();
    marks.push_back("eof");
  }
  Routine Throws() {
    co_await engine::NextFrame();
    throw std::runtime_error("routine broke");
  }
  // The marks go to a vector outside the component, because the component's own vector dies with
  // it. After the destroy the body may touch only its parameters and locals, which live in the
  // coroutine frame.
  Routine DestroysOwner(std::vector<std::string>* out) {
    co_await engine::NextFrame();
    engine().DestroyImmediate(&gameObject());
    out->push_back("after-destroy");
    co_await engine::NextFrame();
    out->push_back("never");
  }
};

TEST(RoutineTest, GameSecondsStallAtTimeScaleZeroWhileRealSecondsGoOn) {
  TestEngine e;
  auto& w = e->CreateObject("w").AddComponent<Waiter>();
  e->time().SetTimeScale(0);
  w.StartCoroutine(w.GameSeconds(0.5));
  w.StartCoroutine(w.RealSeconds(0.5));
  // 60 frames are 1 s of real time, past the 0.5 s wait, while game time stands still at scale 0.
  e.Frames(60);
  EXPECT_EQ(w.marks, (std::vector<std::string>{"begin", "real"}));
  e->time().SetTimeScale(1);
  // 29 frames give 29/60 = 0.483 s of game time, just short of 0.5. Two more give 0.517 s, which
  // avoids testing exactly on the boundary.
  e.Frames(29);
  EXPECT_EQ(w.marks.size(), 2u);
  e.Frames(2);
  EXPECT_EQ(w.marks.back(), "game");
}

TEST(RoutineTest, NextFrameResumesOncePerLaterFrame) {
  TestEngine e;
  auto& w = e->CreateObject("w").AddComponent<Waiter>();
  // Moves the frame count to 1, so the three waits resume in frames 2, 3 and 4.
  e.Frames(1);
  w.StartCoroutine(w.Frames(3));
  EXPECT_TRUE(w.marks.empty());  // runs up to its first wait at once
  e.Frames(3);
  EXPECT_EQ(w.marks, (std::vector<std::string>{"frame2", "frame3", "frame4"}));
}

TEST(RoutineTest, AwaitingAnotherRoutineRunsItToItsEnd) {
  TestEngine e;
  auto& w = e->CreateObject("w").AddComponent<Waiter>();
  w.StartCoroutine(w.Outer());
  EXPECT_EQ(w.marks, (std::vector<std::string>{"outer-begin"}));
  e.Frames(1);
  EXPECT_EQ(w.marks, (std::vector<std::string>{"outer-begin", "inner", "outer-end"}));
}

TEST(RoutineTest, StopByIdAndStopAll) {
  TestEngine e;
  auto& w = e->CreateObject("w").AddComponent<Waiter>();
  auto id = w.StartCoroutine(w.GameSeconds(0.1));
  w.StartCoroutine(w.RealSeconds(0.1));
  w.StopCoroutine(id);
  // 10 frames are about 0.167 s, longer than both 0.1 s waits, so a routine that was not stopped
  // would have pushed its mark.
  e.Frames(10);
  EXPECT_EQ(w.marks, (std::vector<std::string>{"begin", "real"}));
  w.StartCoroutine(w.GameSeconds(0.1));
  // The new routine has already pushed "begin" inside StartCoroutine, so that stays the last mark
  // once it is stopped.
  w.StopAllCoroutines();
  e.Frames(10);
  EXPECT_EQ(w.marks.back(), "begin");
  EXPECT_EQ(e->scheduler().Count(), 0u);
}

TEST(RoutineTest, DeactivationStopsRoutinesButDisablingTheComponentDoesNot) {
  TestEngine e;
  auto& w = e->CreateObject("w").AddComponent<Waiter>();
  w.StartCoroutine(w.GameSeconds(0.1));
  // Disabling the component leaves its routines running; further down, deactivating the object
  // ends them for good.
  w.SetEnabled(false);
  e.Frames(10);
  EXPECT_EQ(w.marks.back(), "game");
  w.SetEnabled(true);
  w.StartCoroutine(w.GameSeconds(0.1));
  w.gameObject().SetActive(false);
  w.gameObject().SetActive(true);
  e.Frames(10);
  EXPECT_EQ(w.marks.back(), "begin");  // not resumed after reactivation
}

TEST(RoutineTest, CannotStartOnInactiveObject) {
  testing_support::ExpectLogError("inactive");
  TestEngine e;
  auto& obj = e->CreateObject("w");
  auto& w = obj.AddComponent<Waiter>();
  obj.SetActive(false);
  engine::LogCapture log;
  // An id of 0 means the start was refused. Calling GameSeconds does not run its body either,
  // which is why the marks stay empty.
  EXPECT_EQ(w.StartCoroutine(w.GameSeconds(0.1)), 0u);
  EXPECT_TRUE(log.Contains("inactive", engine::LogLevel::Error));
  EXPECT_TRUE(w.marks.empty());
}

TEST(RoutineTest, DestroyingOwnerEndsRoutinesIncludingTheRunningOne) {
  TestEngine e;
  auto& w = e->CreateObject("w").AddComponent<Waiter>();
  std::vector<std::string> marks;
  w.StartCoroutine(w.DestroysOwner(&marks));
  e.Frames(4);
  // The step that destroyed the owner ran to its next wait; nothing after it ever runs.
  EXPECT_EQ(marks, (std::vector<std::string>{"after-destroy"}));
  EXPECT_EQ(e->scheduler().Count(), 0u);
}

TEST(RoutineTest, WaitUntilAndEndOfFrame) {
  TestEngine e;
  auto& w = e->CreateObject("w").AddComponent<Waiter>();
  bool flag = false;
  w.StartCoroutine(w.Until(&flag));
  e.Frames(5);
  EXPECT_TRUE(w.marks.empty());
  // The routine sees the change at its next check, so one frame is enough.
  flag = true;
  e.Frames(1);
  EXPECT_EQ(w.marks, (std::vector<std::string>{"until"}));
  w.StartCoroutine(w.EndOfFrame());
  e.Frames(1);
  EXPECT_EQ(w.marks.back(), "eof");
}

TEST(RoutineTest, ExceptionEndsRoutineWithLoggedError) {
  testing_support::ExpectLogError("routine broke");
  TestEngine e;
  auto& w = e->CreateObject("w").AddComponent<Waiter>();
  engine::LogCapture log;
  w.StartCoroutine(w.Throws());
  // The routine throws on its first resume. Frames still returns normally, so the exception turns
  // into a log entry and the routine leaves the scheduler.
  e.Frames(2);
  EXPECT_TRUE(log.Contains("routine broke", engine::LogLevel::Error));
  EXPECT_EQ(e->scheduler().Count(), 0u);
}

// ---- delayed calls --------------------------------------------------------------------------

TEST(InvokeTest, RunsAfterGameDelayAndCancelsByName) {
  TestEngine e;
  auto& c = e->CreateObject("c").AddComponent<Waiter>();
  int a = 0, b = 0;
  c.Invoke("A", 0.1, [&] { ++a; });
  c.Invoke("B", 0.1, [&] { ++b; });
  EXPECT_TRUE(c.IsInvoking("A"));
  c.CancelInvoke("B");
  EXPECT_FALSE(c.IsInvoking("B"));
  // 5 frames are 0.083 s, before the 0.1 s delay; 7 frames are 0.117 s, after it.
  e.Frames(5);
  EXPECT_EQ(a, 0);
  e.Frames(2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_FALSE(c.IsInvoking());
}

TEST(InvokeTest, SurvivesDeactivationButNotDestruction) {
  TestEngine e;
  auto& obj = e->CreateObject("c");
  auto& c = obj.AddComponent<Waiter>();
  int calls = 0;
  c.Invoke("A", 0.05, [&] { ++calls; });
  obj.SetActive(false);
  // 0.083 s pass the 0.05 s delay, so the call fires although its object is inactive.
  e.Frames(5);
  EXPECT_EQ(calls, 1);
  obj.SetActive(true);
  c.Invoke("A", 0.05, [&] { ++calls; });
  // Destroyed before the second delay has run out, so the count must stay at 1.
  e->Destroy(&obj);
  e.Frames(10);
  EXPECT_EQ(calls, 1);
}

TEST(InvokeTest, StallsAtTimeScaleZeroAndRepeats) {
  TestEngine e;
  auto& c = e->CreateObject("c").AddComponent<Waiter>();
  int calls = 0;
  // First call after 0.1 s, then one every 0.1 s: 31 frames are 0.517 s and hold the calls at 0.1,
  // 0.2, 0.3, 0.4 and 0.5.
  c.InvokeRepeating("tick", 0.1, 0.1, [&] { ++calls; });
  e->time().SetTimeScale(0);
  e.Frames(60);
  EXPECT_EQ(calls, 0);
  e->time().SetTimeScale(1);
  e.Frames(31);  // a little over 0.5 s
  EXPECT_EQ(calls, 5);
  c.CancelInvoke("tick");
  e.Frames(30);
  EXPECT_EQ(calls, 5);
}

}  // namespace
