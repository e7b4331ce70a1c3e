/*
 * Turns pings sent through the simulated device into one stored connection state. The monitoring
 * loop and the forced check both await the same ping step, read its outcome and hand the resulting
 * state to ApplyState, which stores it and tells the observers. Both paths may be running at once,
 * so the stored state is the one applied last.
 */
#include "game/device/InternetConnectionMonitor.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/DebugLogger.h"
#include "game/device/DeviceSimulation.h"

namespace InternetConnectionMonitoring {

using Device::DeviceSimulation;
using Device::NetworkReachability;

const char* ConnectionStateName(ConnectionState s) {
  return s == ConnectionState::Connected ? "Connected" : "Disconnected";
}

void InternetConnectionMonitor::Awake() {
  // A second monitor destroys its game object and returns before SetInstance, so the first stays
  // the instance and no second loop starts.
  if (auto* other = engine().FindObjectOfType<InternetConnectionMonitor>(true);
      other && other != this) {
    _duplicate = true;
    engine().DestroyImmediate(&gameObject());
    return;
  }
  SetInstance(this);
  engine().DontDestroyOnLoad(gameObject());
  if (config.useInternetConnectionMonitoring) StartCoroutine(MonitoringRoutine());
}

void InternetConnectionMonitor::DebugLog(const std::string& message) const {
  if (config.showDebugLog) Utilities::DebugLogger::Log(message, engine::Color{1, 0, 0, 1});
}

void InternetConnectionMonitor::Subscribe(IInternetConnectionObserver* observer) {
  if (!observer) return;
  // A repeated subscription is dropped, otherwise that observer would be told twice for one
  // connection.
  if (std::find(_connectionListeners.begin(), _connectionListeners.end(), observer) ==
      _connectionListeners.end())
    _connectionListeners.push_back(observer);
}

bool InternetConnectionMonitor::Reachable() const {
  const NetworkReachability r = DeviceSimulation::Instance().internetReachability();
  return r == NetworkReachability::ReachableViaLocalAreaNetwork ||
         (r == NetworkReachability::ReachableViaCarrierDataNetwork &&
          config.allowCarrierDataNetwork);
}

void InternetConnectionMonitor::ApplyState(ConnectionState s) {
  // Only the step from Disconnected to Connected tells the observers; Connected after Connected
  // stays silent. The state is stored before the calls, so an observer that asks for it reads
  // Connected.
  const bool connectedNow = s != _connectionState && s == ConnectionState::Connected;
  _connectionState = s;
  if (!connectedNow) return;
  // Over a copy: an observer may subscribe another while being told.
  const auto observers = _connectionListeners;
  for (auto* o : observers) o->OnInternetConnected();
}

// The outcome lives in the awaiting coroutine, which stays suspended until this one ends. It tells
// three cases apart: not reachable, reachable but timed out, and done.
engine::Routine InternetConnectionMonitor::PingRoutine(PingOutcome& outcome) {
  auto ping = DeviceSimulation::Instance().CreatePing(config.pingAddress);
  outcome.reachable = Reachable();
  if (!outcome.reachable) co_return;
  const double started = engine().time().time();
  co_await engine::WaitUntil([this, &ping, started] {
    return ping->isDone() ||
           engine().time().time() - started >= static_cast<double>(config.pingWaitingTime);
  });
  // The wait also ends on timeout, so the ping itself has to be asked which of the two happened.
  outcome.done = ping->isDone();
  if (outcome.done) DebugLog("PING DONE, STATE: CONNECTED");
}

void InternetConnectionMonitor::ForceConnectionCheck(std::function<void(ConnectionState)> result) {
  StartCoroutine(ForceCheckRoutine(std::move(result)));
}

engine::Routine InternetConnectionMonitor::ForceCheckRoutine(
    std::function<void(ConnectionState)> result) {
  ConnectionState s = ConnectionState::Disconnected;
  DebugLog("START FORCE CHECK");
  // A timed-out try reports Disconnected before the next begins, so result may run up to
  // maxTryCount times. It runs ahead of ApplyState, so connectionState() read inside it still
  // gives the earlier state.
  for (int tries = 0; tries < config.maxTryCount; ++tries) {
    PingOutcome outcome;
    co_await PingRoutine(outcome);
    if (!outcome.reachable) {
      DebugLog("CONNECTION IS NOT REACHABLE");
      if (result) result(s);
      ApplyState(s);
      co_return;
    }
    if (outcome.done) {
      s = ConnectionState::Connected;
      if (result) result(s);
      ApplyState(s);
      co_return;
    }
    if (result) result(s);
    ApplyState(s);
    DebugLog(std::string("FORCE CHECK COMPLETE. RESULT: ") + ConnectionStateName(s));
  }
}

engine::Routine InternetConnectionMonitor::MonitoringRoutine() {
  DebugLog("MONITOR STARTED");
  while (true) {
    DebugLog("NEW CONNECT CIRCLE");
    // Every circle starts from no connection, so a circle that finds none applies it and a
    // later reconnection tells the observers again.
    ConnectionState s = ConnectionState::Disconnected;
    // With the defaults, five timeouts of 2 seconds and the 20-second cooldown make a failing
    // circle last about 30 seconds.
    for (int tries = 0; tries < config.maxTryCount; ++tries) {
      PingOutcome outcome;
      co_await PingRoutine(outcome);
      if (!outcome.reachable) {
        DebugLog("CONNECTION IS NOT REACHABLE");
        break;
      }
      if (outcome.done) {
        s = ConnectionState::Connected;
        break;
      }
      DebugLog("PING TIMEOUT");
    }
    ApplyState(s);
    co_await engine::WaitForSeconds(config.checkGlobalCooldown);
  }
}

}  // namespace InternetConnectionMonitoring
