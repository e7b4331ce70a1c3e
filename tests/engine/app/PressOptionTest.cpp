// --press NAME@S[,NAME@S...]: named controls pressed at simulated seconds.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/Options.h"
#include "support/ParseArgs.h"

namespace {

using testing_support::ParseArgs;

TEST(PressOptionTest, TakesNamesAndTimesInTheOrderGiven) {
  std::string error;
  auto o = ParseArgs({"--press", "Play@1.5,Claim Button@12,Play@0", "--taps", "3"}, error);
  ASSERT_TRUE(o) << error;
  ASSERT_EQ(o->presses.size(), 3u);
  EXPECT_EQ(o->presses[0].name, "Play");
  EXPECT_DOUBLE_EQ(o->presses[0].at, 1.5);
  EXPECT_EQ(o->presses[1].name, "Claim Button");
  EXPECT_DOUBLE_EQ(o->presses[1].at, 12);
  EXPECT_EQ(o->presses[2].name, "Play");
  EXPECT_DOUBLE_EQ(o->presses[2].at, 0);
  ASSERT_EQ(o->tapsAt.size(), 1u);  // taps are their own
  auto joined = ParseArgs({"--press=Retry@86400"}, error);
  ASSERT_TRUE(joined) << error;
  ASSERT_EQ(joined->presses.size(), 1u);
  EXPECT_EQ(joined->presses[0].name, "Retry");
  auto none = ParseArgs({"--headless"}, error);
  ASSERT_TRUE(none) << error;
  EXPECT_TRUE(none->presses.empty());
}

TEST(PressOptionTest, RefusesWhatIsNoPressAndSaysWhatItTakes) {
  const std::string need =
      "--press needs presses as NAME@SECONDS separated by commas (like Play@1.5,Claim@12), each "
      "at most 86400 seconds";
  const std::vector<std::string> bad = {
      "Play",         // no time
      "@1",           // no name
      "Play@",        // no seconds
      "Play@-1",      // a sign
      "Play@1e3",     // an exponent
      "Play@86401",   // past a day
      "Play@1,",      // an empty press
      "Play@1,,B@2",  // an empty press inside
      "A@B@1",        // two marks
      " Play@1",      // space around the name
      "Play @1",
      "Pl\tay@1",  // a control character
  };
  for (const auto& v : bad) {
    std::string error;
    EXPECT_FALSE(ParseArgs({"--press", v.c_str()}, error)) << v;
    EXPECT_EQ(error, need + ", got '" + v + "'") << v;
  }
  std::string error;
  EXPECT_FALSE(ParseArgs({"--press"}, error));
  EXPECT_EQ(error, need);
  EXPECT_FALSE(ParseArgs({"--press", "--headless"}, error));  // a flag is not a press
  EXPECT_FALSE(ParseArgs({"--press", "A@1", "--press", "B@2"}, error));
  EXPECT_EQ(error, "--press is given more than once");
}

}  // namespace
