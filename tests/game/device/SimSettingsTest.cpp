// sim.json is outside input: good values are applied, every bad or unknown one is named in a
// warning and keeps its default; the journal is one JSON line per call and never blocks.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/device/ClientJournal.h"
#include "game/device/SimSettings.h"
#include "support/TestEngine.h"

using Device::AdFormat;
using Device::SimSettings;

namespace {

TEST(SimSettings, ReadsEverySection) {
  engine::LogCapture log;
  const SimSettings s = Device::ParseSimSettings(R"({
    "initLatency": 0.5, "viewerClosesAfter": -1, "screenDpi": 480,
    "formats": {"interstitial": {"fill": 0.25, "latency": 2, "duration": 7, "showFailure": true},
                "rewarded": {"earlyClose": true, "earlyCloseAfter": 2.5, "loadError": true},
                "banner": {"height": 90}},
    "network": {"atStart": "none", "returnsAt": 12, "returnsAs": "carrier", "pingLatency": 0.3,
                "dropPings": true},
    "consent": {"status": "required", "privacyOptionsRequired": true, "error": "load",
                "formAvailable": false, "userConsents": false, "latency": 1, "formSeconds": 4},
    "services": {"gamesSignIn": false, "notificationsGranted": false}
  })",
                                                 "sim.json");
  // An unknown key or a bad value would log a warning, so an empty log shows that all the keys
  // above are known and their values accepted.
  EXPECT_TRUE(log.records().empty());
  EXPECT_EQ(s.initLatency, 0.5);
  // -1 is the lowest value allowed here, so it must be taken as it is and not reported as out of
  // range.
  EXPECT_EQ(s.viewerClosesAfter, -1);
  EXPECT_EQ(s.screenDpi, 480);
  // The numbers compared exactly, such as 0.25 and 2.5, have an exact binary form, so no tolerance
  // is needed.
  EXPECT_EQ(s.format(AdFormat::Interstitial).fill, 0.25);
  EXPECT_EQ(s.format(AdFormat::Interstitial).latency, 2);
  EXPECT_EQ(s.format(AdFormat::Interstitial).duration, 7);
  EXPECT_TRUE(s.format(AdFormat::Interstitial).showFailure);
  EXPECT_TRUE(s.format(AdFormat::Rewarded).earlyClose);
  EXPECT_EQ(s.format(AdFormat::Rewarded).earlyCloseAfter, 2.5);
  EXPECT_TRUE(s.format(AdFormat::Rewarded).loadError);
  // The key is "height" in the file but the value lands in bannerHeight.
  EXPECT_EQ(s.format(AdFormat::Banner).bannerHeight, 90);
  EXPECT_EQ(s.network.atStart, Device::NetworkKind::None);
  EXPECT_EQ(s.network.returnsAt, 12);
  EXPECT_EQ(s.network.returnsAs, Device::NetworkKind::Carrier);
  EXPECT_TRUE(s.network.dropPings);
  EXPECT_EQ(s.consent.status, Device::ConsentSimStatus::Required);
  EXPECT_EQ(s.consent.error, Device::ConsentSimError::Load);
  EXPECT_FALSE(s.consent.formAvailable);
  EXPECT_FALSE(s.consent.userConsents);
  EXPECT_EQ(s.consent.formSeconds, 4);
  EXPECT_FALSE(s.services.gamesSignIn);
  EXPECT_FALSE(s.services.notificationsGranted);
}

// One bad document and a part of the warning it must cause. The strings are not owned, so they
// must outlive the tests; the name becomes part of the test's name and may hold only letters,
// digits and underscores.
struct BadCase {
  const char* name;
  const char* text;
  const char* warning;  // what the warning names
};

// 70 nested arrays, past the limit of 64. It stands at file scope because its test case keeps only
// the c_str() pointer, which must still be valid when the test runs.
const std::string kDeep = std::string(70, '[') + std::string(70, ']');

class BadSimValues : public ::testing::TestWithParam<BadCase> {};

