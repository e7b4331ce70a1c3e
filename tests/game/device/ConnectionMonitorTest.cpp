// The connection monitor on the simulated network: force checks, the monitoring loop and who
// is told when the connection comes (back).
#include <gtest/gtest.h>

#include <vector>

#include "game/core/DontDestroyObject.h"
#include "game/device/DeviceSimulation.h"
#include "game/device/InternetConnectionMonitor.h"
#include "support/TestEngine.h"

using InternetConnectionMonitoring::ConnectionState;
using InternetConnectionMonitoring::InternetConnectionMonitor;

namespace {

struct Observer : InternetConnectionMonitoring::IInternetConnectionObserver {
  int told = 0;
  void OnInternetConnected() override { ++told; }
};

// An engine with a simulated device and one connection monitor on it. The engine owns the monitor,
// so the pointer kept here is good only as long as this object lives.
class MonitorWorld {
 public:
  MonitorWorld(const std::string& name, const Device::SimSettings& sim, bool loop = false)
      : e_(name) {
    // The simulation gets its settings before the monitor is made, so the monitor meets the wanted
    // network from its first frame.
    auto& services = e_->CreateObject("Services");
    services.AddComponent<Device::DeviceSimulation>().UseSettings(sim);
    // The batch stays open to the end of the constructor, past the line that sets the loop flag,
    // so the flag is in place when the batch closes.
    engine::Engine::ActivationBatch batch(*e_);
    monitor_ = &e_->CreateObject("Monitor").AddComponent<InternetConnectionMonitor>();
    monitor_->config.useInternetConnectionMonitoring = loop;
  }
  InternetConnectionMonitor& monitor() { return *monitor_; }
  Device::SimSettings& sim() { return Device::DeviceSimulation::Instance().settings(); }
  // Adding 0.5 rounds to the nearest frame, so a product that falls just under a whole number does
  // not lose one.
  void Seconds(double s) { e_.Frames(static_cast<int>(s * 60 + 0.5)); }
  double now() { return e_->time().time(); }

 private:
  testing_support::TestEngine e_;
  InternetConnectionMonitor* monitor_;
};

struct Answer {
  ConnectionState state;
  double at;
};

Device::SimSettings Network(Device::NetworkKind kind, bool drop = false) {
  Device::SimSettings sim;
  sim.network.atStart = kind;
  sim.network.dropPings = drop;
  return sim;
}

TEST(ConnectionMonitor, OfflineAForceCheckAnswersDisconnectedOnceAndEnds) {
  MonitorWorld w("monitor-offline", Network(Device::NetworkKind::None));
  std::vector<Answer> answers;
  w.monitor().ForceConnectionCheck([&](ConnectionState s) { answers.push_back({s, w.now()}); });
  // Long enough to see repeated answers, which come 2 s apart when pings are dropped; offline
  // there must be one and no retry.
  w.Seconds(15);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].state, ConnectionState::Disconnected);
}

TEST(ConnectionMonitor, PingsThatAreDroppedGiveFiveAnswersTwoSecondsApart) {
  MonitorWorld w("monitor-drops", Network(Device::NetworkKind::LocalArea, true));
  std::vector<Answer> answers;
  w.monitor().ForceConnectionCheck([&](ConnectionState s) { answers.push_back({s, w.now()}); });
  // Five answers 2 s apart span 8 s, so a sixth would have time to show up here.
  w.Seconds(20);
  ASSERT_EQ(answers.size(), 5u);
  for (size_t i = 0; i < answers.size(); ++i) {
    EXPECT_EQ(answers[i].state, ConnectionState::Disconnected);
    if (i > 0) {
      // The tolerance of 0.05 s is three frames.
      EXPECT_NEAR(answers[i].at - answers[i - 1].at, 2.0, 0.05);
    }
  }
  EXPECT_EQ(w.monitor().connectionState(), ConnectionState::Disconnected);
}

TEST(ConnectionMonitor, ACarrierNetworkCountsOnlyWhenAllowed) {
  for (bool allowed : {true, false}) {
    MonitorWorld w("monitor-carrier", Network(Device::NetworkKind::Carrier));
    w.monitor().config.allowCarrierDataNetwork = allowed;
    std::vector<Answer> answers;
    w.monitor().ForceConnectionCheck([&](ConnectionState s) { answers.push_back({s, w.now()}); });
    w.Seconds(3);
    // A carrier network that is not allowed gives a single Disconnected, just as having no network
    // does, and not the series of five.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].state,
              allowed ? ConnectionState::Connected : ConnectionState::Disconnected);
  }
}

TEST(ConnectionMonitor, TheFirstSuccessfulPingTellsEveryObserverOnce) {
  MonitorWorld w("monitor-first", Network(Device::NetworkKind::LocalArea));
  Observer a, b;
  w.monitor().Subscribe(&a);
  w.monitor().Subscribe(&b);
  w.monitor().Subscribe(&a);  // no duplicates
  EXPECT_EQ(w.monitor().observerCount(), 2u);
  std::vector<Answer> answers;
  w.monitor().ForceConnectionCheck([&](ConnectionState s) { answers.push_back({s, w.now()}); });
  // A second check asked for while the first is still under way must not answer the first caller
  // twice or tell the observers again.
  w.monitor().ForceConnectionCheck([](ConnectionState) {});
  w.Seconds(1);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].state, ConnectionState::Connected);
  EXPECT_EQ(a.told, 1);
  EXPECT_EQ(b.told, 1);
}

// A circle that finds no connection applies it, so a reconnection is told again.
TEST(ConnectionMonitor, TheLoopTellsObserversOfEveryReconnection) {
  MonitorWorld w("monitor-loop", Network(Device::NetworkKind::LocalArea), true);
  Observer o;
  w.monitor().Subscribe(&o);
  w.Seconds(1);
  // Nobody asked for a check here: the monitoring loop found the connection by itself.
  EXPECT_EQ(o.told, 1);
  // sim() returns the live settings, so the change takes effect while the monitor runs. The 21 s
  // that follow give the loop time for another circle.
  w.sim().network.atStart = Device::NetworkKind::None;
  w.Seconds(21);
  EXPECT_EQ(w.monitor().connectionState(), ConnectionState::Disconnected);
  w.sim().network.atStart = Device::NetworkKind::LocalArea;
  w.Seconds(21);
  EXPECT_EQ(w.monitor().connectionState(), ConnectionState::Connected);
  // Once for the first connection and once for the return; losing the connection tells the
  // observers nothing.
  EXPECT_EQ(o.told, 2);
}

TEST(ConnectionMonitor, ASecondMonitorDestroysItself) {
  MonitorWorld w("monitor-second", Network(Device::NetworkKind::LocalArea));
  auto& other = w.monitor().engine().CreateObject("Other");
  other.AddComponent<InternetConnectionMonitor>();
  // Six frames, in which the newcomer has to find the first monitor and remove itself, leaving
  // Instance() pointing at the first.
  w.Seconds(0.1);
  EXPECT_EQ(w.monitor().engine().FindObjectsOfType<InternetConnectionMonitor>(true).size(), 1u);
  EXPECT_EQ(&InternetConnectionMonitor::Instance(), &w.monitor());
}

}  // namespace
