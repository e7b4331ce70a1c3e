#pragma once
// A run of the advertising services on the simulated device, without the rest of the game: the
// providers' templates, the services object (device simulation with the test's settings, the
// connection monitor, the ads service, the interstitial launcher), the frame services adverts
// draw with. Everything runs on the engine's virtual clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdOverlay.h"
#include "game/ads/AdsService.h"
#include "game/ads/AdsSetup.h"
#include "game/ads/admob/AdmobController.h"
#include "game/ads/yandex/YandexAdsController.h"
#include "game/core/DontDestroyObject.h"
#include "game/device/DeviceSimulation.h"
#include "support/EnvGuard.h"
#include "support/TestEngine.h"

namespace ads_test {

using testing_support::EnvGuard;

struct WorldOptions {
  std::string language = "en";
  bool withAdmob = true, withYandex = true;
  // Runs before the services wake (a test's scene, its clock).
  std::function<void(engine::Engine&)> before;
};

class AdsWorld {
 public:
  explicit AdsWorld(const std::string& name, const Device::SimSettings& sim = {},
                    const WorldOptions& options = {})
      : e_(name), language_("HORSEGAME_LANGUAGE", options.language) {
    engine::Engine& e = *e_;
    engine::AudioSystem::Of(e).SetListenerVolume(1);
    engine::ui::UiSystem::Of(e);
    engine::TweenRunner::Of(e);
    AdsSystem::RegisterAdsTemplates(e);
    if (options.before) options.before(e);
    auto& services = e.CreateObject("Services");
    services.AddComponent<Utilities::DontDestroyObject>();
    services.AddComponent<Device::DeviceSimulation>().UseSettings(sim);
    if (!options.withAdmob || !options.withYandex) {
      // A service configured with fewer providers: built by hand, as AddAdsServices would.
      engine::Engine::ActivationBatch batch(e);
      AdsSystem::AddAdsServices(e, services);
      auto* service = e.FindObjectOfType<AdsSystem::AdsService>(true);
      if (!options.withAdmob) service->_admobAdsControllerTemplate.clear();
      if (!options.withYandex) service->_yandexAdsControllerTemplate.clear();
    } else {
      AdsSystem::AddAdsServices(e, services);
    }
  }

  engine::Engine& engine() { return *e_; }
  AdsSystem::AdsService& service() { return AdsSystem::AdsService::Instance(); }
  AdsProviders::AdmobAds::AdmobController* admob() {
    return dynamic_cast<AdsProviders::AdmobAds::AdmobController*>(service().provider());
  }
  AdsProviders::YAds::YandexAdsController* yandex() {
    return dynamic_cast<AdsProviders::YAds::YandexAdsController*>(service().provider());
  }
  AdsSystem::AdsProviderBase* provider() {
    return dynamic_cast<AdsSystem::AdsProviderBase*>(service().provider());
  }
  Device::DeviceSimulation& device() { return Device::DeviceSimulation::Instance(); }
  Device::SimSettings& sim() { return device().settings(); }
  const Device::ClientJournal& journal() { return device().journal(); }
  // Entries of the journal for `client` and `call` whose result begins with `result`.
  size_t Count(const std::string& client, const std::string& call, const std::string& result) {
    size_t n = 0;
    for (const auto& entry : journal().Find(client, call))
      n += entry.result.rfind(result, 0) == 0 ? 1 : 0;
    return n;
  }
  AdsSystem::Sim::AdOverlay* overlay() {
    return engine().FindObjectOfType<AdsSystem::Sim::AdOverlay>();
  }
  double gameTime() { return engine().time().time(); }
  double realTime() { return engine().time().unscaledTime(); }

  void Frames(int n, double dt = 1.0 / 60) { e_.Frames(n, dt); }
  void Seconds(double s, double dt = 1.0 / 60) { Frames(static_cast<int>(s / dt + 0.5), dt); }
  // Frames until `done` holds; false if `maxSeconds` of real time pass first.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds = 60, double dt = 1.0 / 60) {
    const double until = realTime() + maxSeconds;
    while (!done()) {
      if (realTime() > until) return false;
      e_.Frames(1, dt);
    }
    return true;
  }
  bool RunUntilInitialized() {
    return RunUntil([this] { return service().IsInitialized(); });
  }

 private:
  testing_support::TestEngine e_;
  EnvGuard language_;
};

// Settings with the advert closed by the viewer as soon as it may be.
inline Device::SimSettings QuickViewer() {
  Device::SimSettings sim;
  sim.viewerClosesAfter = 0;
  return sim;
}

}  // namespace ads_test
