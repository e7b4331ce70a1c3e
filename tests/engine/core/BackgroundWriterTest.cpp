// Files written on the writer's own thread, in order, each whole; a failure ends its batch; the
// destructor writes what is still queued.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/BackgroundWriter.h"
#include "engine/core/Platform.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using engine::BackgroundWriter;

// Gives a marker text for a file that cannot be read, so a comparison fails visibly and a missing
// file is not mistaken for an empty one.
std::string Read(const std::string& path) {
  std::string text;
  return engine::ReadFile(path, text) ? text : std::string("<missing>");
}

// Builds a file whose contents are already known. The maker owns the text and returns a copy, so
// nothing of the caller's has to outlive the call.
BackgroundWriter::File Text(std::string path, std::string text) {
  return {std::move(path), [text = std::move(text)] { return std::optional<std::string>(text); }};
}

class BackgroundWriterTest : public ::testing::Test {
 protected:
  // Each test gets a folder named after itself, so tests cannot see one another's files.
  // GoogleTest builds the fixture while its test is current, which is why the name is available
  // here.
  std::string dir =
      testing_support::FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(BackgroundWriterTest, WritesEachBatchInOrderOnItsOwnThread) {
  const auto caller = std::this_thread::get_id();
  // Shared ownership keeps the vector alive for the jobs as well as the test. It has no lock: the
  // jobs run one after another on the writer's thread, and the test reads it after Finish.
  auto otherThread = std::make_shared<std::vector<bool>>();
  BackgroundWriter writer;
  std::vector<std::uint64_t> numbers;
  for (int b = 0; b < 3; ++b) {
    std::vector<BackgroundWriter::File> files;
    for (int f = 0; f < 2; ++f) {
      const std::string contents = "batch " + std::to_string(b) + " file " + std::to_string(f);
      // A big picture's worth of bytes, owned by the job, made where it is written.
      auto owned = std::make_unique<std::string>(contents + std::string(200000, 'x'));
      // The contents are moved into a shared_ptr because a lambda holding a unique_ptr could not
      // be copied.
      files.push_back({dir + "/" + std::to_string(b) + "-" + std::to_string(f),
                       [owned = std::shared_ptr<const std::string>(std::move(owned)), caller,
                        otherThread]() -> std::optional<std::string> {
                         // Read only once Finish has returned.
                         otherThread->push_back(std::this_thread::get_id() != caller);
                         return *owned;
                       }});
    }
    numbers.push_back(writer.Write(std::move(files)));
  }
  // Write only queues. Finish waits for the queued batches, so TakeFinished afterwards returns all
  // three outcomes.
  writer.Finish();
  const auto outcomes = writer.TakeFinished();
  ASSERT_EQ(outcomes.size(), 3u);
  for (size_t i = 0; i < outcomes.size(); ++i) {
    // Outcomes come back in the order of the Write calls, each carrying the number that Write
    // returned for its batch.
    EXPECT_EQ(outcomes[i].batch, numbers[i]);
    EXPECT_TRUE(outcomes[i].error.empty()) << outcomes[i].error;
  }
  EXPECT_TRUE(writer.TakeFinished().empty()) << "each outcome is told once";
  for (int b = 0; b < 3; ++b)
    for (int f = 0; f < 2; ++f)
      EXPECT_EQ(
          Read(dir + "/" + std::to_string(b) + "-" + std::to_string(f)),
          "batch " + std::to_string(b) + " file " + std::to_string(f) + std::string(200000, 'x'));
  EXPECT_EQ(*otherThread, std::vector<bool>(6, true)) << "every file made off the caller's thread";
}

TEST_F(BackgroundWriterTest, AFailureEndsItsBatchSoTheLastFileIsNotWritten) {
  struct Case {
    const char* name;
    BackgroundWriter::File failing;
    std::string failedPath;
  };
  std::vector<Case> cases;
  // Four ways for the middle file to fail: its folder does not exist, its maker returns nothing,
  // its maker throws, or a folder already has its name. Each must report that file's path.
  cases.push_back(
      {"unwritable path", Text(dir + "/no/such/folder/b", "b"), dir + "/no/such/folder/b"});
  cases.push_back({"contents not made",
                   {dir + "/unmade", [] { return std::optional<std::string>(); }},
                   dir + "/unmade"});
  // An exception in a maker becomes the batch's outcome. If it left the worker thread instead, the
  // whole program would be terminated.
  cases.push_back({"contents thrown",
                   {dir + "/thrown",
                    []() -> std::optional<std::string> { throw std::runtime_error("no memory"); }},
                   dir + "/thrown"});
  fs::create_directories(dir + "/a-folder.png");
  cases.push_back({"a folder in the way", Text(dir + "/a-folder.png", "b"), dir + "/a-folder.png"});
  BackgroundWriter writer;
  // Taken by non-const reference because the failing file is moved out of its case; the name and
  // expected path stay usable for the checks.
  for (auto& c : cases) {
    const std::string last = dir + "/" + c.name + ".last";
    std::vector<BackgroundWriter::File> files;
    files.push_back(Text(dir + "/" + c.name + ".first", "a"));
    files.push_back(std::move(c.failing));
    // The last file stands for a completion mark: since a batch stops at its first failure,
    // finding it means that the files before it were written.
    files.push_back(Text(last, "fingerprint"));
    writer.Write(std::move(files));
    writer.Finish();
    const auto outcomes = writer.TakeFinished();
    ASSERT_EQ(outcomes.size(), 1u) << c.name;
    EXPECT_EQ(outcomes[0].failedPath, c.failedPath) << c.name;
    EXPECT_FALSE(outcomes[0].error.empty()) << c.name;
    // Files written before the failure stay on disk; a batch is not rolled back.
    EXPECT_EQ(Read(dir + "/" + c.name + ".first"), "a") << c.name;
    EXPECT_FALSE(fs::exists(last)) << c.name;
  }
  // A failed batch leaves the writer working.
  writer.Write({Text(dir + "/after", "ok")});
  writer.Finish();
  EXPECT_TRUE(writer.TakeFinished().at(0).error.empty());
  EXPECT_EQ(Read(dir + "/after"), "ok");
  // No temporary file is left beside any of them.
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(engine::kAtomicTempInfix), std::string::npos)
        << e.path();
}

