#pragma once
// The analytics service the game reports to. On desktop it is a local journal: events are kept
// in memory and appended to analytics.log in the data folder; nothing leaves the machine.
#include <functional>
#include <string>
#include <vector>

enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};

const char* DependencyStatusName(DependencyStatus status);

class IAnalyticsClient {
 public:
  virtual ~IAnalyticsClient() = default;
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
  virtual std::string AppName() const = 0;
  virtual void LogEvent(const std::string& name) = 0;
};

class LocalAnalyticsClient final : public IAnalyticsClient {
 public:
  // An empty journal path keeps events in memory only.
  explicit LocalAnalyticsClient(std::string journalPath = {},
                                DependencyStatus status = DependencyStatus::Available)
      : journal_(std::move(journalPath)), status_(status) {}

  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
    done(status_);
  }
  std::string AppName() const override { return "horsegame (local analytics)"; }
  void LogEvent(const std::string& name) override;

  const std::vector<std::string>& events() const { return events_; }
  // When set, LogEvent throws, as a failing client would.
  bool failOnSend = false;

 private:
  std::string journal_;
  DependencyStatus status_;
  std::vector<std::string> events_;
};
