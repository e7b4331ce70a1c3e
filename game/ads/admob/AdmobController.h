/*
 * Ties the AdMob formats into the ads service: the service calls the AdsProviderBase overrides,
 * and the connection monitor calls the same object as an observer. Interstitial and rewarded
 * adverts use the general AdsSystem controller types, while app-open, banner and rewarded
 * interstitial have AdMob classes of their own. The provider holds the settings of the formats by
 * value and owns the controllers through unique pointers, which are null until they are created.
 */
#pragma once
// The provider that serves adverts through the AdMob network (simulated client). It waits for
// the connection and for consent, then starts the network client and its five format
// controllers.
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "game/ads/AdsConfigs.h"
#include "game/ads/FormatControllers.h"
#include "game/ads/ProviderBase.h"
#include "game/ads/admob/AdmobFormats.h"
#include "game/ads/admob/UMPController.h"
#include "game/device/InternetConnectionMonitor.h"

namespace AdsProviders::AdmobAds {

class AdmobController : public AdsSystem::AdsProviderBase,
                        public InternetConnectionMonitoring::IInternetConnectionObserver {
 public:
  static constexpr const char* kTemplateName = "AdmobAdsController";

  AdsGlobalConfig _globalConfig;
  RewardedAdsConfig _rewardedAdsConfig;
  RewardedInterstitialAdsConfig _rewardedInterstitialAdsConfig;
  // AdmobAppOpenAds takes its config by value, so a change made here after that controller exists
  // reaches IsWaitAppOpenAds but not the controller.
  AppOpenAdsConfig _appOpenAdsConfig;
  // The UTC clock the app-open advert's expiry is measured on.
  Controllers::Clock utcNow = [] { return std::chrono::system_clock::now(); };

  engine::Event<> OnWaitInitialized;
  bool IsWaitInitialized = false;

  const char* NetworkName() const override { return "admob"; }
  float AdBannerHeight() const override;
  bool CanChangePrivacyOptions() const override;
  // Reads the same flag that makes AdmobAppOpenAds try to show its first loaded advert, so the two
  // answers agree as long as the config is set before the controllers are made.
  bool IsWaitAppOpenAds() const override { return _appOpenAdsConfig.ShowOnStart; }
  void Initialization(AdsSystem::AdsService& adsService,
                      AdsSystem::IServiceHost& serviceHost) override;
  void ShowInterstitial(AdsSystem::InterstitialType type) override;
  void ShowRewardedVideo(AdsSystem::Callback onAnyResult, AdsSystem::Callback onSuccess,
                         AdsSystem::Callback onFailed, AdsSystem::Callback onSkipped) override;
  void PrivacyPolicy(const std::string& policyUrl) override;
  bool ShowAppOpenAds() override;
  void ShowRewardedInterstitialAd(std::function<void(AdsSystem::Reward)> userEarnedReward,
                                  AdsSystem::Callback userCanceledAd,
                                  AdsSystem::Callback adNotAvailable) override;
  void SetAdBannerHeight(float bannerSize) override;
  void OnInternetConnected() override;
  // Replaces any earlier check. An empty function may be stored too, and calling an empty
  // std::function throws, so it has to be tested before use.
  void SetFuncContinueLoad(std::function<bool()> check) {
    _isCanContinueLoadFunc = std::move(check);
  }

  void OnApplicationFocus(bool hasFocus) override;

  // These accessors lend raw pointers and ownership stays here. Each returns null until its
  // controller has been created, so callers must test the result.
  UMPController* umpController() const { return _umpController.get(); }
  AdsSystem::InterstitialController* interstitials() const { return _interstitialController.get(); }
  AdsSystem::RewardedController* rewarded() const { return _admobRewardedAds.get(); }
  Controllers::AdmobAppOpenAds* appOpen() const { return _admobAppOpenAds.get(); }
  Controllers::AdmobBannerController* banner() const { return _bannerController.get(); }
  Controllers::AdmobRewardedInterstitialAds* rewardedInterstitial() const {
    return _admobRewardedInterstitialAds.get();
  }

  static void RegisterTemplate(engine::Engine& engine);

 protected:
  float TimeBetweenAds() const override { return _globalConfig.TimeBetweenAds; }
  void RemoveBanner() override;
  void RequestBanner() override;

 private:
  void Initialize();
  engine::Routine PreInitRoutine();
  void CreateControllers();

  std::function<bool()> _isCanContinueLoadFunc;
  AdmobIdsProperty _ids;
  std::unique_ptr<UMPController> _umpController;
  std::unique_ptr<AdsSystem::InterstitialController> _interstitialController;
  std::unique_ptr<AdsSystem::RewardedController> _admobRewardedAds;
  std::unique_ptr<Controllers::AdmobRewardedInterstitialAds> _admobRewardedInterstitialAds;
  // The app-open, banner and rewarded-interstitial controllers keep references to the network
  // client, and the last two also to the service host, so both must outlive these pointers.
  std::unique_ptr<Controllers::AdmobAppOpenAds> _admobAppOpenAds;
  std::unique_ptr<Controllers::AdmobBannerController> _bannerController;
  bool _preinitStarted = false;
  bool _subscribedToMonitor = false;
};

}  // namespace AdsProviders::AdmobAds
