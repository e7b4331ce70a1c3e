/*
 * Checks the game's command-line parser: the flags and values it takes, the message for a refusal,
 * and what it does with the data folder. The tests pass argument lists through a helper that
 * builds an argv and returns either the options or nothing plus an error text. Accepted limits and
 * refused values sit in tables, where a new case is one more row. The fixture supplies a fresh
 * folder with one plain file in it and unsets HORSEGAME_DATA_DIR, so the caller's environment
 * cannot change a result. The final test covers the usage text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Options.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

// Takes the arguments without the program name and puts one in front, as a real argv has. An empty
// result means refusal, with the reason in error.
std::optional<engine::AppOptions> Parse(std::vector<std::string> args, std::string& error) {
  args.insert(args.begin(), "horsegame");
  std::vector<const char*> argv;
  // These pointers borrow the strings in args, so args must not change between here and the parse.
  for (const auto& a : args) argv.push_back(a.c_str());
  return engine::ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

// Quotes each argument so that empty ones and stray spaces show in a failure message: {"--levels",
// ""} becomes '--levels' ''.
std::string Joined(const std::vector<std::string>& args) {
  std::string s;
  for (const auto& a : args) s += (s.empty() ? "'" : " '") + a + "'";
  return s;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // A null value unsets the variable for the scope, whereas an empty string sets it to empty; the
  // parser tests need both.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string, because the buffer getenv returns may change once the variable is set
    // again.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  // An empty old_ means that the variable did not exist, so it is removed again and not set to "".
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  // A copy would restore the old value a second time, at the wrong moment.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing_support::FreshDir("options");
    // A plain file, for the cases where a folder is expected and something else is found.
    file_ = dir_ + "/a-file";
    std::ofstream(file_) << "not a folder";
  }
  std::string dir_, file_;
  // Built with the fixture, so the variable is already unset when a test body starts. A ScopedEnv
  // inside a test nests within this one and puts back the unset state first.
  ScopedEnv env_{"HORSEGAME_DATA_DIR", nullptr};
};

TEST_F(OptionsTest, ParsesEveryFlag) {
  std::string error;
  // Does not exist yet: parsing has to create it, which the end of the test confirms.
  const std::string data = dir_ + "/data";
  // Two flags are left out on purpose: --headless is refused together with --screenshot, and
  // --help has tests of its own.
  auto o = Parse({"--autoplay",
                  "--levels",
                  "12",
                  "--seconds",
                  "2.5",
                  "--scene",
                  "Main",
                  "--data-dir",
                  data,
                  "--seed",
                  "42",
                  "--taps",
                  "0.5,1,2",
                  "--fullscreen",
                  "--screenshot",
                  dir_ + "/shot.png",
                  "--at",
                  "3",
                  "--fps",
                  "30",
                  "--no-vsync",
                  "--gles",
                  "--virtual-clock",
                  "--report",
                  dir_ + "/report.json"},
                 error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->autoplay);
  EXPECT_EQ(o->levels, 12);
  // Seconds and seed are optionals, so "not given" stays distinct from a given 0. The dereference
  // is covered by the ASSERT on the whole result above.
  EXPECT_DOUBLE_EQ(*o->seconds, 2.5);
  EXPECT_EQ(o->scene, "Main");
  EXPECT_EQ(o->dataDir, data);
  EXPECT_EQ(*o->seed, 42u);
  EXPECT_EQ(o->tapsAt, (std::vector<double>{0.5, 1, 2}));
  EXPECT_TRUE(o->fullscreen);
  EXPECT_EQ(o->screenshotPath, dir_ + "/shot.png");
  EXPECT_DOUBLE_EQ(o->screenshotAt, 3);
  EXPECT_EQ(o->maxFps, 30);
  EXPECT_FALSE(o->vsync);
  EXPECT_TRUE(o->gles);
  EXPECT_TRUE(o->virtualClock);
  EXPECT_EQ(o->reportPath, dir_ + "/report.json");
  EXPECT_FALSE(o->headless);
  EXPECT_FALSE(o->help);
  // The data folder is made, and the check leaves nothing in it.
  EXPECT_TRUE(fs::is_directory(data));
  // Whether the folder can be written to is checked during parsing, and a leftover from that check
  // would show here.
  EXPECT_TRUE(fs::is_empty(data));
}

TEST_F(OptionsTest, NothingGivenKeepsTheDefaults) {
  std::string error;
  auto o = Parse({}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_FALSE(o->headless || o->autoplay || o->virtualClock || o->help);
  EXPECT_EQ(o->levels, 1);
  EXPECT_FALSE(o->seconds);
  EXPECT_FALSE(o->seed);
  EXPECT_TRUE(o->vsync);
  // 0 means that no limit was given. It cannot be confused with a typed value, since --fps accepts
  // nothing below 1.
  EXPECT_EQ(o->maxFps, 0);
  // Holds because the fixture unset the environment variable, so neither source names a folder.
  EXPECT_TRUE(o->dataDir.empty());
}

TEST_F(OptionsTest, TakesValuesAtTheirLimits) {
  // The predicate lets a row look at whichever field its flag sets.
  struct Case {
    std::vector<std::string> args;
    std::function<bool(const engine::AppOptions&)> holds;
  };
  // Both ends of a range are taken as valid. 18446744073709551615 is UINT64_MAX, the largest seed
  // that fits. A decimal point may come first or last (".5", "2."), a value may be joined with
  // "=", and tap times keep their order as typed: "86400,0" is not sorted.
  const std::vector<Case> cases = {
      {{"--levels", "100000"}, [](auto& o) { return o.levels == 100000; }},
      {{"--levels=3"}, [](auto& o) { return o.levels == 3; }},
      {{"--levels", "010"}, [](auto& o) { return o.levels == 10; }},  // decimal, not octal
      {{"--seed", "0"}, [](auto& o) { return o.seed == 0u; }},
      {{"--seed", "18446744073709551615"}, [](auto& o) { return o.seed == UINT64_MAX; }},
      {{"--seconds", "0"}, [](auto& o) { return o.seconds == 0.0; }},
      {{"--seconds", "86400"}, [](auto& o) { return o.seconds == 86400.0; }},
      {{"--seconds", ".5"}, [](auto& o) { return o.seconds == 0.5; }},
      {{"--seconds", "2."}, [](auto& o) { return o.seconds == 2.0; }},
      {{"--fps", "1"}, [](auto& o) { return o.maxFps == 1; }},
      {{"--fps", "1000"}, [](auto& o) { return o.maxFps == 1000; }},
      {{"--taps", "86400,0"},
       [](auto& o) {
         return o.tapsAt == std::vector<double>{86400, 0};
       }},
      {{"--taps", "1.25"}, [](auto& o) { return o.tapsAt == std::vector<double>{1.25}; }},
      {{"-h"}, [](auto& o) { return o.help; }},
      {{"--help", "--headless"}, [](auto& o) { return o.help && o.headless; }},
  };
  for (const auto& c : cases) {
    std::string error;
    auto o = Parse(c.args, error);
    // Must be an ASSERT, because the next line dereferences the result.
    ASSERT_TRUE(o) << Joined(c.args) << ": " << error;
    EXPECT_TRUE(c.holds(*o)) << Joined(c.args);
  }
}

TEST_F(OptionsTest, RefusesBadValuesWithTheFlagsNeed) {
  const std::string shot = dir_ + "/shot.png";
  // The expected text is a part of the message, so a row may spell out the ending ("got '2e0'") or
  // stop at the flag's need.
  struct Case {
    std::vector<std::string> args;
    std::string error;  // the message must contain this
  };
  // These texts state the ranges the parser enforces. Changing a limit means changing it here and
  // in the rows on either side of it, here and in the test above.
  const std::string levels = "--levels needs a whole number of levels from 1 to 100000";
  const std::string seconds = "--seconds needs a number of seconds from 0 to 86400";
  const std::string at = "--at needs a number of seconds from 0 to 86400";
  const std::string taps = "--taps needs simulated seconds from 0 to 86400 separated by commas";
  const std::string seed = "--seed needs a whole number from 0 to 18446744073709551615";
  const std::string fps = "--fps needs a whole number from 1 to 1000";
  // The rows sit just outside the limits or use notations that common number parsers accept, such
  // as exponents, hex, a sign, inf and nan. 18446744073709551616 is UINT64_MAX + 1 and must be
  // refused, not wrapped to 0. A flag in the place of a value counts as a missing value, so
  // "--levels --autoplay" does not swallow --autoplay. The --at rows bring --screenshot along,
  // since --at alone is refused for another reason. After "--", even a known flag is a plain
  // argument.
  const std::vector<Case> cases = {
      // Whole numbers: decimal digits within the limit, nothing else.
      {{"--levels", "2e0"}, levels + ", got '2e0'"},
      {{"--levels", "0x2"}, levels + ", got '0x2'"},
      {{"--levels", "1.5"}, levels},
      {{"--levels", "0"}, levels},
      {{"--levels", "100001"}, levels},
      {{"--levels", "-1"}, levels},
      {{"--levels", "+2"}, levels},
      {{"--levels", " 2"}, levels},
      {{"--levels", ""}, levels},
      {{"--levels"}, levels},
      {{"--levels", "--autoplay"}, levels},
      {{"--seed", "-3"}, seed},
      {{"--seed", "12x"}, seed},
      {{"--seed", "0x10"}, seed},
      {{"--seed", "1e3"}, seed},
      {{"--seed", "18446744073709551616"}, seed},
      {{"--seed", ""}, seed},
      {{"--fps", "0"}, fps},
      {{"--fps", "1001"}, fps},
      {{"--fps", "60.0"}, fps},
      {{"--fps", "0x3c"}, fps},
      {{"--fps", "-60"}, fps},
      // Seconds: digits with one decimal point, at most a day.
      {{"--seconds", "1e308"}, seconds + " (like 2 or 0.5), got '1e308'"},
      {{"--seconds", "86400.5"}, seconds},
      {{"--seconds", "inf"}, seconds},
      {{"--seconds", "nan"}, seconds},
      {{"--seconds", "-1"}, seconds},
      {{"--seconds", "0x1p3"}, seconds},
      {{"--seconds", "1.2.3"}, seconds},
      {{"--seconds", "."}, seconds},
      {{"--seconds", "abc"}, seconds},
      {{"--seconds", ""}, seconds},
      {{"--seconds"}, seconds},
      {{"--screenshot", shot, "--at", "1e308"}, at + " (like 2 or 0.5), got '1e308'"},
      {{"--screenshot", shot, "--at", "-0.5"}, at},
      {{"--screenshot", shot, "--at", "infinity"}, at},
      {{"--taps", "1,,x"}, taps + ", got '1,,x'"},
      {{"--taps", ",1"}, taps},
      {{"--taps", "1,"}, taps},
      {{"--taps", "1;2"}, taps},
      {{"--taps", "1e3"}, taps},
      {{"--taps", "-1"}, taps},
      {{"--taps", "0.5,nan"}, taps},
      {{"--taps", "100000"}, taps},
      {{"--taps", ""}, taps},
      // Names and files: not empty, not a flag taken for a value; files in a folder that exists.
      {{"--scene"}, "--scene needs a scene name"},
      {{"--scene", ""}, "--scene needs a scene name, got ''"},
      {{"--scene", "--headless"}, "--scene needs a scene name, got '--headless'"},
      {{"--data-dir", "--headless"}, "--data-dir needs a folder name, got '--headless'"},
      {{"--data-dir="}, "--data-dir needs a folder name"},
      {{"--screenshot", ""}, "--screenshot needs a PNG file name in an existing folder"},
      {{"--screenshot", dir_}, "--screenshot needs a PNG file name in an existing folder"},
      {{"--screenshot", dir_ + "/no/such/x.png"}, "--screenshot needs a PNG file name"},
      {{"--report", ""}, "--report needs a file name in an existing folder, got ''"},
      {{"--report", dir_}, "--report needs a file name in an existing folder"},
      {{"--report", "/no/such/folder/r.json"}, "--report needs a file name"},
      // Each flag once.
      {{"--levels", "2", "--levels", "3"}, "--levels is given more than once"},
      {{"--taps", "1", "--taps", "2"}, "--taps is given more than once"},
      {{"--data-dir", dir_, "--data-dir", dir_}, "--data-dir is given more than once"},
      {{"--headless", "--headless"}, "--headless is given more than once"},
      {{"--no-vsync", "--no-vsync"}, "--no-vsync is given more than once"},
      // Switches take no value; unknown words are named.
      {{"--headless=0"}, "--headless takes no value"},
      {{"--no-vsync=1"}, "--no-vsync takes no value"},
      {{"--bogus"}, "unknown flag '--bogus' (try --help)"},
      {{"-headless"}, "unknown flag '-headless'"},
      {{"play"}, "unexpected argument 'play'"},
      {{"--", "--headless"}, "unexpected argument '--headless'"},
      // Flags that do not go together.
      {{"--at", "1"}, "--at only goes with --screenshot FILE"},
      {{"--screenshot", shot, "--headless"}, "--screenshot needs rendering"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.args, error)) << Joined(c.args);
    // A substring search, so the message may hold more than the expected part; the full text is
    // printed when the part is absent.
    EXPECT_NE(error.find(c.error), std::string::npos)
        << Joined(c.args) << ": got \"" << error << "\", expected \"" << c.error << "\"";
  }
}

TEST_F(OptionsTest, RefusesADataFolderTheGameCannotUse) {
  struct Case {
    std::string dir;
    std::string error;
  };
  // The rows fail at successive stages: no name, a name that is a file, a folder that cannot be
  // made below a file, and an existing folder that takes no new file. Each stage has its own
  // wording, so the message tells which one failed.
  const std::vector<Case> cases = {
      {"", "--data-dir needs a folder name, got ''"},
      {file_, "--data-dir '" + file_ + "' is not a folder"},
      {file_ + "/saves", "--data-dir '" + file_ + "/saves' cannot be created"},
      // A folder that exists but takes no file, even for root.
      {"/proc", "--data-dir '/proc' cannot be written to"},
      {"/proc/horsegame-saves", "--data-dir '/proc/horsegame-saves' cannot be created"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse({"--headless", "--data-dir", c.dir}, error)) << c.dir;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.dir << ": got \"" << error << "\"";
  }
}

TEST_F(OptionsTest, ChecksTheDataFolderFromTheEnvironmentToo) {
  std::string error;
  {
    // Overrides the fixture's unset state up to the closing brace. The value is an existing file,
    // which must be refused as a folder.
    ScopedEnv env("HORSEGAME_DATA_DIR", file_.c_str());
    EXPECT_FALSE(Parse({"--headless"}, error));
    // The message names the variable, not --data-dir, so the player learns where the bad value
    // came from.
    EXPECT_NE(error.find("HORSEGAME_DATA_DIR '" + file_ + "' is not a folder"), std::string::npos)
        << error;
    // The flag wins over the environment, and only the folder used is checked.
    auto o = Parse({"--data-dir", dir_ + "/flag"}, error);
    // The variable still points at the file here, so success shows that it was not looked at.
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->dataDir, dir_ + "/flag");
  }
  {
    // If the empty value were taken as a folder name, this would fail like the empty --data-dir
    // does.
    ScopedEnv env("HORSEGAME_DATA_DIR", "");  // empty is unset
    EXPECT_TRUE(Parse({"--headless"}, error)) << error;
  }
}

TEST_F(OptionsTest, HelpMakesNoFolder) {
  std::string error;
  const std::string data = dir_ + "/never-made";
  // Help succeeds with a folder given, but the step that creates and checks the folder is skipped.
  auto o = Parse({"--help", "--data-dir", data}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->help);
  EXPECT_FALSE(fs::exists(data));
}

TEST_F(OptionsTest, UsageListsTheFlagsWithTheirValuesThenTheKeys) {
  const std::string text = engine::UsageText("horsegame");
  // rfind with position 0 tests for a prefix: it can match only at the very start.
  EXPECT_EQ(text.rfind("Usage: horsegame [flags]\n", 0), 0u) << text;
  // Searched with two spaces in front, which matches an indented entry of the list and not a
  // mention within a sentence.
  for (const char* flag :
       {"--headless", "--autoplay", "--levels N", "--seconds S", "--scene NAME", "--data-dir DIR",
        "--seed N", "--taps T1,T2,...", "--fullscreen", "--screenshot FILE", "--at SECONDS",
        "--fps N", "--no-vsync", "--gles", "--virtual-clock", "--report FILE", "-h,--help"})
    EXPECT_NE(text.find("  " + std::string(flag)), std::string::npos) << flag << "\n" << text;
  EXPECT_NE(text.find("(also: HORSEGAME_DATA_DIR)"), std::string::npos);
  const size_t keys = text.find("Keys: Space, click, tap or the gamepad's south button");
  // Must hold before going on, because the position serves as the start of the searches below.
  ASSERT_NE(keys, std::string::npos) << text;
  EXPECT_GT(keys, text.find("--help"));
  // Searching from the keys line onward keeps the flag list from satisfying these checks;
  // "fullscreen" occurs there as well.
  EXPECT_NE(text.find("F11 fullscreen", keys), std::string::npos);
  EXPECT_NE(text.find("F12 screenshot", keys), std::string::npos);
  EXPECT_TRUE(text.ends_with("Esc quits.\n")) << text;
}

}  // namespace
