/*
 * Brings up the AdMob provider in stages and then hands calls to one controller per advert format.
 * Initialization stores the services and checks the connection; once online, a routine waits for
 * leave to go on, starts the network client, creates the controllers and subscribes them to
 * reconnections. Offline, the steps start over when the connection returns. Until the controllers
 * exist, calls fall back to defaults, failures or nothing, hence the null checks.
 */
#include "game/ads/admob/AdmobController.h"

#include "engine/core/Log.h"
#include "game/ads/AdsService.h"
#include "game/ads/TestDevices.h"
#include "game/core/DebugLogger.h"

namespace AdsProviders::AdmobAds {

using AdsSystem::AdsStaticData;
using InternetConnectionMonitoring::ConnectionState;
using InternetConnectionMonitoring::InternetConnectionMonitor;

void AdmobController::RegisterTemplate(engine::Engine& engine) {
  engine.templates().Register(
      kTemplateName, [](engine::GameObject& root) { root.AddComponent<AdmobController>(); });
}

// Before the banner controller exists this gives the same default that Initialize announces, so
// the two agree.
float AdmobController::AdBannerHeight() const {
  return _bannerController ? _bannerController->AdBannerHeight() : _bannerConfig.DefaultBannerDpi;
}

bool AdmobController::CanChangePrivacyOptions() const {
  return _umpController && _umpController->CanChangePrivacyOptions();
}

void AdmobController::Initialization(AdsSystem::AdsService& adsService,
                                     AdsSystem::IServiceHost& serviceHost) {
  // Both pointers must be set first: Initialize returns at once without a service host and passes
  // both to the consent controller.
  _adsService = &adsService;
  _serviceHost = &serviceHost;
  Initialize();
}

void AdmobController::Initialize() {
  // _initialProcess keeps a second call out while the connection check or the routine is under
  // way.
  if (_initialProcess || !_serviceHost) return;
  _initialProcess = true;
  // Made once and kept when the steps run again after an offline start.
  if (!_umpController)
    _umpController = std::make_unique<UMPController>(*_serviceHost, *this, _adsService);
  auto& monitor = InternetConnectionMonitor::Instance();
  monitor.Subscribe(this);
  RaiseBannerHeight(_bannerConfig.DefaultBannerDpi);
  // The answer may come after this component is destroyed, so the lambda holds a handle and looks
  // it up instead of capturing this.
  engine::Handle<AdmobController> self = this;
  // Offline on the first try, _preinitStarted is false, so _initialProcess is cleared and
  // OnInternetConnected can start again. Online, it stays set until PreInitRoutine ends, and
  // _preinitStarted prevents a second routine.
  monitor.ForceConnectionCheck([self](ConnectionState state) {
    auto* me = self.Get();
    if (!me) return;
    if (state == ConnectionState::Connected && !me->_initialized) {
      if (!me->_preinitStarted) {
        me->_preinitStarted = true;
        me->StartCoroutine(me->PreInitRoutine());
      }
      return;
    }
    // Offline (or done): the steps run again when the connection comes back.
    if (!me->_preinitStarted || me->_initialized) me->_initialProcess = false;
  });
}

void AdmobController::OnInternetConnected() {
  if (!_initialized) Initialize();
}

engine::Routine AdmobController::PreInitRoutine() {
  Utilities::DebugLogger::Log("PREINIT ADMOB", engine::Color{0, 1, 0, 1});
  co_await engine::WaitForEndOfFrame();
  _ids = _globalConfig.AndroidIds;
  // Set before the event is raised, so a listener can clear it in its handler and the loop below
  // is skipped.
  IsWaitInitialized = true;
  OnWaitInitialized.Raise();
  // Asks once a frame whether loading may go on. Without a _isCanContinueLoadFunc the flag has to
  // be cleared from elsewhere, or the routine keeps waiting and no controllers are made.
  while (IsWaitInitialized) {
    if (_isCanContinueLoadFunc) IsWaitInitialized = !_isCanContinueLoadFunc();
    co_await engine::WaitForEndOfFrame();
  }
  // The test devices go in before the client starts and before the controllers make their first
  // loads. From here on nothing suspends, so other code does not find the setup half done.
  client().SetTestDevices(AdsSystem::TestDevices::GetTestDevices());
  client().Initialize({});
  CreateControllers();
  auto& monitor = InternetConnectionMonitor::Instance();
  // The monitor is given plain pointers, so this has to follow CreateControllers.
  monitor.Subscribe(_interstitialController.get());
  monitor.Subscribe(_admobRewardedAds.get());
  monitor.Subscribe(_admobRewardedInterstitialAds.get());
  monitor.Subscribe(_admobAppOpenAds.get());
  monitor.Subscribe(_bannerController.get());
  _initialProcess = false;
  _initialized = true;
  Utilities::DebugLogger::Log("Ads Admob Initialized", engine::Color{1, 0.92f, 0.016f, 1});
}

void AdmobController::CreateControllers() {
  // Read again here because adverts may have been switched off during the wait. The steps test
  // _isEnabled at each call, so later switches reach the controllers too.
  _isEnabled = !AdsStaticData::AdsDisabled();
  const AdsSystem::ProviderSteps steps = Steps();
  _interstitialController = std::make_unique<AdsSystem::InterstitialController>(
      client(), _ids.InterId, _ids.StartId, steps);
  _admobRewardedAds = std::make_unique<AdsSystem::RewardedController>(
      client(), _ids.RewardId,
      AdsSystem::RewardedFlavour{AdsSystem::ShowResult::Skipped, _rewardedAdsConfig.MsgSkipped,
                                 _rewardedAdsConfig.MsgError},
      *_serviceHost, steps);
  _admobRewardedInterstitialAds = std::make_unique<Controllers::AdmobRewardedInterstitialAds>(
      client(), _ids.RewardInterId, _rewardedInterstitialAdsConfig, *_serviceHost, steps);
  _admobAppOpenAds = std::make_unique<Controllers::AdmobAppOpenAds>(
      client(), _ids.OpenId, _appOpenAdsConfig, steps, utcNow);
  _bannerController = std::make_unique<Controllers::AdmobBannerController>(
      client(), _ids.BannerId, !AdsStaticData::AdsDisabled(), *_serviceHost,
      [this] { return _isEnabled; }, [this](float h) { RaiseBannerHeight(h); });
  // Raised once the banner controller exists, so a listener asking for the height gets its figure
  // and not the default.
  RaiseBannerInitialized();
}

void AdmobController::ShowInterstitial(AdsSystem::InterstitialType type) {
  if (_interstitialController) _interstitialController->Show(type);
}

void AdmobController::ShowRewardedVideo(AdsSystem::Callback onAnyResult,
                                        AdsSystem::Callback onSuccess, AdsSystem::Callback onFailed,
                                        AdsSystem::Callback onSkipped) {
  // Too early for a video: the player sees the error toast and the caller gets a failure instead
  // of waiting.
  if (!_admobRewardedAds) {
    AdsSystem::ShowKeyToast(_rewardedAdsConfig.MsgError);
    if (onFailed) onFailed();
    return;
  }
  _admobRewardedAds->ShowRewardedVideo(std::move(onAnyResult), std::move(onSuccess),
                                       std::move(onFailed), std::move(onSkipped));
}

void AdmobController::PrivacyPolicy(const std::string& policyUrl) {
  // The privacy options form goes first when it can be changed. Otherwise the page opens, and an
  // empty policyUrl falls back to the address in the settings file.
  if (_umpController && _umpController->CanChangePrivacyOptions()) {
    _umpController->OnShowPrivacyOptionsForm();
    return;
  }
  OpenPolicyPage(policyUrl);
}

bool AdmobController::ShowAppOpenAds() {
  return _admobAppOpenAds ? _admobAppOpenAds->ShowAdStartApp() : false;
}

void AdmobController::ShowRewardedInterstitialAd(
    std::function<void(AdsSystem::Reward)> userEarnedReward, AdsSystem::Callback userCanceledAd,
    AdsSystem::Callback adNotAvailable) {
  if (_admobRewardedInterstitialAds)
    _admobRewardedInterstitialAds->ShowRewardedInterstitialAd(
        std::move(userEarnedReward), std::move(userCanceledAd), std::move(adNotAvailable));
}

void AdmobController::SetAdBannerHeight(float bannerSize) {
  if (_bannerController) _bannerController->SetAdBannerHeight(bannerSize);
}

// May run twice for one switch-off, as the base class repeats it about 1.5 seconds later to catch
// a banner that was still loading.
void AdmobController::RemoveBanner() {
  if (_bannerController) _bannerController->RemoveBanner();
}

// Adverts enabled before setup need no action here, since CreateControllers reads the switch
// itself.
void AdmobController::RequestBanner() {
  if (_bannerController) _bannerController->RequestBanner();
}

// Passes on both gaining and losing focus; before setup the change is ignored.
void AdmobController::OnApplicationFocus(bool hasFocus) {
  if (_admobAppOpenAds) _admobAppOpenAds->OnAppStateChanged(hasFocus);
}

}  // namespace AdsProviders::AdmobAds
