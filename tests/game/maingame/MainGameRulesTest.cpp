// The level's rules on their own: progress along the track and the repeat of levels.
#include <gtest/gtest.h>

#include "game/maingame/MainGameProgress.h"
#include "game/maingame/MainMapSystem/LevelRepeater.h"
#include "support/TestEngine.h"

using Game::MainGame::MainGameProgress;
using Game::MainGame::MainMapSystem::LevelRepeater;

namespace {

TEST(ProgressTest, MeasuredAlongZFromStartToFinish) {
  struct Case {
    double start, finish, target, expected;
  };
  const Case cases[] = {
      {0, -40, 0, 0},      // at the start
      {0, -40, 5, 0},      // behind the start line
      {0, -40, -0.02, 0},  // under 0.001 counts as nothing
      {0, -40, -20, 0.5},  // half way, the track running towards -z
      {0, -40, -44, 1.1},  // past the finish: not capped
      {10, 30, 25, 0.75},  // a track running towards +z
      {-5, -5, -9, 0},     // finish at the start: no division by zero
  };
  for (const auto& c : cases)
    EXPECT_NEAR(MainGameProgress::Progress(c.start, c.finish, c.target), c.expected, 1e-9)
        << c.start << " " << c.finish << " " << c.target;
}

TEST(ProgressTest, FinishIsAnnouncedInTheStepThatReachesItAndTrackingStops) {
  testing_support::TestEngine e;
  auto& start = e->CreateObject("start");
  auto& finish = e->CreateObject("finish");
  finish.transform().SetPosition({0, 0, -10});
  auto& body = e->CreateObject("body");
  auto& progress = e->CreateObject("p").AddComponent<MainGameProgress>();
  progress.Init(start.transform(), finish.transform(), body.transform());
  std::vector<float> seen;
  int finishes = 0;
  progress.ProgressChangedEvent.Subscribe([&](float p) { seen.push_back(p); });
  progress.FinishReachEvent.Subscribe([&] {
    ++finishes;
    EXPECT_GT(seen.back(), 1.0f);  // the reported value of that same step
  });
  e->Frame(0.02);
  body.transform().SetPosition({0, 0, -10.5f});
  e->Frame(0.02);
  e->Frame(0.02);
  EXPECT_EQ(finishes, 1);
  EXPECT_FALSE(progress.isRunning());
  EXPECT_EQ(seen.size(), 2u);  // no reports once tracking stopped
  progress.ResetProgress();
  EXPECT_FLOAT_EQ(seen.back(), 0.0f);
}

TEST(LevelRepeaterTest, RepeatListAndChoice) {
  // 30 levels, the default range [3, 20): positions 1 to 17, the 2nd to the 18th level.
  const auto positions = LevelRepeater::RepeatPositions(30, 3, 20);
  ASSERT_EQ(positions.size(), 17u);
  EXPECT_EQ(positions.front(), 1);
  EXPECT_EQ(positions.back(), 17);
  struct Case {
    int level, expected;
  };
  for (const Case c : {Case{30, 0}, Case{46, 16}, Case{47, 0}, Case{50, 3}})
    EXPECT_EQ(LevelRepeater::RepeatIndex(c.level, 30, 17), c.expected) << c.level;
  // One level: every level past it replays it.
  EXPECT_EQ(LevelRepeater::RepeatPositions(1, 3, 20), std::vector<int>{0});
  EXPECT_EQ(LevelRepeater::RepeatIndex(7, 1, 1), 0);
  // An empty range or catalogue: nothing to replay, and no modulo by zero.
  EXPECT_TRUE(LevelRepeater::RepeatPositions(10, 20, 3).empty());
  EXPECT_TRUE(LevelRepeater::RepeatPositions(0, 3, 20).empty());
  EXPECT_EQ(LevelRepeater::RepeatIndex(12, 10, 0), -1);
  EXPECT_EQ(LevelRepeater::RepeatIndex(12, 0, 0), -1);
  // The very first level is never in a range.
  EXPECT_EQ(LevelRepeater::RepeatPositions(5, 2, 4), std::vector<int>{1});
}

}  // namespace
