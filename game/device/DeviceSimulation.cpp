/*
 * Simulates the device's network from its settings and journals what the pings do. Reachability is
 * worked out from the clock at each query, so no timer or event is involved, and a ping advances
 * only when isDone is polled.
 */
#include "game/device/DeviceSimulation.h"

namespace Device {

const char* ReachabilityName(NetworkReachability r) {
  switch (r) {
    case NetworkReachability::NotReachable:
      return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork:
      return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork:
      return "ReachableViaLocalAreaNetwork";
  }
  return "NotReachable";
}

void DeviceSimulation::Awake() {
  EnsureLoaded();
}

void DeviceSimulation::EnsureLoaded() {
  // The journal doubles as the loaded flag. Journal also comes through here, so a call made before
  // Awake still finds a file to write to.
  if (journal_) return;
  const std::string dir = engine().platform().persistentDataPath();
  settings_ = LoadSimSettings(dir + "/" + kSettingsFile);
  journal_ = std::make_unique<ClientJournal>(dir + "/" + kJournalFile);
}

double DeviceSimulation::now() const {
  return engine().time().unscaledTime();
}

void DeviceSimulation::Journal(const std::string& client, const std::string& call,
                               const std::string& result) {
  EnsureLoaded();
  journal_->Write(now(), client, call, result);
}

NetworkReachability DeviceSimulation::internetReachability() const {
  const NetworkSim& n = settings_.network;
  NetworkKind kind = n.atStart;
  // A negative returnsAt means the network never changes. With None at the start and Carrier
  // returning at 10, the answer is NotReachable at 9.9 and carrier from 10 on.
  if (n.returnsAt >= 0 && now() >= n.returnsAt) kind = n.returnsAs;
  switch (kind) {
    case NetworkKind::None:
      return NetworkReachability::NotReachable;
    case NetworkKind::Carrier:
      return NetworkReachability::ReachableViaCarrierDataNetwork;
    case NetworkKind::LocalArea:
      return NetworkReachability::ReachableViaLocalAreaNetwork;
  }
  return NetworkReachability::NotReachable;
}

SimPing::SimPing(DeviceSimulation& device, std::string address)
    : device_(&device), address_(std::move(address)), sentAt_(device.now()) {
  // Decided once at sending: a network that returns later doesn't rescue this ping.
  answers_ = device.internetReachability() != NetworkReachability::NotReachable &&
             !device.settings().network.dropPings;
  device.Journal("ping", "ping " + address_, "sent");
}

bool SimPing::isDone() {
  auto* device = device_.Get();
  if (!device || !answers_) return false;
  // The small margin absorbs rounding: 0.1 + 0.2 comes out slightly above 0.3, so a clock at
  // exactly 0.3 would otherwise miss.
  if (device->now() + 1e-9 < sentAt_ + device->settings().network.pingLatency) return false;
  if (!reported_) {
    reported_ = true;
    device->Journal("ping", "ping " + address_, "done");
  }
  return true;
}

SimPing::~SimPing() {
  // A ping that was never polled after its latency is also recorded as unanswered.
  if (reported_) return;
  if (auto* device = device_.Get()) device->Journal("ping", "ping " + address_, "no answer");
}

}  // namespace Device
