#include "game/ads/AdsSetup.h"

#include "engine/core/Engine.h"
#include "game/ads/AdOverlay.h"
#include "game/ads/AdsService.h"
#include "game/ads/admob/AdmobController.h"
#include "game/ads/admob/RewardedInterAdPopup.h"
#include "game/ads/yandex/YandexAdsController.h"
#include "game/device/DeviceSimulation.h"
#include "game/device/InternetConnectionMonitor.h"

namespace AdsSystem {

void RegisterAdsTemplates(engine::Engine& engine) {
  Sim::AdInputGuard::Of(engine);
  AdsProviders::AdmobAds::AdmobController::RegisterTemplate(engine);
  AdsProviders::YAds::YandexAdsController::RegisterTemplate(engine);
  AdsProviders::AdmobAds::RewardedInterAdPopup::RegisterTemplate(engine);
}

void AddAdsServices(engine::Engine& engine, engine::GameObject& services) {
  // Everything is configured before it wakes (a scene's build is a batch already).
  engine::Engine::ActivationBatch batch(engine);
  // A simulation already in place (a test's) is kept.
  if (!engine.FindObjectOfType<Device::DeviceSimulation>(true))
    services.AddComponent<Device::DeviceSimulation>();
  services.AddComponent<AdsStaticData>();
  // The monitor and the service keep objects of their own: a later copy destroys its object.
  // The monitor's loop notices a connection that comes back.
  auto& monitor =
      engine
          .CreateObject(
              engine::FullTypeName<InternetConnectionMonitoring::InternetConnectionMonitor>())
          .AddComponent<InternetConnectionMonitoring::InternetConnectionMonitor>();
  monitor.config.useInternetConnectionMonitoring = true;
  auto& service =
      engine.CreateObject(engine::FullTypeName<AdsService>()).AddComponent<AdsService>();
  service._admobAdsControllerTemplate = AdsProviders::AdmobAds::AdmobController::kTemplateName;
  service._yandexAdsControllerTemplate = AdsProviders::YAds::YandexAdsController::kTemplateName;
  services.AddComponent<Ads::InterstitialLauncher>();
}

}  // namespace AdsSystem
