/*
 * Works out how much of a canvas the banner takes and applies it to two rects: the strip behind
 * the banner and the content above it. BannerZoneAt gathers screen, service and canvas values, and
 * BannerZoneHeight does the arithmetic. Both components recalculate on every height the service
 * announces, so with equal configs their edges meet.
 */
#include "game/ads/BannerPlacement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "game/ads/AdNetworkClient.h"
#include "game/ads/AdsService.h"

namespace AdsSystem {

using namespace engine::ui;

// Converts points of 1/160 inch to pixels: a setting of 50 at 320 dpi gives 100.
float DefaultBannerPixels(const BannerConfig& config, float dpi) {
  return std::nearbyint(config.DefaultBannerDpi * dpi / 160.0f);  // ties to even by default
}

// Takes the largest of the requested, default and service heights in pixels, then scales it to
// canvas units. For example, 60 points at 320 dpi are 120 pixels; on a canvas 2400 pixels and 1920
// units tall that is 96 units, before BackHeightMultiplier.
float BannerZoneHeight(const BannerZoneInput& in, const BannerConfig& config) {
  if (in.adsDisabled) return 0;
  const float p = DefaultBannerPixels(config, in.dpi);
  const float toPixels = in.inPoints ? in.dpi / 160.0f : 1.0f;
  float m = std::max(in.requested * toPixels, p);
  if (in.hasService) m = std::max(m, in.serviceHeight * toPixels);
  // Avoids dividing by zero when the canvas has no height.
  if (in.canvasPixelsTall <= 0) return 0;
  return m / in.canvasPixelsTall * in.canvasUnitsTall * config.BackHeightMultiplier;
}

namespace {
const Canvas* CanvasAbove(const engine::Transform& t) {
  for (const engine::Transform* p = &t; p; p = p->parent())
    if (auto* c = p->gameObject().GetComponent<Canvas>()) return c;
  return nullptr;
}
}  // namespace

float BannerZoneAt(const engine::Transform& t, float requested, const BannerConfig& config) {
  BannerZoneInput in;
  in.requested = requested;
  in.dpi = Sim::ScreenDpi(t.gameObject().engine());
  in.adsDisabled = AdsStaticData::AdsDisabled();
  if (auto* service = AdsService::Live()) {
    in.hasService = true;
    in.serviceHeight = service->AdBannerHeight();
    if (auto* p = service->provider()) in.inPoints = p->BannerHeightInPoints();
  }
  if (const Canvas* canvas = CanvasAbove(t)) {
    in.canvasPixelsTall = canvas->screenSize().y;
    in.canvasUnitsTall = canvas->size().y;
  } else {
    engine::Log::Error("[AdsSystem] CANVAS NOT FOUND!");
  }
  return BannerZoneHeight(in, config);
}

// ---- backdrop ----

void AdsBannerBack::TakeService() {
  // Also called from SetImageSize, so a service that wakes after the backdrop is picked up at the
  // next sizing. The early return prevents a second subscription.
  if (_adsService.Get()) return;
  auto* service = AdsService::Live();
  if (!service) return;
  _adsService = service;
  _heightSub = engine::ScopedSubscription(service->OnSetAdBannerHeight, *this,
                                          [this](float h) { SetImageSize(h); });
}

void AdsBannerBack::Awake() {
  AdsStaticData::AddDisableAdsListener(this);
  TakeService();
  auto* service = AdsService::Live();
  // If the banner is already up, its event may have passed, so the state is applied at once
  // instead of waiting.
  if (service && service->IsBannerInitialized()) {
    SetStarBackState();
  } else if (service) {
    _initSub = engine::ScopedSubscription(service->OnBannerInitialized, *this,
                                          [this] { SetStarBackState(); });
  }
  SetImageSize(service ? service->AdBannerHeight() : _config.DefaultBannerDpi);
}

void AdsBannerBack::OnDestroy() {
  // The listener list holds raw pointers, so this object must leave it before it dies.
  AdsStaticData::RemoveDisableAdsListener(this);
  _heightSub.Reset();
  _initSub.Reset();
}

void AdsBannerBack::SetImageSize(float bannerSize) {
  TakeService();
  transform().SetLocalScale(glm::vec3(1));
  auto* back = _bannerBack.Get();
  if (!back) return;
  auto* rect = back->GetComponent<Rect>();
  if (rect) rect->sizeDelta.y = BannerZoneAt(back->transform(), bannerSize, _config);
}

float AdsBannerBack::SizeBannerBack() const {
  auto* back = _bannerBack.Get();
  auto* rect = back ? back->GetComponent<Rect>() : nullptr;
  return rect ? rect->sizeDelta.y : 0;
}

void AdsBannerBack::SetStarBackState() {
  if (AdsStaticData::AdsDisabled()) {
    if (auto* back = _bannerBack.Get()) back->gameObject().SetActive(false);
    return;
  }
  // The default is just a lower bound here, as BannerZoneAt raises it to the service's height when
  // that is larger.
  SetImageSize(_config.DefaultBannerDpi);
}

void AdsBannerBack::OnAdsDisabled() {
  if (auto* back = _bannerBack.Get()) back->gameObject().SetActive(false);
}

void AdsBannerBack::OnAdsEnabled() {
  if (auto* back = _bannerBack.Get()) back->gameObject().SetActive(true);
}

// ---- inset ----

void AdsBannerOffset::OnEnable() {
  // The subscription lasts until OnDestroy, so enabling again with the same service doesn't add
  // another.
  if (!_adsService.Get())
    if (auto* service = AdsService::Live()) {
      _adsService = service;
      _heightSub = engine::ScopedSubscription(service->OnSetAdBannerHeight, *this,
                                              [this](float h) { OnBannerUpdated(h); });
    }
  OnBannerUpdated(_bannerConfig.DefaultBannerDpi);
}

void AdsBannerOffset::OnDestroy() {
  _heightSub.Reset();
}

void AdsBannerOffset::OnBannerUpdated(float bannerHeight) {
  auto* rect = GetComponent<Rect>();
  if (!rect) return;
  transform().SetLocalScale(glm::vec3(1));
  _zone = BannerZoneAt(transform(), bannerHeight, _bannerConfig);
  // On a stretched rect a negative size is an inset: a zone of 96 in a 1920 parent leaves 1824.
  rect->sizeDelta.y = -_zone;
}

}  // namespace AdsSystem
