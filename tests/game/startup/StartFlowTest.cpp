// The game's start as a player has it, headless on the virtual clock: the bootstrap with its
// paced bar, the start routing, the loading scene and the level, with the real scenes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/GameSetup.h"
#include "game/core/ProgressBar.h"
#include "game/device/TLFirebaseAnalytics.h"
#include "game/sound/SoundManager.h"
#include "game/startup/Bootstrapper.h"
#include "game/startup/LoadingManager.h"
#include "game/startup/LoadingWindow.h"
#include "support/LogGuard.h"
#include "support/TestEngine.h"

using Tallowmere::UI::Loading::LoadingManager;

namespace {

constexpr double kStartFrame = 1.0 / 60.0;
const char* const kNoAppOpen = R"({"formats": {"appOpen": {"fill": 0}}})";
const char* const kOffline =
    R"({"network": {"atStart": "none"}, "formats": {"appOpen": {"fill": 0}}})";

struct Visit {
  std::string scene;
  double at;  // simulated seconds
};

// One program start on a data folder (kept between starts of one test, as a player's).
class GameRun {
 public:
  GameRun(const std::string& dir, std::function<void(engine::Engine&)> beforeStart = {})
      : engine_(engine::EngineConfig{dir, 1, false, testing_support::ProgramPhysics()}) {
    Game::RegisterContent(engine_);
    engine_.scenes().sceneLoaded.Subscribe([this](const engine::Scene& s) {
      visits.push_back({s.name, engine_.time().time()});
    });
    engine_.scenes().LoadScene(0);
    engine_.Frame(kStartFrame);  // the bootstrap is built at the end of the first frame
    if (beforeStart) beforeStart(engine_);
  }
  engine::Engine& operator*() { return engine_; }
  engine::Engine* operator->() { return &engine_; }

  // Frames until `scene` is active (true) or `limit` simulated seconds have passed.
  bool Until(const std::string& scene, double limit = 40, std::function<void()> each = {}) {
    for (double t = 0; t < limit; t += kStartFrame) {
      if (engine_.scenes().activeScene().name == scene) return true;
      engine_.Frame(kStartFrame);
      if (each) each();
    }
    return engine_.scenes().activeScene().name == scene;
  }
  std::vector<std::string> Order() const {
    std::vector<std::string> out;
    for (const auto& v : visits) out.push_back(v.scene);
    return out;
  }
  // Seconds from the load of `from` to the next load after it.
  double Stay(const std::string& from) const {
    for (size_t i = 0; i + 1 < visits.size(); ++i)
      if (visits[i].scene == from) return visits[i + 1].at - visits[i].at;
    return -1;
  }
  std::vector<Visit> visits;