TEST_F(BackgroundWriterTest, DestructionWritesEverythingStillQueued) {
  std::promise<void> release;
  // A shared_future can be copied into the job, which keeps the lambda copyable.
  std::shared_future<void> released = release.get_future().share();
  constexpr int kBatches = 20;
  // Declared outside the block so that it outlives the writer: it has to run while the writer's
  // destructor waits, and can be joined only afterwards.
  std::thread releaser;
  {
    BackgroundWriter writer;
    // The first batch holds the worker until the writer is being destroyed, so the rest are
    // still queued then.
    writer.Write({{dir + "/0", [released] {
                     released.wait();
                     return std::optional<std::string>("0");
                   }}});
    for (int b = 1; b < kBatches; ++b)
      writer.Write({Text(dir + "/" + std::to_string(b), std::to_string(b)),
                    Text(dir + "/" + std::to_string(b) + ".done", "done")});
    // Started after everything is queued. The 50 ms give the block time to end, so the destructor
    // is normally already waiting when the first batch is let go.
    releaser = std::thread([&release] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      release.set_value();
    });
  }
  // A std::thread destroyed while still joinable terminates the program, so the join comes before
  // any check.
  releaser.join();
  for (int b = 0; b < kBatches; ++b)
    EXPECT_EQ(Read(dir + "/" + std::to_string(b)), std::to_string(b));
  // Starts at 1 because the blocking batch 0 has no .done file.
  for (int b = 1; b < kBatches; ++b)
    EXPECT_EQ(Read(dir + "/" + std::to_string(b) + ".done"), "done");
}

TEST_F(BackgroundWriterTest, WritingNowDoesTheSameOnTheCallingThread) {
  const auto caller = std::this_thread::get_id();
  bool here = false;
  std::vector<BackgroundWriter::File> files;
  // Capturing by reference is fine here because WriteNow runs the maker before it returns; a
  // queued job would need to own what it uses.
  files.push_back({dir + "/a", [&] {
                     here = std::this_thread::get_id() == caller;
                     return std::optional<std::string>("a");
                   }});
  files.push_back(Text(dir + "/missing/b", "b"));
  files.push_back(Text(dir + "/c", "c"));
  // The same rules hold without a thread: a is written, the missing folder stops the batch, and c
  // is never reached. The outcome is returned directly, with no Finish or TakeFinished.
  const auto outcome = BackgroundWriter::WriteNow(files);
  EXPECT_TRUE(here);
  EXPECT_EQ(Read(dir + "/a"), "a");
  EXPECT_EQ(outcome.failedPath, dir + "/missing/b");
  EXPECT_FALSE(fs::exists(dir + "/c"));
}

}  // namespace
