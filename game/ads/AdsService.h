#pragma once
// The one advertising facade the game talks to. Lives on the services object for the whole run,
// chooses its network provider once (Yandex for a Russian system language, AdMob otherwise) and
// forwards every request to it.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/ads/AdsConfigs.h"
#include "game/ads/AdsTypes.h"
#include "game/core/Singleton.h"

namespace Ads {
class InterstitialLauncherState;
}

namespace AdsSystem {

// The process-wide ads-disabled switch with its listeners, and the first-load preference.
class AdsStaticData : public Utilities::Singleton<AdsStaticData> {
 public:
  static bool AdsDisabled();
  static void DisableAds();
  static void AddDisableAdsListener(IDisableAdsListener* listener);
  static void RemoveDisableAdsListener(IDisableAdsListener* listener);
  // Preference "first_load": true while the stored value is 1 or absent.
  static bool FirstLoad();
  static void SetFirstLoad(bool value);

 private:
  friend class Ads::InterstitialLauncherState;
  bool _adsDisabled = false;
  bool _startAdsShown = false;
  bool _interstitialRequired = false;
  std::vector<IDisableAdsListener*> _disableAdsListeners;
};

class AdsService : public Utilities::Singleton<AdsService>,
                   public IDisableAdsListener,
                   public IServiceHost {
 public:
  AdsServiceConfig _adsServiceConfig;
  // Provider templates: a name registered in the engine's templates, empty for none.
  std::string _admobAdsControllerTemplate;
  std::string _yandexAdsControllerTemplate;
  float BannerSize = 100;

  engine::Event<float> OnSetAdBannerHeight;
  engine::Event<> OnBannerInitialized;
  engine::Event<bool> OnChangePrivacyOptions;
  bool IsStartShow = false;

  static AdsService* Live() { return IsAwake() ? &Instance() : nullptr; }

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  bool IsInitialized() const;
  bool IsShowing() const;
  bool IsBannerInitialized() const;
  bool InitialProcess() const;
  bool CanChangePrivacyOptions() const;
  bool IsWaitAppOpenAds() const;
  float AdBannerHeight() const;

  void ManualInitialization() { InitializeProvider(); }
  void InitializeProvider();
  void ShowInterstitial(InterstitialType type);
  void ShowRewardedVideo(Callback onAnyResult, Callback onSuccess, Callback onFailed,
                         Callback onSkipped = {});
  void PrivacyPolicy(const std::string& policyUrl);
  bool ShowAppOpenAds();
  void ShowRewardedInterstitialAd(std::function<void(Reward)> userEarnedReward,
                                  Callback userCanceledAd, Callback adNotAvailable);
  bool GetAuthorizationTrackingStatus();
  void SetAdBannerHeight(float height) { OnSetAdBannerHeight.Raise(height); }
  void SetCompleteBannerInitialized() { OnBannerInitialized.Raise(); }
  void SetCanChangePrivacyOptions(bool value) { OnChangePrivacyOptions.Raise(value); }
  void OnAdsDisabled() override;
  void OnAdsEnabled() override;
  void TestBanner();

  // Waits (real seconds) until the provider is initialised or `timeout` has passed.
  engine::Routine WaitForInitialization(float timeout);

  IAdsProvider* provider() const { return LiveProvider(); }

  // IServiceHost
  engine::GameObject* CreateCopy(const std::string& templateName) override;
  engine::RoutineId StartRoutine(engine::Routine routine) override;
  void StopRoutine(engine::RoutineId id) override { StopCoroutine(id); }

 private:
  IAdsProvider* LiveProvider() const { return _providerObject.Get() ? _adsProvider : nullptr; }
  void ChooseProvider();
  bool NoProvider(const char* operation) const;

  IAdsProvider* _adsProvider = nullptr;
  engine::Handle<engine::GameObject> _providerObject;
  bool _isInitialProvider = false;
  bool _duplicate = false;
  bool _registered = false;
};

}  // namespace AdsSystem

namespace Ads {

// Shows an interstitial after a scene load that a screen marked as wanting one.
class InterstitialLauncher : public engine::Component {
 public:
  static void RequireInterstitialOnStart();
  static void CancelInterstitialRequirement();
  static void SetShownFlag();
  static bool InterstitialRequired();

  void OnEnable() override;
  void OnDisable() override { _subscription.Reset(); }

 private:
  void ShowInterstitial();
  engine::ScopedSubscription _subscription;
};

}  // namespace Ads
