/*
 * Carries the game from the bootstrap scene to the next one. Run checks its configuration, starts
 * the advertising provider and then either hands over to BootstrapperFakeLoading or waits plainly;
 * whichever path is taken loads the next scene itself. The paced bar advances with frame time, may
 * pause for the adverts, and ends by following the real scene load.
 */
#include "game/startup/Bootstrapper.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/ads/AdsService.h"

namespace AdsSystem {

std::string NextSceneOfBuild(engine::Engine& engine) {
  const auto next = engine.scenes().NameAt(engine.scenes().activeScene().buildIndex + 1);
  return next ? *next : std::string();
}

void BootstrapperFakeLoading::Init(bool initializeAdsWithFakeLoading, float fakeTimeValue,
                                   float stopTimeValue, float adsWaitTimeout) {
  _fakeTimeValue = fakeTimeValue;
  _stopTimeValue = stopTimeValue;
  _adsWaitTimeout = adsWaitTimeout;
  // The bar is emptied before the screen appears, so no earlier fill is seen. The coroutine starts
  // last because it reads the times stored above.
  ChangeVisualLoad(0);
  if (auto* screen = _loadingScreen.Get()) screen->SetActive(true);
  StartCoroutine(FakeLoadingRoutine(initializeAdsWithFakeLoading));
}

void BootstrapperFakeLoading::ChangeVisualLoad(float value) {
  _value = std::clamp(value, 0.0f, 1.0f);
  if (auto* bar = _loadSlider.Get()) bar->SetProgressForce(_value);
}

engine::Routine BootstrapperFakeLoading::FakeLoadingRoutine(bool waitForAds) {
  float t = 0;
  // Negative means the bar has not stopped yet; the time-out is counted from the first stopped
  // pass, not from the start of loading.
  double stoppedSince = -1;
  auto ready = [this] {
    auto* ads = _adsService.Get();
    return ads && ads->IsInitialized();
  };
  while (t < _fakeTimeValue) {
    if (waitForAds && t > _stopTimeValue) {
      // The bar and t stand still until the adverts are ready, but not for ever.
      const double now = engine().time().unscaledTime();
      if (stoppedSince < 0) stoppedSince = now;
      // Once cleared, by readiness or by the time-out, the flag stays false and the pause is not
      // entered again. With a stop at 2.2 of 6.8 seconds the bar rests near 0.8 * 2.2 / 6.8, about
      // 0.26.
      waitForAds = !ready();
      if (waitForAds && now - stoppedSince >= _adsWaitTimeout) {
        engine::Log::Info(
            "[Bootstrapper] the adverts are not ready; the game goes on without them");
        waitForAds = false;
      }
      co_await engine::WaitForEndOfFrame();
      continue;
    }
    co_await engine::WaitForEndOfFrame();
    // An advert on screen (the app-open one its network showed as soon as it loaded) or a true
    // answer (one shows now, or none is wanted) ends the paced part; the next scene loads under
    // the advert.
    if (ready() && (_adsService->IsShowing() || _adsService->ShowAppOpenAds())) {
      // Jumping to the end makes this the loop's last pass and puts the bar at _valueFake.
      t = _fakeTimeValue;
      // Real time: game time stands still under the advert.
      co_await engine::WaitForSecondsRealtime(0.001);
      co_await engine::NextFrame();
      ChangeVisualLoad(_valueFake * t / _fakeTimeValue);
    } else {
      t += engine().time().deltaTime();
      // Halfway, at 3.4 of 6.8 seconds, the bar shows 0.8 * 0.5 = 0.4. The min keeps a long last
      // frame from pushing it past _valueFake.
      ChangeVisualLoad(_valueFake * std::min(t, _fakeTimeValue) / _fakeTimeValue);
    }
  }
  _pacedEndedAt = engine().time().time();
  co_await engine::WaitForSecondsRealtime(0.1);
  const std::string next = NextSceneOfBuild(engine());
  asyncLoad = engine().scenes().LoadSceneAsync(next);
  if (!asyncLoad) co_return;  // no next scene: the scene manager has logged it
  while (!asyncLoad->isDone()) {
    co_await engine::WaitForEndOfFrame();
    // The load fills what is left: at progress 0.5 the bar shows 0.8 + 0.2 * 0.5 = 0.9.
    ChangeVisualLoad(_valueFake + (1 - _valueFake) * asyncLoad->progress());
  }
  ChangeVisualLoad(1);
  asyncLoad.reset();
}

void Bootstrapper::Start() {
  StartCoroutine(Run());
}

engine::Routine Bootstrapper::Run() {
  if (!_bootstrapperConfig) {
    engine::Log::Error("[Bootstrapper] Error BootstrapperConfig is NULL");
    co_return;
  }
  if (!_adsService) {
    engine::Log::Error("[Bootstrapper] Error AdsService is NULL");
    co_return;
  }
  const auto& config = *_bootstrapperConfig;
  co_await engine::WaitForSeconds(0.001);
  co_await engine::NextFrame();
  // Tested before the provider is started, so skipping the scene leaves the adverts uninitialized
  // here.
  if (config.SkipBootstrapperScene()) {
    engine().scenes().LoadScene(engine().scenes().activeScene().buildIndex + 1);
    co_return;
  }
  _adsService->InitializeProvider();
  // Init only starts the other component's coroutine and returns; that coroutine loads the next
  // scene, so this one must end here. Without the component the plain wait is used even if the bar
  // is configured.
  if (config.InitializeAdsWithFakeLoading() && _bootstrapperFakeLoading) {
    _bootstrapperFakeLoading->Init(config.InitializeWaitInFakeLoading(), config.FakeTimeValue(),
                                   config.StopTimeValue(), config.AdsWaitTimeout());
    co_return;
  }
  co_await PlainWait();
}

engine::Routine Bootstrapper::PlainWait() {
  co_await engine::NextFrame();
  // The outcome of the wait is not looked at: ready or timed out, the next scene is loaded.
  co_await _adsService->WaitForInitialization(_bootstrapperConfig->AdsWaitTimeout());
  co_await engine::WaitForSeconds(0.1);
  engine().scenes().LoadScene(engine().scenes().activeScene().buildIndex + 1);
}

}  // namespace AdsSystem
