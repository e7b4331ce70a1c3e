#pragma once
// Room for the banner the network draws at the bottom edge: AdsBannerBack sizes a backdrop behind
// it, AdsBannerOffset shrinks a stretched root rectangle of the interface so its content ends
// above the banner zone. Both follow the height the ads service announces.
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "game/ads/AdsConfigs.h"
#include "game/ads/AdsTypes.h"

namespace AdsSystem {

class AdsService;

struct BannerZoneInput {
  float requested = 0;    // the announced height, in the provider's unit
  bool inPoints = false;  // the provider announces points, not pixels
  float dpi = 160;        // the screen's dots per inch
  bool adsDisabled = false;
  bool hasService = false;
  float serviceHeight = 0;  // the service's AdBannerHeight, in the provider's unit
  float canvasPixelsTall = 1920;
  float canvasUnitsTall = 1920;
};

// The zone's height in canvas units. Every height is taken to screen pixels first (points at
// the screen's density), so pixels, points and canvas units never mix.
float BannerZoneHeight(const BannerZoneInput& in, const BannerConfig& config);
// The default banner height in pixels: DefaultBannerDpi at `dpi`, halves to the even neighbour.
float DefaultBannerPixels(const BannerConfig& config, float dpi);

class AdsBannerBack : public engine::Component, public IDisableAdsListener {
 public:
  BannerConfig _config;
  engine::Handle<engine::ui::Image> _bannerBack;

  void Awake() override;
  void OnDestroy() override;
  void SetImageSize(float bannerSize);
  void SetStarBackState();
  void OnAdsDisabled() override;
  void OnAdsEnabled() override;
  float SizeBannerBack() const;

 private:
  void TakeService();
  engine::Handle<engine::Component> _adsService;
  engine::ScopedSubscription _heightSub, _initSub;
};

class AdsBannerOffset : public engine::Component {
 public:
  BannerConfig _bannerConfig;

  void OnEnable() override;
  void OnDestroy() override;
  void OnBannerUpdated(float bannerHeight);
  float zoneHeight() const { return _zone; }

 private:
  engine::Handle<engine::Component> _adsService;
  engine::ScopedSubscription _heightSub;
  float _zone = 0;
};

// The zone for `requested` as seen from `t` (its canvas, the live service, the switch).
float BannerZoneAt(const engine::Transform& t, float requested, const BannerConfig& config);

}  // namespace AdsSystem
