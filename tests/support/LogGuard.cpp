#include "support/LogGuard.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "engine/core/Log.h"

namespace testing_support {
namespace {

struct Declared {
  std::string text;
  bool required;
  bool seen = false;
};

// The state of the running test. Sinks may be called from a worker thread, hence the lock.
struct GuardState {
  std::mutex mutex;
  bool running = false;
  std::vector<Declared> declared;
  std::vector<std::string> unexpected;
};

GuardState& State() {
  static GuardState state;
  return state;
}

void Declare(std::string text, bool required) {
  GuardState& s = State();
  std::lock_guard lock(s.mutex);
  s.declared.push_back({std::move(text), required});
}

class LogGuardListener : public ::testing::EmptyTestEventListener {
 public:
  // The sink lives inside RUN_ALL_TESTS: the log's own state may be gone by the time gtest
  // destroys its listeners at exit.
  void OnTestProgramStart(const ::testing::UnitTest&) override {
    sink_ = engine::Log::AddSink([](const engine::LogRecord& record) {
      if (record.level != engine::LogLevel::Error) return;
      GuardState& s = State();
      std::lock_guard lock(s.mutex);
      if (!s.running) return;
      bool expected = false;
      for (Declared& d : s.declared) {
        if (record.message.find(d.text) != std::string::npos) {
          d.seen = true;
          expected = true;
        }
      }
      if (!expected) s.unexpected.push_back(record.message);
    });
  }
  void OnTestProgramEnd(const ::testing::UnitTest&) override { engine::Log::RemoveSink(sink_); }

  void OnTestStart(const ::testing::TestInfo&) override {
    GuardState& s = State();
    std::lock_guard lock(s.mutex);
    s.running = true;
    s.declared.clear();
    s.unexpected.clear();
  }

  // Runs after the fixture is gone, so errors logged while a test's engine shuts down count too;
  // listeners added after the default printer hear OnTestEnd first, so the failure is reported.
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::vector<std::string> unexpected;
    std::vector<std::string> missing;
    {
      GuardState& s = State();
      std::lock_guard lock(s.mutex);
      s.running = false;
      unexpected.swap(s.unexpected);
      for (const Declared& d : s.declared)
        if (d.required && !d.seen) missing.push_back(d.text);
      s.declared.clear();
    }
    for (const std::string& line : unexpected) ADD_FAILURE() << "Unexpected error logged: " << line;
    for (const std::string& text : missing)
      ADD_FAILURE() << "Expected an error containing \"" << text << "\"; none was logged";
  }

 private:
  int sink_ = 0;
};

}  // namespace

void ExpectLogError(std::string text) {
  Declare(std::move(text), true);
}
void AllowLogError(std::string text) {
  Declare(std::move(text), false);
}

void InstallLogGuard() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new LogGuardListener);
}

}  // namespace testing_support
