#pragma once
// The interstitial and rewarded-video controllers both networks use: plain classes owned by
// their provider, each keeping at most one loaded advert per kind. The network's name and its
// not-rewarded result are what differ.
#include <functional>
#include <map>
#include <string>

#include "game/ads/AdNetworkClient.h"
#include "game/ads/ProviderBase.h"
#include "game/device/InternetConnectionMonitor.h"

namespace AdsSystem {

// Journals one of the provider's own decisions (client "ads"), beside the network client's calls,
// so the journal shows the pacing.
void Decision(const std::string& call, const std::string& result);

class InterstitialController : public InternetConnectionMonitoring::IInternetConnectionObserver {
 public:
  InterstitialController(Sim::AdNetworkClient& client, std::string interId, std::string startId,
                         ProviderSteps steps);
  void Show(InterstitialType type);
  void Request(InterstitialType type);
  // A reconnection loads what is missing; a load already under way is left to finish.
  void OnInternetConnected() override;
  bool loaded(InterstitialType type) const;

 private:
  void OnClosed();
  Sim::AdNetworkClient& _client;
  std::map<InterstitialType, Sim::AdPtr> _interstitials;
  std::map<InterstitialType, std::string> _interstitialIds;
  ProviderSteps _steps;
  InterstitialType _currentInterstitialType = InterstitialType::Interstitial;
  int _requestSerial[2] = {0, 0};
  bool _loading[2] = {false, false};
};

struct RewardedFlavour {
  ShowResult notRewarded = ShowResult::Skipped;  // what a video closed before its reward is
  std::string msgSkipped, msgError;              // text keys of the toasts
};

class RewardedController : public InternetConnectionMonitoring::IInternetConnectionObserver {
 public:
  static constexpr double kRetrySeconds = 2;  // real seconds before a failed load is tried again

  RewardedController(Sim::AdNetworkClient& client, std::string rewardId, RewardedFlavour flavour,
                     IServiceHost& host, ProviderSteps steps);
  ~RewardedController() override;
  void ShowRewardedVideo(Callback onAnyResult, Callback onSuccess, Callback onFailed,
                         Callback onSkipped);
  void OnInternetConnected() override;
  bool loaded() const { return _rewardBasedVideo != nullptr; }
  bool requested() const { return _videoIsRequested; }
  bool retrying() const { return _retryRoutine != 0; }

  // The result contract for callers: onAnyResult first, then exactly one of the others.
  static void HandleResult(ShowResult result, const RewardedFlavour& flavour,
                           const Callback& onAnyResult, const Callback& onSuccess,
                           const Callback& onFailed, const Callback& onSkipped,
                           const Callback& afterFinish);

 private:
  void Load();
  void Retry();
  void Report(ShowResult result);
  engine::Routine RetryRoutine();
  engine::Routine DeferredResultRoutine();

  Sim::AdNetworkClient& _client;
  std::string _rewardId;
  RewardedFlavour _flavour;
  IServiceHost& _serviceHost;
  // The host when it is a component: at shutdown it may go first, and its routines with it.
  engine::Handle<engine::Component> _hostComponent;
  bool _hostIsComponent = false;
  ProviderSteps _steps;
  bool _wasCurrentVideoRewarded = false;
  bool _videoIsRequested = false;
  bool _loading = false;
  Sim::AdPtr _rewardBasedVideo;
  engine::RoutineId _retryRoutine = 0;
  engine::RoutineId _resultRoutine = 0;
  std::function<void(ShowResult)> _callback;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace AdsSystem
