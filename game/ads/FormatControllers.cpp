/*
 * Loads, shows and replaces full-screen adverts for a provider, whose checks and steps arrive as
 * ProviderSteps. An interstitial request passes the enabled, pacing and loaded checks in that
 * order; its closing releases the frozen game, restarts the pacing and fetches the next advert. A
 * rewarded request keeps its callbacks until one result is reported, a frame after the video
 * closes or at once when it cannot be shown. Failed rewarded loads retry on a timer, failed
 * interstitial loads on reconnection.
 */
#include "game/ads/FormatControllers.h"

#include "engine/core/Log.h"
#include "game/core/DebugLogger.h"
#include "game/device/DeviceSimulation.h"

namespace AdsSystem {

namespace {
const engine::Color kYellow{1, 0.92f, 0.016f, 1};
}  // namespace

void Decision(const std::string& call, const std::string& result) {
  Device::DeviceSimulation::Instance().Journal("ads", call, result);
}

// ---- interstitials ----

InterstitialController::InterstitialController(Sim::AdNetworkClient& client, std::string interId,
                                               std::string startId, ProviderSteps steps)
    : _client(client), _steps(std::move(steps)) {
  // The ids must be in place before the two requests below, because Request reads the id of its
  // kind from the map.
  _interstitials[InterstitialType::Interstitial] = nullptr;
  _interstitials[InterstitialType::InterstitialStart] = nullptr;
  _interstitialIds[InterstitialType::Interstitial] = std::move(interId);
  _interstitialIds[InterstitialType::InterstitialStart] = std::move(startId);
  Request(InterstitialType::Interstitial);
  Request(InterstitialType::InterstitialStart);
}

// Uses find because operator[] would insert an entry and is not allowed on a const map. An advert
// that is held but can no longer be shown counts as not loaded.
bool InterstitialController::loaded(InterstitialType type) const {
  auto it = _interstitials.find(type);
  return it != _interstitials.end() && it->second && it->second->CanShowAd();
}

// Drops the held advert before asking for another, so the kind is not loaded until the answer
// comes. The type also indexes two-element arrays, so its values must stay 0 and 1.
void InterstitialController::Request(InterstitialType type) {
  if (auto& old = _interstitials[type]) {
    old->Destroy();
    old = nullptr;
  }
  // Only the latest request of a kind is kept when answers cross.
  const int serial = ++_requestSerial[static_cast<int>(type)];
  _loading[static_cast<int>(type)] = true;
  _client.Load(Device::AdFormat::Interstitial, _interstitialIds[type],
               [this, type, serial](Sim::AdPtr ad, const std::string& error) {
                 // If request 1 is still out when request 2 starts, the serial is 2; answer 1 then
                 // compares 1 with 2 and is dropped, leaving the loading flag to answer 2.
                 if (serial != _requestSerial[static_cast<int>(type)]) return;
                 _loading[static_cast<int>(type)] = false;
                 if (!ad) {
                   engine::Log::Info(
                       error.empty()
                           ? "[AdsSystem] Interstitial ad failed to load."
                           : "[AdsSystem] Interstitial ad failed to load with error: " + error);
                   return;  // tried again when the connection comes back
                 }
                 ad->onOpened = [this] { _steps.setShowingState(true); };
                 ad->onClosed = [this] { OnClosed(); };
                 ad->onFailedToPresent = [this](const std::string& why) {
                   engine::Log::Info("[AdsSystem] Interstitial ad failed to present: " + why);
                   // The failed advert is discarded. The regular kind is requested again, the
                   // start kind is not.
                   _interstitials[_currentInterstitialType] = nullptr;
                   if (_currentInterstitialType == InterstitialType::Interstitial)
                     Request(InterstitialType::Interstitial);
                 };
                 _interstitials[type] = std::move(ad);
               });
}

void InterstitialController::OnInternetConnected() {
  const auto type = InterstitialType::Interstitial;
  // The loading flag matters here: a second Request would raise the serial and throw away the
  // answer already on its way.
  if (!loaded(type) && !_loading[static_cast<int>(type)]) Request(type);
}

void InterstitialController::Show(InterstitialType type) {
  // Set before the checks, since OnClosed and the failure handler use it to tell which kind they
  // are dealing with.
  _currentInterstitialType = type;
  const std::string call = std::string("request ") + InterstitialTypeName(type);
  if (!_steps.isEnabled()) {
    Decision(call, "ads disabled");
    // With adverts disabled no new load follows, but OnClosed still ends the showing state and
    // runs the after-advert step.
    OnClosed();
    return;
  }
  // Returns without OnClosed, so a blocked request does not push the pacing time further back.
  if (_steps.isAdBlocked()) {
    Decision(call, "blocked by pacing: " + _steps.pacingNote());
    return;
  }
  if (loaded(type)) {
    Decision(call, "shown: " + _steps.pacingNote());
    Utilities::DebugLogger::Log(std::string("[AdsSystem] Start Interstitial ") +
                                    (type == InterstitialType::InterstitialStart ? "Start" : ""),
                                kYellow);
    _interstitials[type]->Show();
    return;
  }
  Decision(call, "not loaded");
  engine::Log::Info("[AdsSystem] Start Interstitial is null or not yet loaded.");
}

void InterstitialController::OnClosed() {
  if (_steps.isEnabled() && _currentInterstitialType == InterstitialType::Interstitial)
    Request(InterstitialType::Interstitial);
  else if (auto& current = _interstitials[_currentInterstitialType];
           current && !current->CanShowAd())
    current = nullptr;  // the start interstitial is shown once a run
  // Always: an advert closed while adverts were being disabled must not leave time frozen.
  _steps.setShowingState(false);
  // Starts the pacing from now. With 15 seconds between adverts and a close at game time 100, a
  // request at 115 is still blocked, as the provider's test is strictly greater.
  _steps.anyVideoShown();
}

// ---- rewarded videos ----

RewardedController::RewardedController(Sim::AdNetworkClient& client, std::string rewardId,
                                       RewardedFlavour flavour, IServiceHost& host,
                                       ProviderSteps steps)
    : _client(client),
      _rewardId(std::move(rewardId)),
      _flavour(std::move(flavour)),
      _serviceHost(host),
      _steps(std::move(steps)) {
  // The flag tells a host that was never a component from one that has been destroyed; the handle
  // is empty in both cases, but routines may still be stopped on the first.
  if (auto* component = dynamic_cast<engine::Component*>(&host)) {
    _hostComponent = component;
    _hostIsComponent = true;
  }
  // An empty id means no rewarded videos: nothing is loaded here or on reconnection, and a show
  // request is answered with Failed.
  if (!_rewardId.empty()) Load();
}

// Both routines use this after their wait, so they must be stopped while the host still exists.
RewardedController::~RewardedController() {
  *_alive = false;
  if (_hostIsComponent && !_hostComponent) return;  // its routines ended with it
  if (_retryRoutine) _serviceHost.StopRoutine(_retryRoutine);
  if (_resultRoutine) _serviceHost.StopRoutine(_resultRoutine);
}

void RewardedController::Load() {
  if (_rewardBasedVideo) _rewardBasedVideo->Destroy();
  _rewardBasedVideo = nullptr;
  std::weak_ptr<bool> alive = _alive;
  _client.Load(
      Device::AdFormat::Rewarded, _rewardId,
      [this, alive](Sim::AdPtr ad, const std::string& error) {
        // The controller holds the one lasting reference to _alive, so the weak pointer expires
        // with it and a late answer leaves before touching a member.
        if (alive.expired()) return;
        if (!ad) {
          engine::Log::Info(error.empty()
                                ? "[AdsSystem] Rewarded ad failed to load."
                                : "[AdsSystem] Rewarded ad failed to load with error: " + error);
          // Every failed load is tried again: one failure never ends rewarded
          // videos for the run.
          Retry();
          return;
        }
        Utilities::DebugLogger::Log("[AdsSystem] Rewarded ad loaded.", kYellow);
        ad->onOpened = [this] {
          // Cleared at opening, so a reward from an earlier video cannot count for this one.
          _wasCurrentVideoRewarded = false;
          _steps.setShowingState(true);
        };
        ad->onClosed = [this] {
          _steps.setShowingState(false);
          if (_resultRoutine) _serviceHost.StopRoutine(_resultRoutine);
          // The result waits a frame because the reward may be reported after the close; see
          // DeferredResultRoutine.
          _resultRoutine = _serviceHost.StartRoutine(DeferredResultRoutine());
        };
        ad->onFailedToPresent = [this](const std::string& why) {
          engine::Log::Info("[AdsSystem] Rewarded ad failed to show with error: " + why);
          // The caller gets its answer; the request does not stay in progress.
          Report(ShowResult::Failed);
          Load();
        };
        _rewardBasedVideo = std::move(ad);
      });
}

void RewardedController::Retry() {
  // A nonzero id means a retry is already waiting, so failures do not pile up timers.
  if (_retryRoutine) return;
  _retryRoutine = _serviceHost.StartRoutine(RetryRoutine());
}

engine::Routine RewardedController::RetryRoutine() {
  co_await engine::WaitForSecondsRealtime(kRetrySeconds);
  // Cleared before Load; otherwise a new failure would find the old id in Retry and the chain of
  // attempts would end.
  _retryRoutine = 0;
  Load();
}

void RewardedController::OnInternetConnected() {
  if (!_rewardId.empty() && !_rewardBasedVideo && !_loading && !_retryRoutine) Load();
}

void RewardedController::ShowRewardedVideo(Callback onAnyResult, Callback onSuccess,
                                           Callback onFailed, Callback onSkipped) {
  if (_videoIsRequested) {
    Decision("request rewarded", "ignored: one in progress");
    return;  // one request at a time; the second gets no answer
  }
  // The callback takes copies of the flavour and the finishing step, so it does not depend on the
  // controller's members.
  RewardedFlavour flavour = _flavour;
  auto afterFinish = _steps.anyVideoShown;
  _callback = [flavour, onAnyResult, onSuccess, onFailed, onSkipped,
               afterFinish](ShowResult result) {
    HandleResult(result, flavour, onAnyResult, onSuccess, onFailed, onSkipped, afterFinish);
  };
  // Must be set before the show or the failure below, because Report ignores results when no
  // request is open.
  _videoIsRequested = true;
  if (_rewardBasedVideo && _rewardBasedVideo->CanShowAd()) {
    // Earning the reward just sets the flag; the caller hears of it after the video closes.
    _rewardBasedVideo->Show([this](Reward) { _wasCurrentVideoRewarded = true; });
    return;
  }
  Report(ShowResult::Failed);
}

void RewardedController::Report(ShowResult result) {
  if (!_videoIsRequested) return;
  Decision("request rewarded", std::string("result ") + ShowResultName(result));
  // The request is closed and the callback moved out before the call, so the callback may itself
  // ask for another video. A second result for the same request stops at the check above.
  _videoIsRequested = false;
  auto callback = std::move(_callback);
  _callback = nullptr;
  if (callback) callback(result);
}

engine::Routine RewardedController::DeferredResultRoutine() {
  co_await engine::NextFrame();
  _resultRoutine = 0;
  // A reward noted by now gives Finished; otherwise the flavour decides, Skipped by default.
  Report(_wasCurrentVideoRewarded ? ShowResult::Finished : _flavour.notRewarded);
  Load();
}

void RewardedController::HandleResult(ShowResult result, const RewardedFlavour& flavour,
                                      const Callback& onAnyResult, const Callback& onSuccess,
                                      const Callback& onFailed, const Callback& onSkipped,
                                      const Callback& afterFinish) {
  if (onAnyResult) onAnyResult();
  switch (result) {
    case ShowResult::Finished:
      if (onSuccess) onSuccess();
      // Finished alone restarts the pacing; a skipped or failed video does not delay the next
      // interstitial.
      if (afterFinish) afterFinish();
      break;
    case ShowResult::Failed:
      ShowKeyToast(flavour.msgError);
      if (onFailed) onFailed();
      break;
    case ShowResult::Skipped:
      ShowKeyToast(flavour.msgSkipped);
      // A caller that cannot hear a skip hears a failure instead of waiting for ever.
      if (onSkipped)
        onSkipped();
      else if (onFailed)
        onFailed();
      break;
  }
}

}  // namespace AdsSystem
