#pragma once
// A simulated advertising network client, at the boundary a phone's network library has:
// initialise, load an advert of a format for a unit, show it full screen (our own overlay),
// its opened / closed / failed-to-present / reward events, and banner views. How each call is
// answered (fill, latency, failures, an early close) comes from sim.json; every call and outcome
// is journalled. All waits are real (unscaled) seconds on the engine's clock, run as routines of
// the host component, so a client never answers after its host is gone.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/ads/AdsTypes.h"
#include "game/device/SimSettings.h"

namespace AdsSystem::Sim {

using Device::AdFormat;

class AdOverlay;
class AdNetworkClient;

// The simulated screen's density: sim.json's screenDpi, or that of a phone 640 points tall
// filling the game view.
float ScreenDpi(engine::Engine& engine);

// A loaded full-screen advert. Handlers are set by the controller that loaded it.
class SimAd : public std::enable_shared_from_this<SimAd> {
 public:
  SimAd(AdNetworkClient& client, AdFormat format, std::string unitId)
      : client_(&client), format_(format), unitId_(std::move(unitId)) {}

  std::function<void()> onOpened;
  std::function<void()> onClosed;
  std::function<void(const std::string&)> onFailedToPresent;

  AdFormat format() const { return format_; }
  const std::string& unitId() const { return unitId_; }
  bool CanShowAd() const { return !shown_ && !destroyed_; }
  // Shows the advert; `onReward` is called when a rewarded format earns its reward.
  void Show(std::function<void(Reward)> onReward = {});
  void Destroy() { destroyed_ = true; }
  bool destroyed() const { return destroyed_; }

 private:
  friend class AdNetworkClient;
  AdNetworkClient* client_;
  AdFormat format_;
  std::string unitId_;
  bool shown_ = false, destroyed_ = false;
};

using AdPtr = std::shared_ptr<SimAd>;
using LoadCallback = std::function<void(AdPtr ad, const std::string& error)>;

// A banner at the bottom of the screen, over the game's interface.
class SimBannerView {
 public:
  std::function<void()> onLoaded;
  std::function<void(const std::string&)> onFailed;

  void LoadAd();
  void Show();
  void Hide();
  void Destroy();
  bool loaded() const { return loaded_; }
  bool visible() const { return visible_; }
  bool destroyed() const { return destroyed_; }
  float GetHeightInPixels() const;
  float heightInPoints() const;

 private:
  friend class AdNetworkClient;
  SimBannerView(AdNetworkClient& client, std::string unitId)
      : client_(&client), unitId_(std::move(unitId)) {}
  void Draw();
  AdNetworkClient* client_;
  std::string unitId_;
  bool loaded_ = false, visible_ = false, destroyed_ = false;
  engine::Handle<engine::GameObject> strip_;
};
using BannerPtr = std::shared_ptr<SimBannerView>;

class AdNetworkClient {
 public:
  // `name` is the client in the journal ("admob", "yandex").
  AdNetworkClient(engine::Component& host, std::string name);
  ~AdNetworkClient();
  AdNetworkClient(const AdNetworkClient&) = delete;
  AdNetworkClient& operator=(const AdNetworkClient&) = delete;

  const std::string& name() const { return name_; }
  void SetTestDevices(const std::vector<std::string>& ids);
  void Initialize(std::function<void()> done);
  bool initialized() const { return initialized_; }
  void Load(AdFormat format, const std::string& unitId, LoadCallback done);
  BannerPtr CreateBanner(const std::string& unitId);

  // The screen's density (dots per inch) and the pixel / point conversions the networks use.
  float ScreenDpi() const;
  float PixelsToPoints(float pixels) const { return pixels * 160.0f / ScreenDpi(); }
  float ScreenWidthPixels() const;

  // The full-screen advert on screen now (tests press its buttons), or null.
  AdOverlay* overlay() const;
  void Journal(const std::string& call, const std::string& result) const;
  engine::Engine& engine() const { return host_->engine(); }
  // Runs `fn` after `seconds` of real time, unless the host is gone by then.
  void After(double seconds, std::function<void()> fn);

 private:
  friend class SimAd;
  friend class SimBannerView;
  void ShowAd(const std::shared_ptr<SimAd>& ad, std::function<void(Reward)> onReward);
  engine::Routine AfterRoutine(double seconds, std::function<void()> fn);
  engine::Handle<engine::Component> host_;
  std::string name_;
  bool initialized_ = false;
  std::vector<std::weak_ptr<SimAd>> live_;
  std::vector<std::weak_ptr<SimBannerView>> banners_;
  engine::Handle<AdOverlay> overlay_;
  int serial_ = 0;
};

}  // namespace AdsSystem::Sim
