/*
 * Runs Yandex adverts from start-up to display. Initialization starts PreInitRoutine, which waits
 * for the end of the frame, initialises the client and has CreateControllers build the banner,
 * interstitial and rewarded controllers. Until then show and banner calls find null controllers
 * and do nothing, except that a rewarded request reports failure. Banner heights travel back from
 * the banner controller through a callback into RaiseBannerHeight.
 */
#include "game/ads/yandex/YandexAdsController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "game/ads/AdsService.h"
#include "game/core/DebugLogger.h"

namespace AdsProviders::YAds {

using AdsSystem::AdsStaticData;

namespace {
const engine::Color kYellow{1, 0.92f, 0.016f, 1};
}

YandexAdsBannerController::YandexAdsBannerController(AdsSystem::Sim::AdNetworkClient& client,
                                                     std::string bannerId, bool requestAtOnce,
                                                     std::function<bool()> isEnabled,
                                                     std::function<void(float)> onSetAdBannerHeight,
                                                     float initialHeight)
    : _client(client),
      _bannerId(std::move(bannerId)),
      _isEnabled(std::move(isEnabled)),
      _onSetAdBannerHeight(std::move(onSetAdBannerHeight)),
      _adBannerHeight(initialHeight),
      _requestBannerHeight(initialHeight) {
  // This runs inside the constructor, so isEnabled must already give the right answer when the
  // object is built.
  if (requestAtOnce) RequestBanner();
}

void YandexAdsBannerController::RequestBanner() {
  if (!_isEnabled()) {
    engine::Log::Info("[AdsSystem] Banner NOT REQUIRED (ads disabled).");
    return;
  }
  // The old view is destroyed before its replacement is created, so at most one banner is live.
  if (_adBannerView) _adBannerView->Destroy();
  _isBannerLoaded = false;
  // The sticky size for the screen's width: its height in points is what the zone reserves.
  _adBannerView = _client.CreateBanner(_bannerId);
  // The height is kept aside until the load succeeds; _adBannerHeight does not change on a request
  // or a failure.
  _requestBannerHeight = _adBannerView->heightInPoints();
  auto* view = _adBannerView.get();
  view->onLoaded = [this, view] {
    // A result from a view that has since been replaced or removed is ignored, so it cannot alter
    // the flags of the current one.
    if (view != _adBannerView.get()) return;
    _isBannerLoading = false;
    Utilities::DebugLogger::Log("[AdsSystem] Banner LoadAd SUCCESS.", kYellow);
    view->Show();
    _isBannerLoaded = true;
    // The stored height only grows while a banner is in use: with 50 stored, a request of 60 gives
    // 60 and one of 40 leaves 50. Zero or less resets it to 0. The callback gets the requested
    // height itself.
    _adBannerHeight =
        _requestBannerHeight <= 0 ? 0 : std::max(_requestBannerHeight, _adBannerHeight);
    if (_onSetAdBannerHeight) _onSetAdBannerHeight(_requestBannerHeight);
  };
  view->onFailed = [this, view](const std::string& message) {
    if (view != _adBannerView.get()) return;
    // With both flags down, OnInternetConnected is free to request the banner again.
    _isBannerLoaded = false;
    _isBannerLoading = false;
    engine::Log::Info("[AdsSystem] Banner LoadAd FAILED: " + message);
  };
  // Handlers and the loading flag are set before LoadAd, so even a result delivered during that
  // call is handled in the right order.
  _isBannerLoading = true;
  view->LoadAd();
}

void YandexAdsBannerController::RemoveBanner() {
  // Without a view the method returns early, so the stored height stays and no zero height is
  // reported.
  if (!_adBannerView) return;
  _adBannerView->Hide();
  _adBannerView->Destroy();
  _adBannerView = nullptr;
  _isBannerLoaded = false;
  _isBannerLoading = false;
  // Clearing the height also clears the maximum, so the next banner is measured afresh instead of
  // against the removed one.
  _adBannerHeight = 0;
  if (_onSetAdBannerHeight) _onSetAdBannerHeight(0);
}

void YandexAdsBannerController::SetAdBannerHeight(float bannerSize) {
  // Follows the same rule as a loaded banner: keep the larger value, or 0 for a size of zero or
  // less, and pass the given size to the callback.
  _adBannerHeight = bannerSize <= 0 ? 0 : std::max(bannerSize, _adBannerHeight);
  if (_onSetAdBannerHeight) _onSetAdBannerHeight(bannerSize);
}

void YandexAdsController::RegisterTemplate(engine::Engine& engine) {
  engine.templates().Register(
      kTemplateName, [](engine::GameObject& root) { root.AddComponent<YandexAdsController>(); });
}

float YandexAdsController::AdBannerHeight() const {
  // Before the banner controller exists, the configured default stands in, which is also the
  // height that controller starts with.
  return _bannerController ? _bannerController->AdBannerHeight() : _bannerConfig.DefaultBannerDpi;
}

void YandexAdsController::Initialization(AdsSystem::AdsService& adsService,
                                         AdsSystem::IServiceHost& serviceHost) {
  _adsService = &adsService;
  _serviceHost = &serviceHost;
  // The two pointers above are refreshed on every call, but the set-up itself runs once: a call
  // during or after it ends here.
  if (_initialProcess || _initialized) return;
  _initialProcess = true;
  // Reports the default height at once, so listeners have a value before any banner exists.
  RaiseBannerHeight(_bannerConfig.DefaultBannerDpi);
  if (!_preinitStarted) {
    _preinitStarted = true;
    StartCoroutine(PreInitRoutine());
  }
}

engine::Routine YandexAdsController::PreInitRoutine() {
  Utilities::DebugLogger::Log("[AdsSystem] PREINIT YANDEX", kYellow);
  co_await engine::WaitForEndOfFrame();
  // The identifiers are copied and the client initialised before CreateControllers, which uses
  // both.
  _ids = _globalConfig.AndroidIds;
  client().Initialize({});
  CreateControllers();
  // Set only after the controllers exist, so _initialized implies that they can be used.
  _initialized = true;
  _initialProcess = false;
  Utilities::DebugLogger::Log("Ads Yandex Initialized", kYellow);
}

void YandexAdsController::CreateControllers() {
  // Must come before the banner controller is built: its constructor may request a banner at once,
  // and that request reads _isEnabled through the lambda.
  _isEnabled = !AdsStaticData::AdsDisabled();
  const AdsSystem::ProviderSteps steps = Steps();
  _bannerController = std::make_unique<YandexAdsBannerController>(
      client(), _ids.BannerId, !AdsStaticData::AdsDisabled(), [this] { return _isEnabled; },
      [this](float h) { RaiseBannerHeight(h); }, _bannerConfig.DefaultBannerDpi);
  RaiseBannerInitialized();
  _interstitialController = std::make_unique<AdsSystem::InterstitialController>(
      client(), _ids.InterId, _ids.StartId, steps);
  _rewardedController = std::make_unique<AdsSystem::RewardedController>(
      client(), _ids.RewardId,
      AdsSystem::RewardedFlavour{AdsSystem::ShowResult::Failed, {}, _rewardedAdsConfig.MsgError},
      *_serviceHost, steps);
  // Failed loads are tried again when the connection comes back, as on the other network.
  auto& monitor = InternetConnectionMonitoring::InternetConnectionMonitor::Instance();
  // The monitor is handed plain pointers; ownership of the three controllers stays with this
  // class.
  monitor.Subscribe(_bannerController.get());
  monitor.Subscribe(_interstitialController.get());
  monitor.Subscribe(_rewardedController.get());
}

void YandexAdsController::ShowInterstitial(AdsSystem::InterstitialType type) {
  if (_interstitialController) _interstitialController->Show(type);
}

void YandexAdsController::ShowRewardedVideo(AdsSystem::Callback onAnyResult,
                                            AdsSystem::Callback onSuccess,
                                            AdsSystem::Callback onFailed,
                                            AdsSystem::Callback /*onSkipped*/) {
  // A request made before set-up ends shows the error toast and calls onFailed, if one was given.
  if (!_rewardedController) {
    AdsSystem::ShowKeyToast(_rewardedAdsConfig.MsgError);
    if (onFailed) onFailed();
    return;
  }
  engine::Log::Info(fmt::format("[AdsSystem] ShowRewardedVideo {}",
                                _rewardedController->requested() ? "True" : "False"));
  // The skipped callback is not forwarded; an empty one is passed in its place.
  _rewardedController->ShowRewardedVideo(std::move(onAnyResult), std::move(onSuccess),
                                         std::move(onFailed), {});
}

void YandexAdsController::SetAdBannerHeight(float bannerSize) {
  if (_bannerController) _bannerController->SetAdBannerHeight(bannerSize);
}

void YandexAdsController::RemoveBanner() {
  if (_bannerController) _bannerController->RemoveBanner();
}

void YandexAdsController::RequestBanner() {
  if (_bannerController) _bannerController->RequestBanner();
}

}  // namespace AdsProviders::YAds
