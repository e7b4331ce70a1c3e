// Reading outside input safely: only regular files, never blocking, never without a size limit;
// and the nesting check that runs before any JSON parser.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/JsonDepth.h"
#include "engine/core/Platform.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using engine::ReadFileBounded;
using engine::ReadStatus;

// The temporary stream is destroyed at the end of its statement, which flushes and closes the
// file, so the path returned names a complete file.
std::string Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(BoundedRead, OnlyARegularFileWithinItsLimitIsRead) {
  const std::string dir = testing_support::FreshDir("bounded-read");
  const std::string small = Write(dir + "/small.json", "{\"a\": 1}");
  const std::string big = Write(dir + "/big.json", std::string(5000, 'x'));
  const std::string fifo = dir + "/fifo.json";
  // Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody does
  // here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string endless = dir + "/endless.json";
  // The link leads to a device that supplies zeros without end. What counts is the type of the
  // link's target, so this one is refused while the link to small.json is read.
  fs::create_symlink("/dev/zero", endless);
  const std::string linked = dir + "/linked.json";
  fs::create_symlink(small, linked);
  struct Case {
    std::string path;
    ReadStatus status;
    std::string text;
  };
  for (const Case& c :
       {Case{small, ReadStatus::Ok, "{\"a\": 1}"},
        Case{linked, ReadStatus::Ok, "{\"a\": 1}"},  // a link is followed
        Case{dir + "/absent.json", ReadStatus::Missing, ""}, Case{big, ReadStatus::TooLarge, ""},
        Case{fifo, ReadStatus::NotRegular, ""},  // and it did not block
        Case{endless, ReadStatus::NotRegular, ""}, Case{dir, ReadStatus::NotRegular, ""}}) {
    SCOPED_TRACE(c.path);
    // Starting with text in out shows that a refused read clears it, so old contents cannot pass
    // for the file's.
    std::string out = "left over";
    const auto started = std::chrono::steady_clock::now();
    const engine::ReadResult r = ReadFileBounded(c.path, out, 4096);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_EQ(r.status, c.status) << r.error;
    EXPECT_EQ(out, c.text);
    // A missing file is reported by status alone, with no error text; too large and not regular
    // also explain themselves.
    EXPECT_EQ(r.error.empty(), c.status == ReadStatus::Ok || c.status == ReadStatus::Missing);
  }
  std::string out;
  EXPECT_EQ(ReadFileBounded(big, out, 5000).status, ReadStatus::Ok) << "the limit is inclusive";
  EXPECT_EQ(out.size(), 5000u);
}

TEST(JsonDepth, FindsTheFirstBracketPastTheLimitOutsideStrings) {
  struct Case {
    std::string text;
    std::optional<size_t> at;
  };
  // Seventy levels against a limit of 4. Offsets count from 0, so the fifth bracket, the first one
  // too deep, is at 4.
  const std::string deep = std::string(70, '[') + std::string(70, ']');
  for (const Case& c : {
           Case{R"({"a": [1, {"b": [2]}]})", std::nullopt},
           Case{deep, 4},  // the fifth opening bracket
           Case{std::string(4, '[') + std::string(4, ']'), std::nullopt},  // exactly the limit
           Case{R"({"s": "[[[[[[[[[[", "t": 1})", std::nullopt},           // brackets in a string
           Case{R"({"s": "\"[[[[[[[[", "t": [1]})", std::nullopt},         // an escaped quote
           Case{"]]]]]][[", std::nullopt},  // stray closers do not go below 0
       }) {
    SCOPED_TRACE(c.text.substr(0, 40));
    EXPECT_EQ(engine::JsonTooDeepAt(c.text, 4), c.at);
  }
  // With no limit passed, kMaxJsonDepth applies. The brackets at 0 to kMaxJsonDepth - 1 are
  // allowed, so the first one too deep sits at exactly that offset. The text is never closed,
  // which does not matter to the check.
  EXPECT_EQ(engine::JsonTooDeepAt(std::string(60000, '[')), engine::kMaxJsonDepth);
}

}  // namespace