 private:
  engine::Engine engine_;
};

class StartFlowTest : public ::testing::Test {
 protected:
  StartFlowTest() : dir(testing_support::FreshDir("start-flow")) {
    ::setenv("HORSEGAME_LANGUAGE", "en", 1);
  }
  ~StartFlowTest() override { ::unsetenv("HORSEGAME_LANGUAGE"); }
  void Sim(const std::string& json) { std::ofstream(dir + "/sim.json") << json; }
  std::string dir;
};

TEST_F(StartFlowTest, AFreshInstallGoesThroughTheBootstrapAndAThreeSecondBarIntoTheLevel) {
  Sim(kNoAppOpen);
  GameRun run(dir);
  auto* loading = run->FindObjectOfType<AdsSystem::BootstrapperFakeLoading>();
  ASSERT_NE(loading, nullptr);
  float last = 0;
  bool monotonic = true;
  ASSERT_TRUE(run.Until("Start", 20, [&] {
    if (auto* l = run->FindObjectOfType<AdsSystem::BootstrapperFakeLoading>()) {
      monotonic = monotonic && l->value() >= last;
      last = l->value();
    }
  }));
  EXPECT_TRUE(monotonic);
  EXPECT_GT(last, 0.8f);  // past the paced part, climbing with the next scene's load
  ASSERT_TRUE(run.Until("Main"));
  EXPECT_EQ(run.Order(), (std::vector<std::string>{"Bootstrap", "Start", "Load", "Main"}));
  // The paced part (6.8 s of frame time, no app-open advert to end it sooner), 0.1 s of real
  // time and the next scene's load.
  EXPECT_NEAR(run.Stay("Bootstrap"), 6.8 + 0.1, 0.1);
  EXPECT_LT(run.Stay("Start"), 0.1);
  EXPECT_NEAR(run.Stay("Load"), 3.0, 0.1);
  // The first start is over: later starts get the 6 s bar.
  EXPECT_EQ(run->prefs().GetInt("first_load", -1), 0);
  // Started by the start scene: the analytics journal has the application's start.
  ASSERT_TRUE(TLFirebaseAnalytics::IsAwake());
  EXPECT_TRUE(TLFirebaseAnalytics::Instance().isInit());
  std::string journal;
  engine::ReadFile(dir + "/analytics.log", journal);
  EXPECT_NE(journal.find("app_open"), std::string::npos) << journal;
  // The level has its music; the start-up screens had none.
  auto& sound = SoundManager::Instance();
  EXPECT_TRUE(sound.IsBackMusicEnable());
  ASSERT_NE(sound.SourceOf(SoundType::BackMusic), nullptr);
  EXPECT_TRUE(sound.SourceOf(SoundType::BackMusic)->isPlaying());
}

TEST_F(StartFlowTest, LaterStartsShowSixSecondsAndChangesWithinARunTwoAndAHalf) {
  Sim(kNoAppOpen);
  {
    GameRun first(dir);
    ASSERT_TRUE(first.Until("Main"));
  }
  GameRun run(dir);
  ASSERT_TRUE(run.Until("Main"));
  EXPECT_NEAR(run.Stay("Load"), 6.0, 0.1);
  const size_t before = run.visits.size();
  LoadingManager::Instance().Load("Main");  // the next level
  ASSERT_TRUE(run.Until("Load", 1));
  ASSERT_TRUE(run.Until("Main", 10));
  ASSERT_EQ(run.visits.size(), before + 2);
  EXPECT_NEAR(run.visits[before + 1].at - run.visits[before].at, 2.5, 0.1);
  // The music goes on across the change: one source, still playing.
  EXPECT_TRUE(SoundManager::Instance().SourceOf(SoundType::BackMusic)->isPlaying());
}

TEST_F(StartFlowTest, ASecondLoadWhileOneIsUnderWayIsIgnored) {
  Sim(kNoAppOpen);
  GameRun run(dir);
  ASSERT_TRUE(run.Until("Main"));
  const size_t before = run.visits.size();
  engine::LogCapture log;
  auto& loading = LoadingManager::Instance();
  loading.Load("Main");
  loading.Load("Main");  // the same frame: a double tap on "next"
  run->Frame(kStartFrame);
  for (int i = 0; i < 30; ++i) {  // and again while the background load is under way
    loading.Load("Main");
    run->Frame(kStartFrame);
  }
  ASSERT_TRUE(run.Until("Main", 10));
  run->Frame(kStartFrame);
  run->Frame(kStartFrame);
  EXPECT_EQ(run.visits.size(), before + 2) << "one loading scene, one level";
  EXPECT_EQ(log.Count("Load Scene Async Routine : Main"), 1u);
  EXPECT_TRUE(log.Contains("is ignored", engine::LogLevel::Warning));
  EXPECT_FALSE(loading.loading());
  // Once it is over, the next change is heard again.
  loading.Load("Main");
  ASSERT_TRUE(run.Until("Load", 1));
}

TEST_F(StartFlowTest, AnUnknownTargetLoadsTheLevelInsteadOfHoldingTheLoadingView) {
  Sim(kNoAppOpen);
  GameRun run(dir);
  ASSERT_TRUE(run.Until("Main"));
  testing_support::ExpectLogError("there is no scene \"Nowhere\"");
  const size_t before = run.visits.size();
  LoadingManager::Instance().Load("Nowhere");
  ASSERT_TRUE(run.Until("Load", 1));
  ASSERT_TRUE(run.Until("Main", 10));
  EXPECT_EQ(run.visits.size(), before + 2);
}

TEST_F(StartFlowTest, AnAppOpenAdvertEndsThePacedPartAtOnce) {
  Sim("{}");  // the default device: an app-open advert loads in half a second
  GameRun run(dir);
  ASSERT_TRUE(run.Until("Start", 20));
  auto bootstrap = run.Stay("Bootstrap");
  EXPECT_GT(bootstrap, 0.2);
  // The advert opens once loaded (0.7 s in); the next scene loads 0.1 s of real time later.
  EXPECT_LT(bootstrap, 1.2) << "the paced part ended when the advert showed";
  ASSERT_TRUE(run.Until("Main", 40));
  std::string journal;
  engine::ReadFile(dir + "/ads.log", journal);
  EXPECT_NE(journal.find("\"call\":\"request app open\",\"result\":\"shown"), std::string::npos)
      << journal.substr(0, 2000);
}

// Offline, the adverts are never ready: with the bar told to wait for them at 2.2 s it stops
// there, then goes on after the time-out; the plain wait does the same.
TEST_F(StartFlowTest, TheBootstrapWaitsForTheAdvertsOnlyUpToItsTimeOut) {
  Sim(kOffline);
  struct Case {
    bool paced;
    double expected;  // seconds in the bootstrap
  };
  // Paced: 2.2 s of bar, the 5 s time-out, the rest of the 6.8 s, 0.1 s. Plain: 5 s and 0.1 s.
  for (const Case c : {Case{true, 2.2 + 5 + 4.6 + 0.1}, Case{false, 5 + 0.1}}) {
    SCOPED_TRACE(c.paced ? "paced" : "plain");
    std::filesystem::remove(dir + "/prefs.json");
    float stoppedAt = -1;
    GameRun run(dir, [&](engine::Engine& e) {
      auto* boot = e.FindObjectOfType<AdsSystem::Bootstrapper>();
      ASSERT_NE(boot, nullptr);
      boot->_bootstrapperConfig->_initializeWaitInFakeLoading = true;
      boot->_bootstrapperConfig->_initializeAdsWithFakeLoading = c.paced;
    });
    ASSERT_TRUE(run.Until("Start", 30, [&] {
      auto* l = run->FindObjectOfType<AdsSystem::BootstrapperFakeLoading>();
      if (l && run->time().time() > 5 && run->time().time() < 6) stoppedAt = l->value();
    }));
    EXPECT_NEAR(run.Stay("Bootstrap"), c.expected, 0.15);
    if (c.paced) {
      EXPECT_NEAR(stoppedAt, 0.8f * 2.2f / 6.8f, 0.01f);
    }
    ASSERT_TRUE(run.Until("Main"));
  }
}

// A loading view whose game time stands still for good (an advert nobody closes, a time scale
// left at 0) ends after its limit of real time, and the level comes.
TEST_F(StartFlowTest, TheLoadingViewNeverWaitsForEver) {
  Sim(kNoAppOpen);
  GameRun run(dir);
  ASSERT_TRUE(run.Until("Load"));
  const double since = run->time().unscaledTime();
  ASSERT_TRUE(run.Until("Main", 60, [&] { run->time().SetTimeScale(0); }));
  EXPECT_NEAR(run->time().unscaledTime() - since, 3.0 + 30, 0.2);
}

}  // namespace

