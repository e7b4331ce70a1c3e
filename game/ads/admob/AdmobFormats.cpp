/*
 * Keeps one advert loaded per format, so that a show request can be answered at once from what is
 * already there. App-open and rewarded-interstitial adverts are loaded again after they close or
 * fail to present, and also when the connection returns. The shared ProviderSteps say whether
 * adverts are enabled or blocked by pacing, and are told when an advert opens and closes. The
 * banner works differently: it holds one view, and passes its height on through a callback
 * whenever it is loaded, hidden, shown or removed.
 */
#include "game/ads/admob/AdmobFormats.h"

#include "engine/core/Log.h"
#include "game/ads/FormatControllers.h"
#include "game/ads/admob/RewardedInterAdPopup.h"
#include "game/core/DebugLogger.h"
#include "game/startup/LoadingManager.h"

namespace AdsProviders::AdmobAds::Controllers {

using AdsSystem::Sim::AdPtr;
using Device::AdFormat;
using Tallowmere::UI::Loading::LoadingManager;

namespace {
const engine::Color kYellow{1, 0.92f, 0.016f, 1};
constexpr const char* kBootstrapScene = "Bootstrap";
}  // namespace

// Used both to decide whether the start advert may still appear and whether its end should finish
// the loading view, so the two decisions cover the same scenes.
bool IsStartScene(engine::Engine& engine) {
  const std::string& name = engine.scenes().activeScene().name;
  return name == LoadingManager::LoadSceneName || name == kBootstrapScene;
}

// ---- app-open ----

AdmobAppOpenAds::AdmobAppOpenAds(AdsSystem::Sim::AdNetworkClient& client, std::string openId,
                                 AppOpenAdsConfig config, ProviderSteps steps, Clock utcNow)
    : _client(client),
      _openId(std::move(openId)),
      _config(config),
      _steps(std::move(steps)),
      _utcNow(std::move(utcNow)) {
  if (_openId.empty()) {
    engine::Log::Error("[AdsSystem] Admob App Open Ad: ad id is null or empty");
    return;
  }
  // The first load begins in the constructor. Only this load can carry the start-up follow-up;
  // later loads pass an empty one, so a reload never shows an advert by itself.
  Load(_config.ShowOnStart ? std::function<void()>([this] { ShowAdOnStartIfAvailable(); })
                           : std::function<void()>{});
}

bool AdmobAppOpenAds::IsAdAvailable() const {
  // The limit is exclusive: an advert loaded at 10:00 is available at 13:59, but at 14:00 the age
  // equals the four hours of kExpiry and it is not.
  return _appOpenAd && _utcNow() - _loadTime < kExpiry;
}

void AdmobAppOpenAds::Load(std::function<void()> followUp) {
  if (_openId.empty()) {
    engine::Log::Error("[AdsSystem] Admob App Open Ad: ad id is null or empty");
    return;
  }
  // The earlier advert is released even though the new one may fail to load, so between the
  // request and a successful answer there is nothing to show.
  if (_appOpenAd) _appOpenAd->Destroy();
  _appOpenAd = nullptr;
  // Numbers the request so that a late answer can be told from the current one. If load 1 is still
  // pending when the connection returns and starts load 2, _serial is 2 and the answer to load 1
  // is dropped.
  const int serial = ++_serial;
  _client.Load(
      AdFormat::AppOpen, _openId,
      [this, serial, followUp = std::move(followUp)](AdPtr ad, const std::string& error) {
        if (serial != _serial) return;
        if (!ad) {
          engine::Log::Info(error.empty()
                                ? "[AdsSystem] App open ad failed to load."
                                : "[AdsSystem] App open ad failed to load with error: " + error);
          return;
        }
        _appOpenAd = ad;
        // The age counts from the arrival of the advert, not from the request, so a slow load does
        // not shorten its life.
        _loadTime = _utcNow();
        ad->onClosed = [this] { OnDismissed(); };
        ad->onFailedToPresent = [this](const std::string& why) {
          engine::Log::Info("[AdsSystem] App open ad failed to present: " + why);
          _appOpenAd = nullptr;
          Load({});
          // The start waits for this advert: without it the loading view goes on.
          EndLoadingView();
        };
        ad->onOpened = [this] { _steps.setShowingState(true); };
        // Runs last, because the follow-up may show the advert straight away and by then the
        // field, the load time and the handlers must be in place.
        if (followUp) followUp();
      });
}

void AdmobAppOpenAds::ShowAdOnStartIfAvailable() {
  // The load may finish after the player has left the start scenes. The advert is then kept for a
  // later request instead of appearing in the middle of the game.
  if (IsStartScene(_client.engine())) ShowAdIfAvailable();
}

// Returns false only when no usable advert is held. Disabled adverts and a pacing block return
// true although nothing is shown, so true means the request is settled, not that an advert is on
// screen.
bool AdmobAppOpenAds::ShowAdIfAvailable() {
  if (!_steps.isEnabled()) {
    AdsSystem::Decision("request app open", "ads disabled");
    return true;
  }
  if (_steps.isAdBlocked()) {
    AdsSystem::Decision("request app open", "blocked by pacing: " + _steps.pacingNote());
    return true;
  }
  if (IsAdAvailable() && _appOpenAd->CanShowAd()) {
    AdsSystem::Decision("request app open", "shown: " + _steps.pacingNote());
    engine::Log::Info("[AdsSystem] Showing app open ad.");
    _appOpenAd->Show();
    return true;
  }
  AdsSystem::Decision("request app open", _appOpenAd ? "expired" : "not loaded");
  return false;
}

bool AdmobAppOpenAds::ShowAdStartApp() {
  // With ShowOnStart off this returns true without trying, the same answer as a settled request.
  return _config.ShowOnStart ? ShowAdIfAvailable() : true;
}

void AdmobAppOpenAds::OnAppStateChanged(bool foreground) {
  if (!_config.ShowOnAppStateChange) return;
  engine::Log::Info(std::string("[AdsSystem] App State is ") +
                    (foreground ? "Foreground" : "Background"));
  if (foreground) ShowAdIfAvailable();
}

void AdmobAppOpenAds::OnDismissed() {
  // The showing state set by onOpened is cleared here, and the view is reported through
  // anyVideoShown before the next load begins. A failed presentation takes the other handler and
  // is not reported as shown.
  _steps.setShowingState(false);
  _steps.anyVideoShown();
  Load({});
  EndLoadingView();
}

void AdmobAppOpenAds::EndLoadingView() {
  // Outside the start scenes nothing waits for the advert, so closing one later in the game leaves
  // the loading manager alone. IsAwake is asked before Instance is used.
  if (IsStartScene(_client.engine()) && LoadingManager::IsAwake())
    LoadingManager::Instance().OnLoadViewFinish();
}

// ---- banner ----

AdmobBannerController::AdmobBannerController(AdsSystem::Sim::AdNetworkClient& client,
                                             std::string bannerId, bool requestAtOnce,
                                             IServiceHost& host, std::function<bool()> isEnabled,
                                             std::function<void(float)> onSetAdBannerHeight)
    : _client(client),
      _bannerId(std::move(bannerId)),
      _serviceHost(host),
      _isEnabled(std::move(isEnabled)),
      _onSetAdBannerHeight(std::move(onSetAdBannerHeight)) {
  // RequestBanner calls _isEnabled without testing it, so the constructor needs a callable there;
  // the height callback may be empty.
  if (requestAtOnce) RequestBanner();
}

AdmobBannerController::~AdmobBannerController() {
  // The height routine runs on the service host but uses this controller, so it must be stopped
  // before the controller goes.
  if (_heightRoutine) _serviceHost.StopRoutine(_heightRoutine);
}

void AdmobBannerController::RequestBanner() {
  // With adverts disabled the request ends before the current view is touched; taking a banner
  // away is the job of RemoveBanner.
  if (!_isEnabled()) {
    engine::Log::Info("[AdsSystem] AdmobBanner NOT REQUIRED (ads disabled).");
    return;
  }
  // One view at a time: the earlier one goes before a new one is made.
  if (_adBannerView) _adBannerView->Destroy();
  _isBannerLoaded = false;
  _adBannerView = _client.CreateBanner(_bannerId);
  auto* view = _adBannerView.get();
  view->onFailed = [](const std::string& error) {
    engine::Log::Info("[AdsSystem] AdmobBanner LoadAd FAILED: " + error);
  };
  view->onLoaded = [this, view] {
    // A view that was replaced while loading may still report success. Only the current one may be
    // shown or change the loaded state.
    if (view != _adBannerView.get()) return;
    view->Show();
    if (IsBannerVisible()) {
      if (_heightRoutine) _serviceHost.StopRoutine(_heightRoutine);
      _heightRoutine = _serviceHost.StartRoutine(HeightRoutine());
    } else {
      // The player's view may have been switched off during the load. The banner stays loaded but
      // hidden, and SetBannerVisible(true) can bring it up later without a new request.
      view->Hide();
    }
    _isBannerLoaded = true;
    Utilities::DebugLogger::Log("[AdsSystem] AdmobBanner LoadAd SUCCESS.", kYellow);
  };
  view->LoadAd();
}

engine::Routine AdmobBannerController::HeightRoutine() {
  co_await engine::WaitForEndOfFrame();
  // The id is cleared as soon as the routine resumes, so neither a later load nor the destructor
  // tries to stop a routine that is finishing. The view is tested next because RemoveBanner may
  // have run during the wait.
  _heightRoutine = 0;
  if (_adBannerView) SetAdBannerHeight(_adBannerView->GetHeightInPixels());
}

void AdmobBannerController::SetAdBannerHeight(float bannerSize) {
  // The stored height only grows until it is reset: with 120 stored, a size of 100 keeps 120 and
  // 150 raises it to 150, while zero or less sets it to 0.
  _adBannerHeight = bannerSize <= 0 ? 0 : std::max(bannerSize, _adBannerHeight);
  if (_onSetAdBannerHeight) _onSetAdBannerHeight(bannerSize);
}

// The visibility choice is left as it was, so a banner requested after a removal is still shown or
// hidden according to the last SetBannerVisible.
void AdmobBannerController::RemoveBanner() {
  if (!_adBannerView) return;
  _adBannerView->Hide();
  _adBannerView->Destroy();
  _adBannerView = nullptr;
  _isBannerLoaded = false;
  _adBannerHeight = 0;
  if (_onSetAdBannerHeight) _onSetAdBannerHeight(0);
}

void AdmobBannerController::SetBannerVisible(bool visible) {
  if (visible == _isBannerVisible) return;
  // Recorded before the enabled check and before any view is needed, because onLoaded reads it to
  // decide whether a banner that arrives later is shown.
  _isBannerVisible = visible;
  if (!visible || !_isEnabled()) {
    if (_adBannerView) _adBannerView->Hide();
    _adBannerHeight = 0;
    if (_onSetAdBannerHeight) _onSetAdBannerHeight(0);
    return;
  }
  if (_adBannerView) _adBannerView->Show();
  // Before the load succeeds there is no height to report; onLoaded starts the height routine once
  // the banner arrives.
  if (!_isBannerLoaded) return;
  // Hiding set the stored height to 0, so it is read again from the view: a banner 150 pixels high
  // gives max(150, 0) = 150.
  const float h = _adBannerView ? _adBannerView->GetHeightInPixels() : _adBannerHeight;
  _adBannerHeight = h <= 0 ? 0 : std::max(h, _adBannerHeight);
  if (_onSetAdBannerHeight) _onSetAdBannerHeight(_adBannerHeight);
}

// ---- rewarded interstitial ----

AdmobRewardedInterstitialAds::AdmobRewardedInterstitialAds(AdsSystem::Sim::AdNetworkClient& client,
                                                           std::string rewardedInterId,
                                                           RewardedInterstitialAdsConfig config,
                                                           IServiceHost& host, ProviderSteps steps)
    : _client(client),
      _rewardedInterId(std::move(rewardedInterId)),
      _config(std::move(config)),
      _serviceHost(host),
      _steps(std::move(steps)) {
  if (_rewardedInterId.empty()) {
    engine::Log::Error("[AdsSystem] Admob Rewarded Interstitial Ad: ad id is null or empty");
    return;
  }
  Load();
}

void AdmobRewardedInterstitialAds::Load() {
  _rewardedInterstitialAd = nullptr;
  if (_rewardedInterId.empty()) return;
  // Same numbering as for the app-open advert: an answer to a load that a newer one has overtaken
  // is ignored.
  const int serial = ++_serial;
  _client.Load(
      AdFormat::RewardedInterstitial, _rewardedInterId,
      [this, serial](AdPtr ad, const std::string& error) {
        if (serial != _serial) return;
        if (!ad) {
          engine::Log::Info(
              error.empty()
                  ? "[AdsSystem] Rewarded interstitial ad failed to load."
                  : "[AdsSystem] Rewarded interstitial ad failed to load with error: " + error);
          return;
        }
        ad->onFailedToPresent = [this](const std::string& why) {
          engine::Log::Info("[AdsSystem] Rewarded interstitial ad has failed to present: " + why);
          Load();
        };
        ad->onOpened = [this] {
          // Only an advert really on screen stops the game.
          _steps.setShowingState(true);
          engine::Log::Info("[AdsSystem] Rewarded interstitial ad did present.");
        };
        ad->onClosed = [this] {
          Load();
          _steps.anyVideoShown();
          _steps.setShowingState(false);
          engine::Log::Info("[AdsSystem] Rewarded interstitial ad did dismiss.");
        };
        _rewardedInterstitialAd = std::move(ad);
      });
}

void AdmobRewardedInterstitialAds::ShowRewardedInterstitialAd(
    std::function<void(AdsSystem::Reward)> userEarnedReward, AdsSystem::Callback userCanceledAd,
    AdsSystem::Callback adNotAvailable) {
  if (!_steps.isEnabled() || _steps.isAdBlocked()) {
    AdsSystem::Decision("request rewardedInterstitial",
                        _steps.isEnabled() ? "blocked by pacing: " + _steps.pacingNote()
                                           : std::string("ads disabled"));
    return;
  }
  // Tested before the popup is made, so that the player does not sit through a countdown for an
  // advert that is not there.
  if (!loaded()) {
    AdsSystem::Decision("request rewardedInterstitial", "not loaded");
    if (adNotAvailable) adNotAvailable();
    return;
  }
  engine::GameObject* copy = _serviceHost.CreateCopy(_config.PopupTemplate);
  auto* popup = copy ? copy->GetComponent<RewardedInterAdPopup>() : nullptr;
  if (!popup) {
    if (adNotAvailable) adNotAvailable();
    return;
  }
  AdsSystem::Decision("request rewardedInterstitial", "popup");
  // The popup's callback keeps its own pointer to the advert. If the connection returns during the
  // countdown, Load clears the field, but the countdown still ends with the advert it was opened
  // for.
  AdPtr ad = _rewardedInterstitialAd;
  popup->Init(_config.PopupLocalizationKeys, _config.PopupTimeToShow)
      .OnTimerComplete([ad, userEarnedReward] {
        // Asked again because seconds have passed since loaded() was checked. The reward callback
        // goes to the advert itself, so finishing the countdown alone earns nothing.
        if (ad->CanShowAd()) ad->Show(userEarnedReward);
      })
      .OnPopupCanceled(std::move(userCanceledAd));
}

}  // namespace AdsProviders::AdmobAds::Controllers
