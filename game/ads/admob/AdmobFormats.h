/*
 * Each class starts its work in its constructor and then reacts to three kinds of events: show
 * requests from the provider, answers from the network client, and the return of the connection.
 * Load answers and advert events come back through callbacks that capture the controller, so it
 * has to stay alive while these can still arrive. Enabled state, pacing and services are passed in
 * from outside, which keeps these classes free of any link to the provider type.
 */
#pragma once
// The AdMob provider's app-open, banner and rewarded-interstitial controllers: plain classes
// owned by the provider, each told when the connection comes back.
#include <chrono>
#include <functional>
#include <string>

#include "game/ads/AdNetworkClient.h"
#include "game/ads/AdsConfigs.h"
#include "game/ads/ProviderBase.h"
#include "game/device/InternetConnectionMonitor.h"

namespace AdsProviders::AdmobAds::Controllers {

using AdsSystem::IServiceHost;
using AdsSystem::ProviderSteps;
using Clock = std::function<std::chrono::system_clock::time_point()>;

// The scenes during which the app-open advert of the start is shown: the loading scene and the
// bootstrap scene.
bool IsStartScene(engine::Engine& engine);

class AdmobAppOpenAds : public InternetConnectionMonitoring::IInternetConnectionObserver {
 public:
  static constexpr std::chrono::hours kExpiry{4};

  // `utcNow` is the UTC clock the expiry is measured on (tests move it).
  AdmobAppOpenAds(AdsSystem::Sim::AdNetworkClient& client, std::string openId,
                  AppOpenAdsConfig config, ProviderSteps steps, Clock utcNow);
  // Tries to show only if ShowOnStart is set; otherwise it answers true at once.
  bool ShowAdStartApp();
  void ShowAdOnStartIfAvailable();
  // False means that no usable advert is held; a refusal because adverts are disabled or blocked
  // also gives true.
  bool ShowAdIfAvailable();
  void OnAppStateChanged(bool foreground);
  // Replaces even an advert that is still usable, and the empty follow-up keeps the new one from
  // being shown on arrival.
  void OnInternetConnected() override { Load({}); }
  bool IsAdAvailable() const;

 private:
  void Load(std::function<void()> followUp);
  void OnDismissed();
  void EndLoadingView();
  AdsSystem::Sim::AdNetworkClient& _client;
  std::string _openId;
  AppOpenAdsConfig _config;
  ProviderSteps _steps;
  Clock _utcNow;
  // Has meaning only while _appOpenAd is set; IsAdAvailable tests the pointer first.
  std::chrono::system_clock::time_point _loadTime{};
  AdsSystem::Sim::AdPtr _appOpenAd;
  // Number of the latest load; an answer carrying a smaller number is out of date.
  int _serial = 0;
};

class AdmobBannerController : public InternetConnectionMonitoring::IInternetConnectionObserver {
 public:
  AdmobBannerController(AdsSystem::Sim::AdNetworkClient& client, std::string bannerId,
                        bool requestAtOnce, IServiceHost& host, std::function<bool()> isEnabled,
                        std::function<void(float)> onSetAdBannerHeight);
  ~AdmobBannerController() override;
  void RequestBanner();
  void RemoveBanner();
  // Zero or less resets the stored height, and a positive size can only raise it.
  void SetAdBannerHeight(float bannerSize);
  float AdBannerHeight() const { return _adBannerHeight; }
  bool IsBannerVisible() const { return _isBannerVisible; }
  // Does nothing if the state is unchanged. Hiding keeps the view and its loaded state, so showing
  // it again needs no new request.
  void SetBannerVisible(bool visible);
  // Makes a new view in place of the current one, unless adverts are disabled.
  void OnInternetConnected() override { RequestBanner(); }
  AdsSystem::Sim::SimBannerView* view() const { return _adBannerView.get(); }

 private:
  engine::Routine HeightRoutine();
  AdsSystem::Sim::AdNetworkClient& _client;
  std::string _bannerId;
  IServiceHost& _serviceHost;
  std::function<bool()> _isEnabled;
  std::function<void(float)> _onSetAdBannerHeight;
  bool _isBannerLoaded = false;
  bool _isBannerVisible = true;
  float _adBannerHeight = 0;
  AdsSystem::Sim::BannerPtr _adBannerView;
  // Zero means that no height routine is waiting.
  engine::RoutineId _heightRoutine = 0;
};

class AdmobRewardedInterstitialAds
    : public InternetConnectionMonitoring::IInternetConnectionObserver {
 public:
  AdmobRewardedInterstitialAds(AdsSystem::Sim::AdNetworkClient& client, std::string rewardedInterId,
                               RewardedInterstitialAdsConfig config, IServiceHost& host,
                               ProviderSteps steps);
  void ShowRewardedInterstitialAd(std::function<void(AdsSystem::Reward)> userEarnedReward,
                                  AdsSystem::Callback userCanceledAd,
                                  AdsSystem::Callback adNotAvailable);
  void OnInternetConnected() override { Load(); }
  // Asks the advert as well as the pointer, since an advert can be held and yet no longer be
  // showable.
  bool loaded() const { return _rewardedInterstitialAd && _rewardedInterstitialAd->CanShowAd(); }

 private:
  void Load();
  AdsSystem::Sim::AdNetworkClient& _client;
  std::string _rewardedInterId;
  RewardedInterstitialAdsConfig _config;
  IServiceHost& _serviceHost;
  ProviderSteps _steps;
  AdsSystem::Sim::AdPtr _rewardedInterstitialAd;
  int _serial = 0;
};

}  // namespace AdsProviders::AdmobAds::Controllers