namespace {

TEST_F(StartFlowTest, SkippingTheBootstrapGoesOnAtOnce) {
  Sim(kNoAppOpen);
  GameRun run(dir, [](engine::Engine& e) {
    e.FindObjectOfType<AdsSystem::Bootstrapper>()->_bootstrapperConfig->_skipBootstrapperScene =
        true;
  });
  ASSERT_TRUE(run.Until("Main"));
  EXPECT_EQ(run.Order(), (std::vector<std::string>{"Bootstrap", "Start", "Load", "Main"}));
  EXPECT_LT(run.Stay("Bootstrap"), 0.1);
  EXPECT_NEAR(run.Stay("Load"), 3.0, 0.1);
}

// Without its configuration or the advert service the bootstrapper says so and stops there.
TEST(BootstrapperTest, MissingPiecesAreLoggedAndTheStartStops) {
  for (const bool withConfig : {false, true}) {
    testing_support::TestEngine e("bootstrapper-missing");
    testing_support::ExpectLogError(withConfig ? "[Bootstrapper] Error AdsService is NULL"
                                               : "[Bootstrapper] Error BootstrapperConfig is NULL");
    e->scenes().Register("Boot", [withConfig](engine::Engine& en) {
      auto& b = en.CreateObject("Bootstrapper").AddComponent<AdsSystem::Bootstrapper>();
      if (withConfig) b._bootstrapperConfig = AdsSystem::Configs::BootstrapperConfig{};
    });
    e->scenes().Register("Next", [](engine::Engine& en) { en.CreateObject("Next"); });
    e->scenes().LoadScene("Boot");
    e.Frames(600);
    EXPECT_EQ(e->scenes().activeScene().name, "Boot");
  }
}

}  // namespace
