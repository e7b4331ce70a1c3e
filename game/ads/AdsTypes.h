#pragma once
// The contract between the advertising service and the network providers, and the callback
// shapes the game's screens use.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
}

namespace AdsSystem {

class AdsService;

enum class InterstitialType { Interstitial = 0, InterstitialStart = 1 };
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
const char* InterstitialTypeName(InterstitialType type);
const char* ShowResultName(ShowResult result);

using Callback = std::function<void()>;

// What the network hands over with an earned reward.
struct Reward {
  std::string Type;
  double Amount = 0;
};

class IDisableAdsListener {
 public:
  virtual ~IDisableAdsListener() = default;
  virtual void OnAdsDisabled() = 0;
  virtual void OnAdsEnabled() = 0;
};

// What the service lends its provider: copies of templates and routines on the service's object.
class IServiceHost {
 public:
  virtual ~IServiceHost() = default;
  virtual engine::GameObject* CreateCopy(const std::string& templateName) = 0;
  virtual engine::RoutineId StartRoutine(engine::Routine routine) = 0;
  virtual void StopRoutine(engine::RoutineId id) = 0;
};

class IAdsProvider {
 public:
  virtual ~IAdsProvider() = default;
  virtual bool Initialized() const = 0;
  virtual bool IsShowing() const = 0;
  virtual bool IsBannerInitialized() const = 0;
  virtual float AdBannerHeight() const = 0;
  virtual bool InitialProcess() const = 0;
  virtual bool CanChangePrivacyOptions() const = 0;
  virtual bool IsWaitAppOpenAds() const = 0;
  virtual bool GetAuthorizationTrackingStatus() const { return true; }
  virtual void Initialization(AdsService& adsService, IServiceHost& serviceHost) = 0;
  virtual void ShowInterstitial(InterstitialType type) = 0;
  virtual void ShowRewardedVideo(Callback onAnyResult, Callback onSuccess, Callback onFailed,
                                 Callback onSkipped) = 0;
  virtual void PrivacyPolicy(const std::string& policyUrl) = 0;
  virtual bool ShowAppOpenAds() = 0;
  virtual void ShowRewardedInterstitialAd(std::function<void(Reward)> userEarnedReward,
                                          Callback userCanceledAd, Callback adNotAvailable) = 0;
  virtual void OnAdsDisabled() = 0;
  virtual void OnAdsEnabled() = 0;
  virtual void SetAdBannerHeight(float bannerSize) = 0;
  // The unit of AdBannerHeight and of the heights it announces: points (1/160 inch) when true,
  // screen pixels otherwise.
  virtual bool BannerHeightInPoints() const { return false; }
  // Which network this is, for logs and the test screen.
  virtual const char* NetworkName() const = 0;
};

}  // namespace AdsSystem