// Each case must log its warning and nothing at error level, since bad settings are survivable.
// The same four fields are then compared with a freshly made SimSettings, so a value that was
// refused but still stored would show.
TEST_P(BadSimValues, AreNamedAndKeepTheirDefaults) {
  engine::LogCapture log;
  const SimSettings s = Device::ParseSimSettings(GetParam().text, "sim.json");
  const SimSettings defaults;
  EXPECT_TRUE(log.Contains(GetParam().warning, engine::LogLevel::Warning)) << GetParam().warning;
  for (const auto& r : log.records()) EXPECT_NE(r.level, engine::LogLevel::Error) << r.message;
  EXPECT_EQ(s.format(AdFormat::Interstitial).fill, defaults.format(AdFormat::Interstitial).fill);
  EXPECT_EQ(s.network.atStart, defaults.network.atStart);
  EXPECT_EQ(s.consent.status, defaults.consent.status);
  EXPECT_EQ(s.viewerClosesAfter, defaults.viewerClosesAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSimValues,
    ::testing::Values(
        BadCase{"fill_over_one", R"({"formats": {"interstitial": {"fill": 1.5}}})",
                "formats.interstitial.fill is 1.5 (allowed 0 to 1)"},
        BadCase{"fill_text", R"({"formats": {"interstitial": {"fill": "all"}}})",
                "formats.interstitial.fill is not a number"},
        BadCase{"unknown_format", R"({"formats": {"video": {}}})", "unknown key formats.video"},
        BadCase{"unknown_root", R"({"adverts": true})", "unknown key adverts"},
        BadCase{"bad_network", R"({"network": {"atStart": "5g"}})",
                "network.atStart is not one of"},
        BadCase{"bad_consent", R"({"consent": {"status": 3}})", "consent.status is not one of"},
        BadCase{"not_bool", R"({"network": {"dropPings": 1}})",
                "network.dropPings is not true or false"},
        BadCase{"section_not_object", R"({"consent": []})", "consent is not an object"},
        BadCase{"negative_latency", R"({"formats": {"interstitial": {"latency": -1}}})",
                "formats.interstitial.latency is -1"},
        BadCase{"too_long", R"({"viewerClosesAfter": 1e9})", "viewerClosesAfter is 1000000000 (allowed -1 to 3600)"},
        BadCase{"not_json", "{\"formats\": [1,\n 2,,]}", "line 2, column"},
        BadCase{"not_object", "[1, 2]", "the document is not an object"},
        BadCase{"deep", kDeep.c_str(), "nested deeper than 64"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimSettings, AMissingFileGivesTheDefaultsQuietlyAndAPipeIsNotRead) {
  const std::string dir = testing_support::FreshDir("sim-files");
  engine::LogCapture log;
  const SimSettings missing = Device::LoadSimSettings(dir + "/sim.json");
  // Having no settings file is the normal case, so it must not even warn.
  EXPECT_TRUE(log.records().empty());
  EXPECT_EQ(missing.network.atStart, Device::NetworkKind::LocalArea);
  // Opening a pipe for reading waits until somebody writes to it, and nobody does here. The loader
  // therefore has to look at the kind of file before it opens it, or this test would hang.
  ASSERT_EQ(::mkfifo((dir + "/pipe.json").c_str(), 0600), 0);
  const SimSettings piped = Device::LoadSimSettings(dir + "/pipe.json");
  EXPECT_TRUE(log.Contains("not a regular file", engine::LogLevel::Warning));
  // A fill of 1 is the default, so the pipe gave the same settings as a missing file.
  EXPECT_EQ(piped.format(AdFormat::Interstitial).fill, 1);
}

TEST(ClientJournal, WritesOneJsonLinePerCall) {
  const std::string path = testing_support::FreshDir("journal") + "/ads.log";
  Device::ClientJournal journal(path);
  // The time is kept to three decimals: 1.23456 is read back below as 1.235.
  journal.Write(1.23456, "admob", "load interstitial", "requested");
  // The quotes have to be escaped in the file, or the line would not parse; parsing gives back the
  // plain text.
  journal.Write(1.73456, "admob", "load interstitial", "loaded \"quoted\"");
  // The journal is still open at this point, so the lines must have reached the file with each
  // call and not only when the journal is destroyed.
  std::ifstream in(path);
  std::string line;
  std::vector<nlohmann::json> lines;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  // Exactly the four keys t, client, call and result.
  EXPECT_EQ(lines[0].size(), 4u);
  EXPECT_DOUBLE_EQ(lines[0]["t"].get<double>(), 1.235);
  EXPECT_EQ(lines[0]["client"], "admob");
  EXPECT_EQ(lines[0]["call"], "load interstitial");
  EXPECT_EQ(lines[1]["result"], "loaded \"quoted\"");
}

TEST(ClientJournal, SomethingElseInItsPlaceIsNeverWrittenTo) {
  const std::string dir = testing_support::FreshDir("journal-fifo");
  ASSERT_EQ(::mkfifo((dir + "/ads.log").c_str(), 0600), 0);
  engine::LogCapture log;
  Device::ClientJournal journal(dir + "/ads.log");
  journal.Write(0, "ping", "ping 127.0.0.1", "sent");  // would block on a pipe with no reader
  journal.Write(0, "ping", "ping 127.0.0.1", "done");
  // Two writes but one warning, so a journal that cannot use its file does not flood the log.
  EXPECT_EQ(log.Count("not a regular file"), 1u);
  // The entries are still kept in memory, so the calls can be looked up even when nothing goes to
  // disk.
  EXPECT_EQ(journal.entries().size(), 2u);
}

}  // namespace
