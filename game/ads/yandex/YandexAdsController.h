/*
 * Declares a banner controller that owns the view of one banner, and the provider that owns it
 * together with the shared interstitial and rewarded controllers. The provider passes the banner
 * controller two functions, one to ask whether adverts are enabled and one to report height, so
 * the banner code does not depend on the provider's type. Formats this network does not serve are
 * answered with false or an empty body.
 */
#pragma once
// The provider for players whose system language is Russian: banners, interstitials and
// rewarded videos through the Yandex network (simulated client). No consent step and no wait for
// the network: it is initialised within a frame of being asked.
#include <memory>

#include "game/ads/AdsConfigs.h"
#include "game/ads/FormatControllers.h"
#include "game/ads/ProviderBase.h"
#include "game/device/InternetConnectionMonitor.h"

namespace AdsProviders::YAds {

// Keeps one banner and its load state. The loaded and loading flags are never both set: a request
// clears the first and sets the second, and a result clears the second.
class YandexAdsBannerController : public InternetConnectionMonitoring::IInternetConnectionObserver {
 public:
  YandexAdsBannerController(AdsSystem::Sim::AdNetworkClient& client, std::string bannerId,
                            bool requestAtOnce, std::function<bool()> isEnabled,
                            std::function<void(float)> onSetAdBannerHeight, float initialHeight);
  void RequestBanner();
  void RemoveBanner();
  void SetAdBannerHeight(float bannerSize);
  float AdBannerHeight() const { return _adBannerHeight; }
  void OnInternetConnected() override {
    // Requests only when no banner is shown or on its way, because RequestBanner destroys the
    // current view and would throw away a working one.
    if (!_isBannerLoaded && !_isBannerLoading) RequestBanner();
  }
  // Null before the first permitted request and after RemoveBanner. The controller keeps
  // ownership.
  AdsSystem::Sim::SimBannerView* view() const { return _adBannerView.get(); }

 private:
  AdsSystem::Sim::AdNetworkClient& _client;
  std::string _bannerId;
  // Asked at every request, not just at construction, so a later change in the setting is
  // respected.
  std::function<bool()> _isEnabled;
  std::function<void(float)> _onSetAdBannerHeight;
  bool _isBannerLoaded = false;
  bool _isBannerLoading = false;
  // The height currently reserved; it starts at the initial height and may exceed that of the view
  // on screen.
  float _adBannerHeight = 0;
  // The height of the latest requested view, moved into the reserved height only once that view
  // has loaded.
  float _requestBannerHeight = 0;
  AdsSystem::Sim::BannerPtr _adBannerView;
};

class YandexAdsController : public AdsSystem::AdsProviderBase {
 public:
  static constexpr const char* kTemplateName = "YandexAdsController";

  Configs::YandexGlobalConfig _globalConfig;
  Configs::YandexRewardedAdsConfig _rewardedAdsConfig;

  const char* NetworkName() const override { return "yandex"; }
  // Agrees with the banner controller, which takes its heights from heightInPoints.
  bool BannerHeightInPoints() const override { return true; }
  float AdBannerHeight() const override;
  bool CanChangePrivacyOptions() const override { return false; }
  // There is no app open format here, so nobody should wait for one; ShowAppOpenAds likewise
  // answers false.
  bool IsWaitAppOpenAds() const override { return false; }
  void Initialization(AdsSystem::AdsService& adsService,
                      AdsSystem::IServiceHost& serviceHost) override;
  void ShowInterstitial(AdsSystem::InterstitialType type) override;
  void ShowRewardedVideo(AdsSystem::Callback onAnyResult, AdsSystem::Callback onSuccess,
                         AdsSystem::Callback onFailed, AdsSystem::Callback onSkipped) override;
  void PrivacyPolicy(const std::string& policyUrl) override { OpenPolicyPage(policyUrl); }
  bool ShowAppOpenAds() override { return false; }
  // Does nothing and calls none of the callbacks, so a caller must not wait for an answer.
  void ShowRewardedInterstitialAd(std::function<void(AdsSystem::Reward)>, AdsSystem::Callback,
                                  AdsSystem::Callback) override {}
  void SetAdBannerHeight(float bannerSize) override;

  // This and the two getters below return null until CreateControllers has run. The provider keeps
  // ownership.
  AdsSystem::InterstitialController* interstitials() const { return _interstitialController.get(); }
  AdsSystem::RewardedController* rewarded() const { return _rewardedController.get(); }
  YandexAdsBannerController* banner() const { return _bannerController.get(); }

  static void RegisterTemplate(engine::Engine& engine);

 protected:
  float TimeBetweenAds() const override { return _globalConfig.TimeBetweenAds; }
  void RemoveBanner() override;
  void RequestBanner() override;

 private:
  engine::Routine PreInitRoutine();
  void CreateControllers();
  // Filled by PreInitRoutine from the global configuration, just before the controllers are built
  // from it.
  Configs::YandexIdsProperty _ids;
  std::unique_ptr<YandexAdsBannerController> _bannerController;
  std::unique_ptr<AdsSystem::InterstitialController> _interstitialController;
  std::unique_ptr<AdsSystem::RewardedController> _rewardedController;
  // Set when the start-up coroutine is launched and not cleared by this class, so it is launched
  // at most once.
  bool _preinitStarted = false;
};

}  // namespace AdsProviders::YAds
