/*
 * Checks how the command line's picture and display options are parsed: accepted values land in
 * the options, refused ones give no options and an error text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/Options.h"
#include "support/ParseArgs.h"

namespace {

using testing_support::ParseArgs;

// Without --at the picture's time is 0.
TEST(ScreenshotOptionsTest, ScreenshotTakesAFileAndATime) {
  std::string error;
  auto o = ParseArgs({"--scene", "render-demo", "--screenshot", "out.png", "--at", "2.5"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->screenshotPath, "out.png");
  EXPECT_DOUBLE_EQ(o->screenshotAt, 2.5);
  auto plain = ParseArgs({"--screenshot", "a.png", "--fps", "30", "--no-vsync", "--gles"}, error);
  ASSERT_TRUE(plain) << error;
  EXPECT_DOUBLE_EQ(plain->screenshotAt, 0);
  EXPECT_EQ(plain->maxFps, 30);
  EXPECT_FALSE(plain->vsync);
  EXPECT_TRUE(plain->gles);
}

// Each case is refused as a whole, even where one of its options would be valid alone.
TEST(ScreenshotOptionsTest, RejectsWhatCannotWork) {
  const std::vector<std::vector<const char*>> bad = {
      {"--at", "2"},                            // no picture to take
      {"--screenshot", "a.png", "--headless"},  // nothing draws headless
      {"--screenshot", "a.png", "--at", "-1"},  // before the start
      {"--screenshot", "a.png", "--at", "soon"},
      {"--screenshot"},
      {"--screenshot", ""},
      {"--fps", "0"},
      {"--fps", "60fps"},
  };
  for (const auto& args : bad) {
    // Made anew for each case, so a text left by an earlier one cannot pass the check below.
    std::string error;
    EXPECT_FALSE(ParseArgs(args, error)) << args.front() << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
