// The games service of this machine: a sign-in answered after its latency as sim.json says,
// the achievements screen opened only once signed in, every call in games.log.
#include <gtest/gtest.h>

#include "game/device/DeviceSimulation.h"
#include "game/gameservice/GameServiceManager.h"
#include "support/LogGuard.h"
#include "support/TestEngine.h"

namespace {

using GameServices::GameServiceManager;

// Starts a test engine and sets how the simulated games sign-in behaves: whether it succeeds and
// after how many seconds. The member e is initialised before the constructor body runs, so the
// settings are applied to an engine that already exists, and before a test first asks for
// manager().
struct Games {
  explicit Games(const char* name, bool signs, double latency = 0.5) : e(name) {
    Device::SimSettings sim;
    sim.services.gamesSignIn = signs;
    sim.services.gamesLatency = latency;
    Device::DeviceSimulation::Instance().UseSettings(sim);
  }
  GameServiceManager& manager() { return GameServiceManager::Instance(); }
  // Counts journal entries matching both the call and its result, because one sign-in can leave
  // two: "requested" when asked and "signed in" when answered.
  size_t Lines(const std::string& call, const std::string& result) {
    size_t n = 0;
    for (const auto& entry : manager().client().journal().Find("games", call))
      if (entry.result == result) ++n;
    return n;
  }
  testing_support::TestEngine e;
};

TEST(GameService, ASignInIsAnsweredAfterItsLatencyAndReplacesTheServiceEachTime) {
  Games g("games-sign-in", true);
  auto& m = g.manager();
  EXPECT_EQ(m.ActiveService(), nullptr);
  EXPECT_FALSE(m.IsAutheticated());
  int answers = 0;
  bool result = false;
  m.Auth(
      [&](bool ok) {
        ++answers;
        result = ok;
      },
      true);
  const auto* first = m.ActiveService();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(m.IsSigningIn());
  // At 60 frames a second, 27 frames fall short of the 0.5 s latency; six more make 33 frames, or
  // 0.55 s, just past it.
  g.e.Frames(27);  // 0.45 s
  EXPECT_EQ(answers, 0);
  EXPECT_FALSE(m.IsAutheticated());
  g.e.Frames(6);
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(result);
  EXPECT_TRUE(m.IsAutheticated());
  EXPECT_FALSE(m.IsSigningIn());
  EXPECT_EQ(g.Lines("sign in", "requested"), 1u);
  EXPECT_EQ(g.Lines("sign in", "signed in"), 1u);
  // An empty callback is accepted here. No frame runs before the checks below, so the signed-in
  // state must hold without waiting for another answer.
  m.Auth({}, false);
  EXPECT_NE(m.ActiveService(), nullptr);
  EXPECT_TRUE(m.IsAutheticated()) << "the platform's player stays signed in";
  // The journal is a file in the data folder too.
  EXPECT_EQ(m.client().journal().path(),
            g.e->platform().persistentDataPath() + "/" + GameServiceManager::kJournalFile);
}

TEST(GameService, TheAchievementsScreenWaitsForASignInAndNeverOpensAfterARefusedOne) {
  for (bool signs : {true, false}) {
    Games g(signs ? "games-show-signs" : "games-show-refused", signs);
    auto& m = g.manager();
    GameServiceManager::ShowAchievements();
    EXPECT_EQ(m.client().achievementsScreensShown(), 0) << "not before the sign-in's answer";
    EXPECT_EQ(g.Lines("sign in", "requested"), 1u);
    // One second of frames outlasts the 0.5 s latency, so both a granted and a refused sign-in
    // have been answered.
    g.e.Frames(60);
    EXPECT_EQ(m.client().achievementsScreensShown(), signs ? 1 : 0);
    EXPECT_EQ(g.Lines("show achievements", "opened"), signs ? 1u : 0u);
    EXPECT_EQ(m.IsAutheticated(), signs);
  }
}

TEST(GameService, TheAchievementsScreenOfASignedInPlayerOpensAtOnceWithNoNewSignIn) {
  Games g("games-show-signed-in", true);
  auto& m = g.manager();
  m.Auth({}, false);
  g.e.Frames(60);
  ASSERT_TRUE(m.IsAutheticated());
  GameServiceManager::ShowAchievements();
  EXPECT_EQ(m.client().achievementsScreensShown(), 1);
  // The single request is the one made by Auth above; showing the screen added none.
  EXPECT_EQ(g.Lines("sign in", "requested"), 1u);
}

}  // namespace
