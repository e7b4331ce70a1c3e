/*
 * Fetches the test device list from AdsConfig.json through LoadAdsFileSettings, keeping no copy
 * here.
 */
#include "game/ads/TestDevices.h"

#include "engine/core/Engine.h"
#include "game/ads/AdsConfigs.h"

namespace AdsSystem {

std::vector<std::string> TestDevices::GetTestDevices() {
  auto& e = engine::Engine::Get();
  return LoadAdsFileSettings(e.platform().assetsPath() + "/config/AdsConfig.json").testDevices;
}

}  // namespace AdsSystem
