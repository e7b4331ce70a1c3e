#pragma once
// The engine's log: information, warnings and errors go to stderr and to horsegame.log in the
// data folder. Messages are kept exactly as the game formats them (rich-text colour tags
// included); only a terminal shows the tags as colours.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogRecord {
  LogLevel level;
  std::string message;
};

class Log {
 public:
  using Sink = std::function<void(const LogRecord&)>;

  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }
  static void Write(LogLevel level, std::string_view message);

  // Off drops information lines everywhere (stderr, file, sinks); warnings and errors always
  // pass. On by default.
  static void SetInfoEnabled(bool on);
  static bool InfoEnabled();

  // Opens (appends to) the log file; an empty path closes it.
  static void SetFile(const std::string& path);
  // Mutes stderr (the file and sinks still get every line); tests use it to keep output short.
  static void SetStderr(bool on);
  // Extra receivers, for tests and the in-game console. Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

  // "<color=lime>x</color>" -> ANSI colour escapes, for a terminal.
  static std::string TagsToAnsi(std::string_view message);
};

// Collects log lines while alive; handy in tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogRecord>& records() const { return records_; }
  bool Contains(std::string_view text, std::optional<LogLevel> level = std::nullopt) const;
  size_t Count(std::string_view text) const;
  void Clear() { records_.clear(); }

 private:
  std::vector<LogRecord> records_;
  int id_;
};

}  // namespace engine
