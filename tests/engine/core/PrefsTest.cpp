#include <gtest/gtest.h>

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
  EXPECT_EQ(p.GetInt("rate_us", 0), 0);
  EXPECT_TRUE(log.Contains("damaged", engine::LogLevel::Warning));
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) {
      ++kept;
      std::ifstream in(entry.path());
      std::string text((std::istreambuf_iterator<char>(in)), {});
      EXPECT_EQ(text, "{\"ints\": {\"rate_us\": 1");
    }
  }
  EXPECT_EQ(kept, 1);
}

TEST(PrefsTest, WrongValueTypesCountAsDamage) {
  const std::string dir = testing_support::FreshDir("prefs-types");
  const std::string path = dir + "/prefs.json";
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
    EXPECT_EQ(p.GetInt("b", 0), c.loads ? 7 : 0);
    EXPECT_EQ(log.Contains("damaged", engine::LogLevel::Warning), !c.loads);
  }
}

TEST(PrefsTest, EngineKeepsPrefsInItsDataFolder) {
  std::string dir;
  {
    testing_support::TestEngine e("prefs-engine");
    dir = e.dir();
    e->prefs().SetInt("first_load", 1);
  }
  testing_support::TestEngine again("prefs-engine-again");
  engine::Prefs reread(dir + "/prefs.json");
  EXPECT_EQ(reread.GetInt("first_load"), 1);
}

TEST(AtomicWriteTest, FailedWriteLeavesOldFileIntact) {
  const std::string dir = testing_support::FreshDir("atomic");
  const std::string path = dir + "/save.json";
  ASSERT_EQ(engine::WriteFileAtomically(path, "old"), "");
  // A folder where the temporary file must go makes the write fail.
  fs::create_directory(engine::AtomicWriteTempPath(path));
  EXPECT_NE(engine::WriteFileAtomically(path, "new"), "");
  std::string text;
  ASSERT_TRUE(engine::ReadFile(path, text));
  EXPECT_EQ(text, "old");
}

}  // namespace
