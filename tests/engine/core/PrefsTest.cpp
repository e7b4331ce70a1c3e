/*
 * Checks that preferences survive reopening, that a damaged or unusual file gives defaults and is
 * put aside, and that atomic writes leave one complete file. The preferences tests mostly plant a
 * file in a fresh folder, open Prefs on it and compare the values and the log. The log capture is
 * opened before Prefs so that a warning from loading is caught. WriteFileAtomically returns an
 * empty string on success and an error text otherwise, which the write tests rely on. One of them
 * forks, so two real processes compete for the same file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Prefs.h"
#include "support/TestEngine.h"

namespace fs = std::filesystem;

namespace {

TEST(PrefsTest, RoundTripAcrossInstances) {
  const std::string dir = testing_support::FreshDir("prefs-roundtrip");
  const std::string path = dir + "/prefs.json";
  {
    engine::Prefs p(path);
    p.SetInt("rate_us", 2);
    p.SetString("TaskData", "[{\"id\":1}]");
    // Set first and then deleted, so the second instance shows that the removal reached the file
    // too.
    p.SetInt("gone", 1);
    p.DeleteKey("gone");
  }
  engine::Prefs q(path);
  EXPECT_EQ(q.GetInt("rate_us"), 2);
  EXPECT_EQ(q.GetString("TaskData"), "[{\"id\":1}]");
  EXPECT_FALSE(q.HasKey("gone"));
  EXPECT_EQ(q.GetInt("missing", 5), 5);
  EXPECT_FALSE(fs::exists(engine::AtomicWriteTempPath(path)));
}

TEST(PrefsTest, DamagedFileGivesDefaultsAndIsKeptAside) {
  const std::string dir = testing_support::FreshDir("prefs-damaged");
  const std::string path = dir + "/prefs.json";
  std::ofstream(path) << "{\"ints\": {\"rate_us\": 1";  // cut short
  engine::LogCapture log;
  engine::Prefs p(path);
  // The text before the cut says 1, but nothing is salvaged from a damaged file, so the given
  // default comes back.
  EXPECT_EQ(p.GetInt("rate_us", 0), 0);
  EXPECT_TRUE(log.Contains("damaged", engine::LogLevel::Warning));
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    // Only the start of the name is compared, because a varying part may follow "damaged-".
    if (entry.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) {
      ++kept;
      std::ifstream in(entry.path());
      std::string text((std::istreambuf_iterator<char>(in)), {});
      // The player's data is kept byte for byte, cut end included.
      EXPECT_EQ(text, "{\"ints\": {\"rate_us\": 1");
    }
  }
  EXPECT_EQ(kept, 1);
}

TEST(PrefsTest, WrongValueTypesCountAsDamage) {
  const std::string dir = testing_support::FreshDir("prefs-types");
  const std::string path = dir + "/prefs.json";
  // Valid JSON, yet "ints" holds a string: the types are checked as well as the syntax.
  std::ofstream(path) << R"({"ints": {"a": "x"}, "strings": {}})";
  engine::LogCapture log;
  engine::Prefs p(path);
  EXPECT_FALSE(p.HasKey("a"));
  EXPECT_TRUE(log.Contains("damaged"));
}

// Numbers an int cannot hold are damage too: converting them was undefined (1e300, found by the
// prefs fuzzer) or wrapped silently (2^32 read as 0).
TEST(PrefsTest, IntegersOutOfRangeOrFractionalCountAsDamage) {
  struct Case {
    const char* value;
    bool loads;
    int expected;
  };
  // The accepted rows include both limits of a 32-bit int, and 2147483648 and -2147483649 are the
  // first values beyond them. What counts is the value and not the notation: 3.0 is whole and
  // loads as 3, while 2.5 and true do not load.
  const Case cases[] = {
      {"1e300", false, 0},
      {"-1e300", false, 0},
      {"4294967296", false, 0},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"18446744073709551615", false, 0},
      {"2.5", false, 0},
      {"true", false, 0},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483648},
      {"3.0", true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string dir = testing_support::FreshDir("prefs-range");
    const std::string path = dir + "/prefs.json";
    std::ofstream(path) << R"({"ints": {"a": )" << c.value << R"(, "b": 7}, "strings": {}})";
    engine::LogCapture log;
    engine::Prefs p(path);
    EXPECT_EQ(p.HasKey("a"), c.loads);
    EXPECT_EQ(p.GetInt("a", 0), c.expected);
    // "b" is valid in every row, yet reads as 0 when "a" is refused: one bad value rejects the
    // whole file, not just its own key.
    EXPECT_EQ(p.GetInt("b", 0), c.loads ? 7 : 0);
    EXPECT_EQ(log.Contains("damaged", engine::LogLevel::Warning), !c.loads);
  }
}

TEST(PrefsTest, EngineKeepsPrefsInItsDataFolder) {
  std::string dir;
  {
    testing_support::TestEngine e("prefs-engine");
    // Copied out, because the engine is destroyed at the closing brace and the folder name is
    // needed after that.
    dir = e.dir();
    e->prefs().SetInt("first_load", 1);
  }
  testing_support::TestEngine again("prefs-engine-again");
  engine::Prefs reread(dir + "/prefs.json");
  EXPECT_EQ(reread.GetInt("first_load"), 1);
}

// Preferences are outside input too: a pipe must not block the start, a device must not be read
// until memory runs out, nesting must not overflow the parser. Each is moved aside unread and
// the defaults are used.
TEST(PrefsTest, WhatIsNoPreferencesFileIsMovedAsideUnread) {
  // The place function is a plain pointer, which works because none of the lambdas captures
  // anything.
  struct Case {
    const char* what;
    void (*place)(const std::string& path);
    const char* why;
  };
  // The size row is one byte over 16777216 (16 MiB). In the nesting row 15 bytes come before the
  // brackets, so a refusal at byte 77 means the parser stops some sixty brackets in, far short of
  // the 60000.
  const Case cases[] = {
      {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "is not a regular file"},
      {"a link to an endless device",
       [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "is not a regular file"},
      {"a file over the size limit",
       [](const std::string& p) {
         std::ofstream(p) << "{}";
         fs::resize_file(p, engine::kMaxDataFileBytes + 1);  // sparse
       },
       "more than the 16777216"},
      {"deep nesting",
       [](const std::string& p) {
         std::ofstream(p) << R"({"ints": {"a": )" << std::string(60000, '[')
                          << std::string(60000, ']') << "}}";
       },
       "nested too deeply at byte 77"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = testing_support::FreshDir("prefs-not-regular");
    const std::string path = dir + "/prefs.json";
    c.place(path);
    engine::LogCapture log;
    engine::Prefs p(path);
    // The default is 4 and not 0, so it cannot be mistaken for a value read from the file.
    EXPECT_EQ(p.GetInt("a", 4), 4);
    EXPECT_TRUE(log.Contains(c.why, engine::LogLevel::Warning));
    // symlink_status looks at the link itself. A plain exists would follow it and so judge the
    // device behind it.
    EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << "moved aside";
    p.SetInt("a", 5);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << "and replaced by a plain file";
    // A second instance reads the value while the first is still open, so SetInt must have written
    // the file by itself, without waiting for destruction.
    EXPECT_EQ(engine::Prefs(path).GetInt("a"), 5);
  }
}

TEST(AtomicWriteTest, FailedWriteLeavesOldFileIntact) {
  const std::string dir = testing_support::FreshDir("atomic");
  const std::string path = dir + "/save.json";
  ASSERT_EQ(engine::WriteFileAtomically(path, "old"), "");
  // A folder where the temporary file must go makes the write fail.
  fs::create_directory(engine::AtomicWriteTempPath(path));
  // The write uses the same temporary name that was just blocked, so it fails before the real file
  // is touched.
  EXPECT_NE(engine::WriteFileAtomically(path, "new"), "");
  std::string text;
  ASSERT_TRUE(engine::ReadFile(path, text));
  EXPECT_EQ(text, "old");
}

}  // namespace

namespace {

// A link is followed: the file it names is replaced (its temporary file beside it), the link
// stays. A dangling link names no file: the link itself is replaced.
TEST(AtomicWriteTest, ALinkIsFollowedAndStays) {
  const std::string dir = testing_support::FreshDir("atomic-link");
  fs::create_directory(dir + "/elsewhere");
  const std::string target = dir + "/elsewhere/real.json";
  const std::string link = dir + "/save.json";
  std::ofstream(target) << "old";
  fs::create_symlink(target, link);
  // Compared as a prefix, since more may follow the infix. The path has to start with the target's
  // name and not the link's.
  EXPECT_EQ(engine::AtomicWriteTempPath(link).rfind(target + engine::kAtomicTempInfix, 0), 0u);
  ASSERT_EQ(engine::WriteFileAtomically(link, "new"), "");
  EXPECT_TRUE(fs::is_symlink(link));
  std::string text;
  ASSERT_TRUE(engine::ReadFile(target, text));
  EXPECT_EQ(text, "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir + "/elsewhere"), fs::directory_iterator()), 1)
      << "no temporary file left beside the target";

  const std::string dangling = dir + "/dangling.json";
  // Not even the folder of the target exists, so following the link could not succeed.
  fs::create_symlink(dir + "/nowhere/missing.json", dangling);
  ASSERT_EQ(engine::WriteFileAtomically(dangling, "fresh"), "");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dangling)));
}

// Two processes writing one file at the same time (two games on one data folder): every write
// succeeds, and a reader only ever finds one complete file or the other, never a mix.
TEST(AtomicWriteTest, TwoProcessesWritingOneFileNeverMixTheirWrites) {
  const std::string dir = testing_support::FreshDir("atomic-two-writers");
  const std::string path = dir + "/save.json";
  // Two different letters, 64 KiB each: a file with parts of both, or one cut short, equals
  // neither string.
  const std::string mine(64 * 1024, 'a'), theirs(64 * 1024, 'b');
  constexpr int kWrites = 300;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child must leave through _exit. Returning would run the rest of the test, and of the test
  // program, a second time. Its memory is separate, so failures travel back in the exit status.
  if (child == 0) {
    int failures = 0;
    for (int i = 0; i < kWrites; ++i)
      failures += engine::WriteFileAtomically(path, theirs, false).empty() ? 0 : 1;
    ::_exit(failures > 0 ? 1 : 0);
  }
  int failures = 0, mixed = 0;
  std::string firstError;
  for (int i = 0; i < kWrites; ++i) {
    const std::string error = engine::WriteFileAtomically(path, mine, false);
    // The counter goes up on each failure, but only the first message is kept for the report.
    if (!error.empty() && failures++ == 0) firstError = error;
    std::string text;
    // Reading between the parent's own writes catches the child's work halfway. Either complete
    // content is fine, since the child may have written last.
    if (engine::ReadFile(path, text) && text != mine && text != theirs) ++mixed;
  }
  int status = 0;
  // Waits until the child has finished its writes, so that the checks below see the final state of
  // the folder.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(failures, 0) << firstError;
  // WIFEXITED comes first, because a child killed by a signal has no meaningful exit status.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process's writes failed";
  EXPECT_EQ(mixed, 0);
  std::string last;
  ASSERT_TRUE(engine::ReadFile(path, last));
  EXPECT_TRUE(last == mine || last == theirs);
  // One entry means save.json alone: neither process left a temporary file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

}  // namespace
