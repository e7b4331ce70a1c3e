/*
 * Checks the percentage roll, the rotation of an array, the colour markup of log lines and the
 * sleep timeout a component sets. The roll is tested twice: against a fixed draw, where each edge
 * has a certain outcome, and against the engine's own source, where only the share of wins can be
 * checked. The fixed draw also checks the range it is asked for. The tests share no state, and
 * those that need an engine build their own.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/core/CustomMath.h"
#include "game/core/DebugLogger.h"
#include "game/core/Helper.h"
#include "support/TestEngine.h"

namespace {

// Answers the same draw every time, after checking the range asked for.
class FixedDraw : public engine::IRandomSource {
 public:
  explicit FixedDraw(int value) : value_(value) {}
  int Range(int minInclusive, int maxExclusive) override {
    EXPECT_EQ(minInclusive, 0);
    EXPECT_EQ(maxExclusive, 101);  // 0..100 inclusive
    return value_;
  }

 private:
  int value_;
};

struct RollCase {
  float percent;
  int draw;
  bool wins;
};

TEST(CustomMathTest, RollByPercentAgainstEveryEdge) {
  // A roll wins when the draw is below the percentage: at 50, draw 49 wins and 50 loses. As 100
  // can be drawn, 100 percent still loses once in 101.
  const RollCase cases[] = {
      {100, 100, false}, {100, 99, true}, {100, 0, true},   {0, 0, false},
      {0, 100, false},   {0.5f, 0, true}, {0.5f, 1, false}, {101, 100, true},
      {50, 49, true},    {50, 50, false}, {-5, 0, false},
  };
  for (const auto& c : cases) {
    FixedDraw draw(c.draw);
    EXPECT_EQ(CustomMath::RollByPercent(c.percent, draw), c.wins)
        << "percent " << c.percent << " draw " << c.draw;
  }
}

TEST(CustomMathTest, RollByPercentUsesTheEngineSourceAndIsFair) {
  testing_support::TestEngine e("roll", 7);
  int wins = 0;
  for (int i = 0; i < 10100; ++i) wins += CustomMath::RollByPercent(50) ? 1 : 0;
  // 50 winning draws in 101: about 5000 of 10100.
  EXPECT_NEAR(wins, 5000, 250);
}

TEST(CustomMathTest, ShiftArrayLeft) {
  struct Case {
    std::vector<char> in;
    int shift;
    std::vector<char> out;
  };
  // The shift wraps at the length: 5 on four items acts as 1, and -1 as 3. An empty array has no
  // length to wrap at and must come back empty.
  const Case cases[] = {
      {{'a', 'b', 'c', 'd'}, 1, {'b', 'c', 'd', 'a'}},
      {{'a', 'b', 'c', 'd'}, 5, {'b', 'c', 'd', 'a'}},
      {{'a', 'b', 'c', 'd'}, 0, {'a', 'b', 'c', 'd'}},
      {{'a', 'b', 'c', 'd'}, 4, {'a', 'b', 'c', 'd'}},
      {{'a', 'b', 'c', 'd'}, -1, {'d', 'a', 'b', 'c'}},
      {{}, 3, {}},
  };
  for (auto c : cases) {
    auto& result = CustomMath::ShiftArrayLeft(c.in, c.shift);
    EXPECT_EQ(&result, &c.in);  // the same array, rotated in place
    EXPECT_EQ(c.in, c.out) << "shift " << c.shift;
  }
}

TEST(DebugLoggerTest, ColourFormat) {
  engine::LogCapture log;
  Utilities::DebugLogger::Log("plain");
  Utilities::DebugLogger::Log("[AdsSystem] ready", engine::Color::Green());
  Utilities::DebugLogger::Log("x", engine::Color{1, 0.5f, 0.2f, 1});
  ASSERT_EQ(log.records().size(), 3u);
  EXPECT_EQ(log.records()[0].message, "plain");
  EXPECT_EQ(log.records()[1].message, "<color=#00FF00>[AdsSystem] ready</color>");
  // Channels are scaled to 255 and rounded: 0.5 gives 127.5, so 80 in hex, and 0.2 gives 51, so
  // 33. Alpha is left out.
  EXPECT_EQ(log.records()[2].message, "<color=#FF8033>x</color>");
  EXPECT_EQ(log.records()[1].level, engine::LogLevel::Info);
}

TEST(HelperTest, KeepsTheScreenAwake) {
  testing_support::TestEngine e;
  e->CreateObject("helper").AddComponent<Helper>();
  EXPECT_NE(e->platform().sleepTimeout(), -1);
  e.Frames(1);
  EXPECT_EQ(e->platform().sleepTimeout(), -1);
}

}  // namespace
