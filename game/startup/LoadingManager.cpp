#include "game/startup/LoadingManager.h"

#include "engine/core/Log.h"
#include "game/startup/Constants.h"

namespace Tallowmere::UI::Loading {

void LoadingManager::Awake() {
  engine().DontDestroyOnLoad(gameObject());
}

void LoadingManager::Load(const std::string& sceneName) {
  engine().scenes().LoadScene(LoadSceneName);
  StartCoroutine(LoadSceneAsyncRoutine(sceneName));
}

engine::Routine LoadingManager::LoadSceneAsyncRoutine(std::string sceneName) {
  co_await engine::WaitForSecondsRealtime(kBackgroundLoadDelay);
  engine::Log::SetInfoEnabled(true);
  engine::Log::Info("Load Scene Async Routine : " + sceneName);
  LoadLevelEvent.Raise();
  auto op = engine().scenes().LoadSceneAsync(sceneName);
  if (!op) co_return;  // unknown scene: the scene manager has logged it
  op->allowSceneActivation = false;
  _asyncOperation = op;
  _completedSubscription = engine::ScopedSubscription(
      op->completed, *this, [this](engine::AsyncOperation&) { OnSceneLoaded(); });
}

void LoadingManager::OnLoadViewFinish() {
  _isFirstLoad = false;
  AllowSceneActivation();
}

void LoadingManager::AllowSceneActivation() {
  if (!_asyncOperation) {
    engine::Log::Info("ASYNC OPERATION IS NULL");
    return;
  }
  engine::Log::Info("Allow Scene Activation");
  _asyncOperation->allowSceneActivation = true;
}

void LoadingManager::OnSceneLoaded() {
  _completedSubscription.Reset();
  _asyncOperation.reset();  // nothing is in flight any more
  LoadFinishEvent.Raise();
}

float LoadingManager::GetLoadingDuration() const {
  if (engine().prefs().GetInt(Constants::PrefsKeys::FIRST_LOAD, 0) == 1) return firstLoadAppTime;
  if (_isFirstLoad) return loadAppTime;
  return interstitialLoadTime;
}

}  // namespace Tallowmere::UI::Loading
