#pragma once
// The simulated device the outside clients run on: its settings (sim.json, read once when the
// service wakes), the client journal (ads.log) and the network's reachability and pings. Lives on
// the services object for the whole run; everything is timed on the engine's real (unscaled)
// clock, which is the virtual clock in headless runs and tests.
#include <memory>
#include <string>

#include "game/core/Singleton.h"
#include "game/device/ClientJournal.h"
#include "game/device/SimSettings.h"

namespace Device {

enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};

class DeviceSimulation;

// A ping to an address. Nothing is sent: it reports done after the simulated latency when the
// network is reachable and answers pings. Its outcome is journalled once.
class SimPing {
 public:
  SimPing(DeviceSimulation& device, std::string address);
  ~SimPing();
  SimPing(const SimPing&) = delete;
  SimPing& operator=(const SimPing&) = delete;
  bool isDone();
  const std::string& address() const { return address_; }

 private:
  engine::Handle<DeviceSimulation> device_;
  std::string address_;
  double sentAt_;
  bool answers_;
  bool reported_ = false;
};

class DeviceSimulation : public Utilities::Singleton<DeviceSimulation> {
 public:
  static constexpr const char* kSettingsFile = "sim.json";
  static constexpr const char* kJournalFile = "ads.log";

  void Awake() override;

  SimSettings& settings() { return settings_; }
  ClientJournal& journal() { return *journal_; }
  double now() const;  // real seconds of the run
  void Journal(const std::string& client, const std::string& call, const std::string& result);

  NetworkReachability internetReachability() const;
  std::unique_ptr<SimPing> CreatePing(const std::string& address) {
    return std::make_unique<SimPing>(*this, address);
  }
  // Replaces the settings (tests, the test screen); the journal keeps its file.
  void UseSettings(const SimSettings& settings) { settings_ = settings; }

 private:
  void EnsureLoaded();
  SimSettings settings_;
  std::unique_ptr<ClientJournal> journal_;
};

const char* ReachabilityName(NetworkReachability r);

}  // namespace Device
