#pragma once
// The record of every call the game makes to an outside client and of every answer: one JSON
// line per event in ads.log in the data folder,
//   {"t": 12.35, "client": "admob", "call": "load interstitial", "result": "loaded"}
// where t is the run's real (unscaled) seconds on the engine's clock, so runs can be checked
// from outside. Lines are also kept in memory for tests.
#include <string>
#include <vector>

namespace Device {

struct JournalEntry {
  double t = 0;
  std::string client, call, result;
};

class ClientJournal {
 public:
  // An empty path keeps the lines in memory only. Something other than a regular file in the
  // journal's place (a pipe, a folder) is never written to: a warning says so once.
  explicit ClientJournal(std::string path = {});

  void Write(double t, const std::string& client, const std::string& call,
             const std::string& result);
  const std::vector<JournalEntry>& entries() const { return entries_; }
  // Entries whose client and call match (an empty filter matches all).
  std::vector<JournalEntry> Find(const std::string& client, const std::string& call = {}) const;
  const std::string& path() const { return path_; }

  static std::string Line(const JournalEntry& entry);

 private:
  std::string path_;
  bool refused_ = false;
  std::vector<JournalEntry> entries_;
};

}  // namespace Device
