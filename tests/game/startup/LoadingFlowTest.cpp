#include <gtest/gtest.h>

#include "game/core/ProgressBar.h"
#include "game/startup/LoadingManager.h"
#include "game/startup/LoadingWindow.h"
#include "game/startup/StartManager.h"
#include "support/TestEngine.h"

using Tallowmere::UI::Loading::LoadingManager;
using testing_support::TestEngine;

namespace {

class LoadingFlowTest : public ::testing::Test {
 protected:
  LoadingFlowTest() {
    e->scenes().Register("Start", [this](engine::Engine& en) {
      auto& s = en.CreateObject("Start").AddComponent<StartManager>();
      s.startScene = startScene;
      s.needWait = needWait;
    });
    e->scenes().Register("Load", [](engine::Engine& en) {
      auto& root = en.CreateObject("LoadingWindow");
      auto& bar = root.AddComponent<UI::Common::ProgressBar>();
      root.AddComponent<UI::LoadingWindow::LoadingWindow>()._progressBar = &bar;
    });
    for (const char* name : {"Main", "Shop", "BonusGame"})
      e->scenes().Register(name, [name](engine::Engine& en) { en.CreateObject(name); });
  }

  // Frames until the active scene is `name`; returns simulated seconds spent (or -1).
  double RunUntilScene(const std::string& name, double limit = 20) {
    double t = 0;
    while (t < limit) {
      e->Frame(1.0 / 60);
      t += 1.0 / 60;
      if (e->scenes().activeScene().name == name) return t;
    }
    return -1;
  }

