/*
 * Sends named events to an analytics client once that client reports its dependencies as
 * available. Awake makes sure there is a client, Start asks it for the check, and the answer opens
 * the gate that SendLogString tests before sending.
 */
#include "game/device/TLFirebaseAnalytics.h"

#include <fmt/format.h>

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "game/core/DebugLogger.h"

using Utilities::DebugLogger;

void TLFirebaseAnalytics::InitGame() {
  DebugLogger::Log("[Firebase Analytic] InitGame FirebaseAnalytics", engine::Color::Green());
}

void TLFirebaseAnalytics::Awake() {
  // Known at once: the event hub reports levels only to a service that is awake.
  SetInstance(this);
  engine().DontDestroyOnLoad(gameObject());
  // A client set through UseClient before Awake is kept; the local journal only fills the gap.
  if (!_client)
    _client = std::make_shared<LocalAnalyticsClient>(engine().platform().persistentDataPath() +
                                                     "/analytics.log");
}

void TLFirebaseAnalytics::Initial() {
  DebugLogger::Log("[Firebase Analytic] Init FirebaseAnalytics", engine::Color::Green());
  // The answer may come after this object is destroyed, so the callback holds a handle it can
  // test, not a bare this.
  engine::Handle<TLFirebaseAnalytics> self(this);
  _client->CheckAndFixDependenciesAsync([self](DependencyStatus status) {
    if (!self) return;  // the service went away before the answer came
    DebugLogger::Log(
        fmt::format("[Firebase Analytic] FirebaseAnalytics= {}", DependencyStatusName(status)),
        engine::Color::Green());
    if (status != DependencyStatus::Available) {
      engine::Log::Error(
          fmt::format("[Firebase Analytic] Could not resolve all Firebase dependencies: {}",
                      DependencyStatusName(status)));
      return;
    }
    // Set only on success; after any other status SendLogString keeps dropping its events.
    self->_isInit = true;
    self->InitialLog();
  });
}

void TLFirebaseAnalytics::InitialLog() {
  DebugLogger::Log("[Firebase Analytic] FirebaseApp= " + _client->AppName(),
                   engine::Color::Green());
  _client->LogEvent(kAppOpenEvent);
}

void TLFirebaseAnalytics::SendLogString(const std::string& eventString) {
  // Events sent before the client is ready are dropped, not queued.
  if (!_isInit || eventString.empty()) return;
  DebugLogger::Log("[Firebase Analytic] " + eventString, engine::Color::Green());
  try {
    _client->LogEvent(eventString);
  } catch (const std::exception& e) {
    engine::Log::Error(fmt::format("[Firebase Analytic] Error: {}", e.what()));
    // The error is logged and still passed on, so callers must expect the exception.
    throw;
  }
}

void TLFirebaseAnalytics::SendLogRestartLevel(int level) {
  // Level 3 is sent as "Restart_3".
  SendLogString(fmt::format("Restart_{0}", level));
}
