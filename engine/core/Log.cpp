/*
 * Sends a log line to stderr, to the log file if one is open, and then to the registered sinks.
 * One mutex guards the settings, the file and the sink table, but sinks run after it is released.
 * Colour tags become escapes just for a terminal; the file and the sinks get the message as given.
 * LogCapture is a sink itself, registered for as long as it lives.
 */
#include "engine/core/Log.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

namespace engine {
namespace {

constexpr std::uintmax_t kMaxLogBytes = 4u << 20;

struct LogState {
  std::mutex mutex;
  std::ofstream file;
  bool toStderr = true;
  int nextSink = 1;
  std::map<int, Log::Sink> sinks;
};

// Atomic and kept outside LogState, so a dropped information line takes no lock.
std::atomic<bool> g_infoEnabled{true};

LogState& State() {
  static LogState state;
  return state;
}

const char* AnsiFor(std::string_view colour) {
  struct Named {
    std::string_view name;
    const char* code;
  };
  static constexpr Named kNames[] = {
      {"red", "\x1b[31m"},    {"green", "\x1b[32m"},  {"lime", "\x1b[92m"},
      {"yellow", "\x1b[33m"}, {"blue", "\x1b[34m"},   {"magenta", "\x1b[35m"},
      {"cyan", "\x1b[36m"},   {"orange", "\x1b[33m"}, {"white", "\x1b[37m"},
  };
  for (const auto& n : kNames)
    if (n.name == colour) return n.code;
  return "\x1b[36m";  // hex colours and unknown names: one readable accent
}

}  // namespace

// For "<color=lime>x</color>" the '>' is at 11, so the name is the 4 characters from 7 and copying
// resumes at 12. An opening tag without '>' is copied as plain text.
std::string Log::TagsToAnsi(std::string_view message) {
  std::string out;
  size_t i = 0;
  while (i < message.size()) {
    if (message.compare(i, 7, "<color=") == 0) {
      size_t end = message.find('>', i);
      if (end != std::string_view::npos) {
        out += AnsiFor(message.substr(i + 7, end - i - 7));
        i = end + 1;
        continue;
      }
    }
    if (message.compare(i, 8, "</color>") == 0) {
      out += "\x1b[0m";
      i += 8;
      continue;
    }
    out += message[i++];
  }
  return out;
}

void Log::SetInfoEnabled(bool on) {
  g_infoEnabled = on;
}
bool Log::InfoEnabled() {
  return g_infoEnabled;
}

void Log::Write(LogLevel level, std::string_view message) {
  if (level == LogLevel::Info && !g_infoEnabled) return;
  auto& s = State();
  // Sinks are called from a copy once the lock is gone: the mutex is not recursive, so a sink that
  // logs or adds or removes sinks would otherwise deadlock.
  std::map<int, Sink> sinks;
  {
    std::lock_guard lock(s.mutex);
    const char* prefix = level == LogLevel::Error     ? "error: "
                         : level == LogLevel::Warning ? "warning: "
                                                      : "";
    if (s.toStderr) {
      static const bool tty = isatty(STDERR_FILENO) != 0;
      std::string text = tty ? TagsToAnsi(message) : std::string(message);
      std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
    }
    if (s.file.is_open()) {
      s.file << prefix << message << '\n';
      s.file.flush();
    }
    sinks = s.sinks;
  }
  LogRecord record{level, std::string(message)};
  for (auto& [id, sink] : sinks) sink(record);
}

void Log::SetFile(const std::string& path) {
  auto& s = State();
  // A pipe in the log's place would block the start in open() (no signal ends that wait), a
  // device would take the log away: only a regular file, or none yet, is opened.
  std::error_code ec;
  const auto status =
      path.empty() ? std::filesystem::file_status{} : std::filesystem::status(path, ec);
  const bool refused = !path.empty() && !ec && std::filesystem::exists(status) &&
                       !std::filesystem::is_regular_file(status);
  {
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return;
    // On error, as for a log not created yet, file_size returns the largest value; testing ec
    // after the call keeps that from counting as oversized.
    if (!refused) {
      // Keep one previous log beside the current one instead of growing without end.
      if (std::filesystem::file_size(path, ec) > kMaxLogBytes && !ec)
        std::filesystem::rename(path, path + ".old", ec);
      s.file.open(path, std::ios::app);
      return;
    }
  }
  // Logged outside the locked block because Write takes the same mutex. The earlier file is closed
  // by now.
  Warning(path + " is not a regular file; the log is not written there");
}

void Log::SetStderr(bool on) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.toStderr = on;
}

int Log::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Ids only count up, so a removed sink's id is not handed out again.
  int id = s.nextSink++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

LogCapture::LogCapture() {
  // The sink holds this object's address, which is why a capture cannot be copied and must
  // unregister in its destructor.
  id_ = Log::AddSink([this](const LogRecord& r) { records_.push_back(r); });
}

LogCapture::~LogCapture() {
  Log::RemoveSink(id_);
}

bool LogCapture::Contains(std::string_view text, std::optional<LogLevel> level) const {
  for (const auto& r : records_)
    if (r.message.find(text) != std::string::npos && (!level || r.level == *level)) return true;
  return false;
}

// Counts matching records, not occurrences: a line holding the text twice adds one.
size_t LogCapture::Count(std::string_view text) const {
  size_t n = 0;
  for (const auto& r : records_)
    if (r.message.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace engine
