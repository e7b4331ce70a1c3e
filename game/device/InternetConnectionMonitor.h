#pragma once
// Whether the internet is reachable: a force check pings the configured address a few times on
// request; an optional monitoring loop checks every cooldown and tells the observers when the
// connection comes (back). Pings go through the simulated device (nothing leaves the machine).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/core/Singleton.h"

namespace InternetConnectionMonitoring {

enum class ConnectionState { Disconnected = 0, Connected = 1 };
const char* ConnectionStateName(ConnectionState s);

class IInternetConnectionObserver {
 public:
  virtual ~IInternetConnectionObserver() = default;
  virtual void OnInternetConnected() = 0;
};

class IInternetConnectionMonitor {
 public:
  virtual ~IInternetConnectionMonitor() = default;
  virtual ConnectionState connectionState() const = 0;
  virtual void ForceConnectionCheck(std::function<void(ConnectionState)> result) = 0;
};

class IInternetConnectionNotifier {
 public:
  virtual ~IInternetConnectionNotifier() = default;
  virtual void Subscribe(IInternetConnectionObserver* observer) = 0;
};

namespace Configs {
struct InternetConnectionMonitorConfig {
  bool useInternetConnectionMonitoring = false;
  bool showDebugLog = true;
  bool allowCarrierDataNetwork = true;
  int maxTryCount = 5;
  std::string pingAddress = "127.0.0.1";  // loopback: a check never reaches outside
  float pingWaitingTime = 2;              // game seconds one ping may take
  float checkGlobalCooldown = 20;         // game seconds between two monitoring circles
};
}  // namespace Configs

class InternetConnectionMonitor : public Utilities::Singleton<InternetConnectionMonitor>,
                                  public IInternetConnectionMonitor,
                                  public IInternetConnectionNotifier {
 public:
  Configs::InternetConnectionMonitorConfig config;

  ConnectionState connectionState() const override { return _connectionState; }
  void ForceConnectionCheck(std::function<void(ConnectionState)> result) override;
  // Observers are kept for the run (there is no unsubscribe): they must live as long.
  void Subscribe(IInternetConnectionObserver* observer) override;
  size_t observerCount() const { return _connectionListeners.size(); }

  void Awake() override;

 private:
  struct PingOutcome {
    bool reachable = false;
    bool done = false;
  };
  bool Reachable() const;
  engine::Routine ForceCheckRoutine(std::function<void(ConnectionState)> result);
  engine::Routine MonitoringRoutine();
  engine::Routine PingRoutine(PingOutcome& outcome);
  void ApplyState(ConnectionState s);
  void DebugLog(const std::string& message) const;

  ConnectionState _connectionState = ConnectionState::Disconnected;
  std::vector<IInternetConnectionObserver*> _connectionListeners;
  bool _duplicate = false;
};

}  // namespace InternetConnectionMonitoring
