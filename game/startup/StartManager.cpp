/*
 * Takes the start scene from analytics start-up to the first scene change. Start creates the
 * configured templates first and only then asks the loading manager for a scene, so the service
 * objects are requested before the change begins. With needWait set, the same two steps run in the
 * same order from a coroutine, spread over later frames.
 */
#include "game/startup/StartManager.h"

#include "game/device/TLFirebaseAnalytics.h"
#include "game/startup/Constants.h"
#include "game/startup/LoadingManager.h"

using Tallowmere::UI::Loading::LoadingManager;

void StartManager::Awake() {
  TLFirebaseAnalytics::InitGame();
}

// The adverts were waited for in the bootstrap (with a time-out); the start goes on from here.
void StartManager::Start() {
  if (needWait) {
    StartCoroutine(WaitAndLoad());
    return;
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

// A non-empty routeTo wins over startScene: with routeTo "Shop" and startScene Main, the shop is
// loaded.
void StartManager::Load() {
  if (!routeTo.empty()) {
    LoadingManager::Instance().Load(routeTo);
    return;
  }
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
