#pragma once
// The rules every network provider follows: pacing of full-screen adverts, the showing state
// (the game stands still and silent under an advert), disabling adverts, the banner height and
// the rewarded-video result contract. A provider derives from it and adds its network's calls.
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "game/ads/AdNetworkClient.h"
#include "game/ads/AdsConfigs.h"
#include "game/ads/AdsTypes.h"

namespace AdsSystem {

class AdsService;

// What the format controllers are handed: the provider's checks and steps.
struct ProviderSteps {
  std::function<bool()> isEnabled;
  std::function<bool()> isAdBlocked;
  std::function<void(bool)> setShowingState;
  std::function<void()> anyVideoShown;
  // "12.3 s of game time since the last advert (more than 15 needed)": the pacing, for the journal.
  std::function<std::string()> pacingNote;
};

class AdsProviderBase : public engine::Component, public IAdsProvider {
 public:
  BannerConfig _bannerConfig;

  bool Initialized() const override { return _initialized; }
  bool IsShowing() const override { return _isShowing; }
  bool IsBannerInitialized() const override { return _isBannerInitialized; }
  bool InitialProcess() const override { return _initialProcess; }

  void OnAdsDisabled() override;
  void OnAdsEnabled() override;

  // Pacing: full-screen adverts wait TimeBetweenAds seconds of game time after the last one
  // closed, and never come in the frame in which one closed.
  bool IsAdBlocked() const;
  void OnAnyVideoShown();
  std::string PacingNote() const;
  void SetShowingState(bool showing);
  bool isEnabled() const { return _isEnabled; }
  double lastShowingTime() const { return _lastShowingTime; }

  // The network client, made on first use (the provider may be asked before it woke).
  Sim::AdNetworkClient& client();
  ProviderSteps Steps();

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 protected:
  virtual float TimeBetweenAds() const = 0;
  virtual void RemoveBanner() = 0;
  virtual void RequestBanner() = 0;
  // Opens `policyUrl`, or the built-in address when it is empty. Nothing leaves the machine:
  // the simulated device records the request.
  void OpenPolicyPage(const std::string& policyUrl);
  void RaiseBannerHeight(float height);
  void RaiseBannerInitialized();

  std::unique_ptr<Sim::AdNetworkClient> _client;
  AdsService* _adsService = nullptr;
  IServiceHost* _serviceHost = nullptr;
  bool _initialized = false, _initialProcess = false, _isShowing = false, _isEnabled = true;
  bool _isBannerInitialized = false;
  bool _waitingForTwoClicks = false;
  double _lastShowingTime = -std::numeric_limits<double>::infinity();

 private:
  engine::Routine WaitClickRoutine();
  engine::Routine NoAdsCheckRoutine();
  engine::RoutineId _waitingForClick = 0;
  engine::RoutineId _noAdsCheckRoutine = 0;
  // What the game had before an advert covered it, and what it asked for meanwhile.
  float _savedTimeScale = 1, _savedVolume = 1;
};

// Shows the text of `key` as a toast, when the key is not empty.
void ShowKeyToast(const std::string& key);

}  // namespace AdsSystem
