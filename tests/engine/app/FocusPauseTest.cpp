/*
 * Checks that FocusPause passes on real focus changes only, and in a fixed order.
 */
#include <gtest/gtest.h>

#include "engine/app/FocusPause.h"
#include "engine/core/GameObject.h"
#include "support/TestEngine.h"

namespace {

struct Listener : engine::Component {
  // Both callbacks write to one list, so their order relative to each other is checked too.
  std::vector<std::string> heard;
  void OnApplicationFocus(bool has) override { heard.push_back(has ? "focus" : "blur"); }
  void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
};

// Of the four calls two change the focus, and each of those gives two messages.
TEST(FocusPauseTest, PausesOnceOnFocusLossAndResumesOnReturn) {
  testing_support::TestEngine e;
  auto& l = e->CreateObject("l").AddComponent<Listener>();
  engine::FocusPause focus(*e);
  focus.FocusGained();  // already focused: nothing to say
  focus.FocusLost();
  focus.FocusLost();  // a minimise after the focus went
  EXPECT_TRUE(focus.paused());
  focus.FocusGained();
  EXPECT_FALSE(focus.paused());
  const std::vector<std::string> want = {"blur", "pause", "focus", "resume"};
  EXPECT_EQ(l.heard, want);
}

}  // namespace
