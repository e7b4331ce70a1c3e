#include "game/startup/StartManager.h"

#include "game/ads/AdsService.h"
#include "game/device/TLFirebaseAnalytics.h"
#include "game/startup/Constants.h"
#include "game/startup/LoadingManager.h"

using Tallowmere::UI::Loading::LoadingManager;

void StartManager::Awake() {
  TLFirebaseAnalytics::InitGame();
}

void StartManager::Start() {
  if (auto* ads = AdsSystem::AdsService::Live(); ads && !ads->IsInitialized()) {
    StartCoroutine(WaitForAdsAndLoad(ads->_adsServiceConfig.StartWaitSeconds));
    return;
  }
  if (needWait) {
    StartCoroutine(WaitAndLoad());
    return;
  }
  Initial();
  Load();
}

// The start waits for the advertising provider, but not for ever: offline or without consent the
// game goes on, and the adverts start whenever the provider is ready.
engine::Routine StartManager::WaitForAdsAndLoad(float timeout) {
  if (auto* ads = AdsSystem::AdsService::Live()) co_await ads->WaitForInitialization(timeout);
  if (needWait) {
    co_await WaitAndLoad();
    co_return;
  }
  Initial();
  Load();
}

engine::Routine StartManager::WaitAndLoad() {
  co_await engine::WaitForSeconds(0.001);
  co_await engine::NextFrame();
  Initial();
  co_await engine::WaitForSeconds(0.001);
  co_await engine::NextFrame();
  Load();
}

void StartManager::Initial() {
  for (const auto& name : _instanceTransforms) engine().templates().Instantiate(name);
}

void StartManager::Load() {
  switch (startScene) {
    case StartScene::Main:
      LoadingManager::Instance().Load(Constants::SceneKeys::MainSceneName);
      break;
    case StartScene::Shop:
      LoadingManager::Instance().Load(Constants::SceneKeys::ShopScene);
      break;
    case StartScene::Bonus:
      LoadingManager::Instance().Load(Constants::SceneKeys::BonusGameScene);
      break;
  }
}
