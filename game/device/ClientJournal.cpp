/*
 * Keeps each record in memory and, as long as the file can be used, appends it there as one JSON
 * line. The file is opened and closed for every line. The first refusal or failed write sets
 * refused_, which ends file output for this object while entries_ keeps growing.
 */
#include "game/device/ClientJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Device {

ClientJournal::ClientJournal(std::string path) : path_(std::move(path)) {}

std::string ClientJournal::Line(const JournalEntry& e) {
  // The ordered type keeps the keys as inserted, where plain json would sort them. A time of
  // 12.3456 is written as 12.346.
  nlohmann::ordered_json j;
  // Milliseconds are enough to read the pacing and keep the lines short.
  j["t"] = std::round(e.t * 1000) / 1000;
  j["client"] = e.client;
  j["call"] = e.call;
  j["result"] = e.result;
  return j.dump();
}

void ClientJournal::Write(double t, const std::string& client, const std::string& call,
                          const std::string& result) {
  // Stored before the file checks, so memory stays complete when the file is refused.
  entries_.push_back({t, client, call, result});
  if (path_.empty() || refused_) return;
  struct stat st {};
  // lstat examines the path itself, so a link is refused too. A missing file fails the call and is
  // created below.
  if (::lstat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    refused_ = true;
    engine::Log::Warning("[Simulation] " + path_ +
                         " is not a regular file; the client journal is kept in memory only");
    return;
  }
  // Non-blocking and never following a link that appeared since the check.
  const int fd = ::open(path_.c_str(),
                        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  // A pipe without a reader ends here as well, since the non-blocking open fails instead of
  // waiting.
  if (fd < 0) {
    refused_ = true;
    engine::Log::Warning("[Simulation] cannot write " + path_ +
                         "; the client journal is kept in memory only");
    return;
  }
  const std::string line = Line(entries_.back()) + "\n";
  const ssize_t written = ::write(fd, line.data(), line.size());
  ::close(fd);
  if (written != static_cast<ssize_t>(line.size())) {
    refused_ = true;
    engine::Log::Warning("[Simulation] writing " + path_ + " failed; the journal stops there");
  }
}

std::vector<JournalEntry> ClientJournal::Find(const std::string& client,
                                              const std::string& call) const {
  std::vector<JournalEntry> out;
  for (const auto& e : entries_)
    if ((client.empty() || e.client == client) && (call.empty() || e.call == call))
      out.push_back(e);
  return out;
}

}  // namespace Device
