#pragma once
// The bootstrap scene, first of the build order: starts the advertising provider, runs the
// paced loading bar while an app-open advert may show, then loads the next scene of the build
// order (the start routing). Neither wait is endless: the adverts get a time-out, then the game
// goes on without them (they start whenever the provider is ready).
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/core/ProgressBar.h"

namespace AdsSystem {
class AdsService;
}

namespace AdsSystem::Configs {

struct BootstrapperConfig {
  bool _skipBootstrapperScene = false;        // next scene at once, no adverts started
  bool _initializeAdsWithFakeLoading = true;  // the paced bar; else a plain wait for the adverts
  bool _initializeWaitInFakeLoading = false;  // the bar stops at _stopTimeValue for the adverts
  float _fakeTimeValue = 6.8f;                // seconds of the paced part
  float _stopTimeValue = 2.2f;                // where the bar waits for the adverts
  // Real seconds the start waits for the adverts at most, in the plain wait or with the bar
  // stopped: offline or without consent the provider may never be ready.
  float _adsWaitTimeout = 5;

  bool SkipBootstrapperScene() const { return _skipBootstrapperScene; }
  bool InitializeAdsWithFakeLoading() const { return _initializeAdsWithFakeLoading; }
  bool InitializeWaitInFakeLoading() const { return _initializeWaitInFakeLoading; }
  float FakeTimeValue() const { return _fakeTimeValue; }
  float StopTimeValue() const { return _stopTimeValue; }
  float AdsWaitTimeout() const { return _adsWaitTimeout; }
};

}  // namespace AdsSystem::Configs

namespace AdsSystem {

// The bootstrap's loading screen and its bar: the first `_valueFake` of it is paced by time
// (frame time) and by the advertising start, the rest follows the next scene's load.
class BootstrapperFakeLoading : public engine::Component {
 public:
  engine::Handle<UI::Common::ProgressBar> _loadSlider;
  engine::Handle<engine::GameObject> _loadingScreen;  // shown when the paced loading starts
  engine::Handle<AdsService> _adsService;
  float _valueFake = 0.8f;

  void Init(bool initializeAdsWithFakeLoading, float fakeTimeValue, float stopTimeValue,
            float adsWaitTimeout);
  void ChangeVisualLoad(float value);
  float value() const { return _value; }
  // The simulated second the paced part ended (-1 while it runs).
  double pacedPartEndedAt() const { return _pacedEndedAt; }

 private:
  engine::Routine FakeLoadingRoutine(bool waitForAds);
  float _fakeTimeValue = 0;
  float _stopTimeValue = 0;
  float _adsWaitTimeout = 0;
  float _value = 0;
  double _pacedEndedAt = -1;
  std::shared_ptr<engine::AsyncOperation> asyncLoad;
};

class Bootstrapper : public engine::Component {
 public:
  std::optional<Configs::BootstrapperConfig> _bootstrapperConfig;
  engine::Handle<BootstrapperFakeLoading> _bootstrapperFakeLoading;  // may be absent
  engine::Handle<AdsService> _adsService;

  void Start() override;

 private:
  engine::Routine Run();
  engine::Routine PlainWait();
};

// The next scene of the build order after the active one, by name; empty when it is the last.
std::string NextSceneOfBuild(engine::Engine& engine);

}  // namespace AdsSystem
