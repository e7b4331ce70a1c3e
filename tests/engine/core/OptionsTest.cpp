#include <gtest/gtest.h>

#include "engine/app/Options.h"

namespace {

std::optional<engine::AppOptions> Parse(std::vector<const char*> args, std::string& error) {
  args.insert(args.begin(), "horsegame");
  return engine::ParseOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(OptionsTest, ParsesEveryFlag) {
  std::string error;
  auto o = Parse({"--headless", "--seconds", "2.5", "--scene", "Main", "--data-dir", "/tmp/x",
                  "--seed", "42", "--taps", "0.5,1,2"},
                 error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_DOUBLE_EQ(*o->seconds, 2.5);
  EXPECT_EQ(o->scene, "Main");
  EXPECT_EQ(o->dataDir, "/tmp/x");
  EXPECT_EQ(*o->seed, 42u);
  EXPECT_EQ(o->tapsAt, (std::vector<double>{0.5, 1, 2}));
}

TEST(OptionsTest, WindowedVirtualClockIsOffUnlessAsked) {
  std::string error;
  auto plain = Parse({"--autoplay"}, error);
  ASSERT_TRUE(plain) << error;
  EXPECT_FALSE(plain->virtualClock);
  auto o = Parse({"--virtual-clock", "--autoplay", "--levels", "3"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->virtualClock);
  EXPECT_FALSE(o->headless);
  EXPECT_EQ(o->levels, 3);
}

TEST(OptionsTest, RejectsBadInput) {
  const std::vector<std::vector<const char*>> bad = {
      {"--seconds"},          {"--seconds", "abc"}, {"--seconds", "-1"},
      {"--seconds", "nan"},   {"--seed", "12x"},    {"--seed", "-3"},
      {"--taps", "1,,x"},      {"--bogus"},          {"--scene"},
  };
  for (const auto& args : bad) {
    std::string error;
    EXPECT_FALSE(Parse(args, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