  TestEngine e;
  StartScene startScene = StartScene::Main;
  bool needWait = false;
};

TEST_F(LoadingFlowTest, DurationsFollowTheKindOfStart) {
  auto& m = LoadingManager::Instance();
  EXPECT_FLOAT_EQ(m.GetLoadingDuration(), 3);  // absent: a fresh installation
  e->prefs().SetInt("first_load", 1);
  EXPECT_FLOAT_EQ(m.GetLoadingDuration(), 3);
  e->prefs().SetInt("first_load", 0);
  EXPECT_FLOAT_EQ(m.GetLoadingDuration(), 6);
  m.OnLoadViewFinish();
  EXPECT_FLOAT_EQ(m.GetLoadingDuration(), 2.5f);
}

TEST_F(LoadingFlowTest, StartRoutesThroughTheLoadingSceneAndHoldsUntilTheBarRunsOut) {
  engine::LogCapture log;
  int loadEvents = 0, finishEvents = 0;
  auto& m = LoadingManager::Instance();
  m.LoadLevelEvent.Subscribe([&] { ++loadEvents; });
  m.LoadFinishEvent.Subscribe([&] { ++finishEvents; });
  e->scenes().LoadScene("Start");
  ASSERT_GT(RunUntilScene("Load"), 0);
  EXPECT_EQ(loadEvents, 0);  // the background load begins 0.2 s later
  // A fresh installation ("first_load" absent) shows the bar for 3 s, and its first start is
  // over once the level has loaded.
  const double waited = RunUntilScene("Main");
  EXPECT_NEAR(waited, 3.0, 0.1);
  EXPECT_EQ(e->prefs().GetInt("first_load", -1), 0);
  EXPECT_EQ(loadEvents, 1);
  EXPECT_EQ(finishEvents, 1);
  EXPECT_TRUE(log.Contains("Load Scene Async Routine : Main"));
  EXPECT_TRUE(log.Contains("Allow Scene Activation"));
  EXPECT_FALSE(m.loadInFlight());
  // A later change of scene in the same run: 2.5 s.
  m.Load("Shop");
  ASSERT_GT(RunUntilScene("Load"), 0);
  EXPECT_NEAR(RunUntilScene("Shop"), 2.5, 0.1);
}

TEST_F(LoadingFlowTest, BonusStartGoesToTheBonusGameAndWaitingStartToo) {
  startScene = StartScene::Bonus;
  needWait = true;
  e->scenes().LoadScene("Start");
  EXPECT_GT(RunUntilScene("BonusGame"), 0);
}

TEST_F(LoadingFlowTest, BackgroundLoadStartsOnRealTimeEvenWhenPaused) {
  int loadEvents = 0;
  auto& m = LoadingManager::Instance();
  m.LoadLevelEvent.Subscribe([&] { ++loadEvents; });
  e->time().SetTimeScale(0);
  m.Load("Main");
  e.Frames(11);  // 0.18 s
  EXPECT_EQ(loadEvents, 0);
  e.Frames(3);
  EXPECT_EQ(loadEvents, 1);
}

// The loading bar runs on game time: an advert over the loading view (time scale 0) holds it,
// and the level waits for the bar.
TEST_F(LoadingFlowTest, TheLoadingBarWaitsWhileTheGameStandsStill) {
  auto& m = LoadingManager::Instance();
  const float duration = m.GetLoadingDuration();
  e->time().SetTimeScale(0);
  m.Load("Main");
  ASSERT_GT(RunUntilScene("Load"), 0);
  auto* window = e->FindObjectOfType<UI::LoadingWindow::LoadingWindow>();
  ASSERT_NE(window, nullptr);
  const float before = window->progress();
  e.Frames(static_cast<int>(duration * 60) + 30);
  EXPECT_EQ(e->scenes().activeScene().name, "Load");
  EXPECT_FLOAT_EQ(window->progress(), before) << "the bar stood still";
  e->time().SetTimeScale(1);
  EXPECT_NEAR(RunUntilScene("Main"), duration, 0.1);
}

TEST_F(LoadingFlowTest, ViewFinishedEarlyActivatesOnceTheLoadIsReady) {
  auto& m = LoadingManager::Instance();
  m.Load("Main");
  e.Frames(20);  // past the 0.2 s delay: the load is under way
  ASSERT_TRUE(m.loadInFlight());
  m.OnLoadViewFinish();  // an app-open advert was dismissed
  EXPECT_GT(RunUntilScene("Main", 1.0), 0);
}

TEST_F(LoadingFlowTest, ViewFinishWithoutALoadOnlyLogs) {
  engine::LogCapture log;
  LoadingManager::Instance().OnLoadViewFinish();
  EXPECT_TRUE(log.Contains("ASYNC OPERATION IS NULL"));
  EXPECT_EQ(log.records().size(), 1u);
}

TEST_F(LoadingFlowTest, LoadingManagerSurvivesTheSceneChanges) {
  auto* first = &LoadingManager::Instance();
  first->Load("Main");
  RunUntilScene("Main");
  EXPECT_EQ(&LoadingManager::Instance(), first);
}

TEST(ProgressBarTest, SmoothProgressMovesOverItsDuration) {
  TestEngine e;
  auto& bar = e->CreateObject("bar").AddComponent<UI::Common::ProgressBar>();
  float shown = -1;
  bar.onFill = [&](float v) { shown = v; };
  bar.SetProgressForce(0.2f);
  e.Frames(1);
  bar.SetProgressSmooth(0.6f, 2);
  e.Frames(59);  // one second
  EXPECT_NEAR(bar.fillAmount(), 0.4f, 0.01f);
  EXPECT_FLOAT_EQ(shown, bar.fillAmount());
  e.Frames(70);
  EXPECT_FLOAT_EQ(bar.fillAmount(), 0.6f);
  bar.SetProgressSmooth(0.9f, 0);  // no time to move: straight to the end
  EXPECT_FLOAT_EQ(bar.fillAmount(), 0.9f);
}

TEST(ProgressBarTest, ANewSmoothProgressReplacesTheRunningOne) {
  TestEngine e;
  auto& bar = e->CreateObject("bar").AddComponent<UI::Common::ProgressBar>();
  e.Frames(1);
  bar.SetProgressSmooth(1.0f, 1);
  e.Frames(30);
  bar.SetProgressSmooth(0.0f, 1);  // back down: the old climb must not pull it up again
  e.Frames(90);
  EXPECT_FLOAT_EQ(bar.fillAmount(), 0.0f);
}

TEST(LoadingWindowTest, ZeroDurationFinishesAtOnceWithoutDividingByZero) {
  TestEngine e;
  auto& w = e->CreateObject("w").AddComponent<UI::LoadingWindow::LoadingWindow>();
  e.Frames(1);  // Start has taken the manager's duration
  engine::LogCapture log;
  w.StartLoading(0);
  e.Frames(1);
  EXPECT_TRUE(std::isfinite(w.progress()));
  EXPECT_TRUE(log.Contains("ASYNC OPERATION IS NULL"));
}

}  // namespace
