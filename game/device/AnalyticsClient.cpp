/*
 * Names dependency statuses and records analytics events, in memory first and then in the journal
 * file if a path was given.
 */
#include "game/device/AnalyticsClient.h"

#include <fstream>
#include <stdexcept>

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached only by a value outside the enum, such as a cast integer.
  return "UnavailableOther";
}

void LocalAnalyticsClient::LogEvent(const std::string& name) {
  // Thrown before anything is stored, so a failed event appears neither in memory nor in the file.
  if (failOnSend) throw std::runtime_error("analytics client failed to log " + name);
  events_.push_back(name);
  // The temporary stream closes at the end of the statement, which flushes each line.
  if (!journal_.empty()) std::ofstream(journal_, std::ios::app) << name << '\n';
}
