// Reads any bytes as sim.json and as the advertising settings file the way the game does. Reading
// never throws; every value it keeps is within its documented range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"
#include "game/ads/AdsConfigs.h"
#include "game/device/SimSettings.h"

using namespace fuzz_support;

namespace {
void Within(double v, double lo, double hi) {
  // NaN compares false against both bounds, so the range tests alone would let it through;
  // isfinite stops it. Both ends of the range are allowed values.
  if (!std::isfinite(v) || v < lo || v > hi) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetStderr(false), true);
  (void)quiet;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const Device::SimSettings s = Device::ParseSimSettings(bytes, "sim.json");
  for (const auto& f : s.formats) {
    Within(f.fill, 0, 1);
    Within(f.latency, 0, 3600);
    Within(f.duration, 0, 3600);
    Within(f.earlyCloseAfter, 0, 3600);
    Within(f.bannerHeight, 1, 1000);
  }
  Within(s.initLatency, 0, 3600);
  Within(s.viewerClosesAfter, -1, 3600);
  Within(s.screenDpi, 0, 2000);
  Within(s.network.returnsAt, -1, 86400);
  Within(s.network.pingLatency, 0, 3600);
  Within(s.consent.latency, 0, 3600);
  Within(s.consent.formSeconds, 0, 3600);
  // The advertising reader takes a path where ParseSimSettings takes text, so the same bytes go
  // through a file in the scratch folder.
  const std::string path = ScratchDir() + "/AdsConfig.json";
  WriteBytes(path, bytes);
  const AdsSystem::AdsFileSettings ads = AdsSystem::LoadAdsFileSettings(path);
  // An id that is kept must be exactly 32 characters long; an empty list passes.
  for (const auto& id : ads.testDevices)
    if (id.size() != 32) std::abort();
  // This holds for input that names no address too, so the loader has to supply one itself.
  if (ads.privacyPolicyUrl.empty()) std::abort();
  return 0;
}
