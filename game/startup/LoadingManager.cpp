#include "game/startup/LoadingManager.h"

#include "engine/core/Log.h"
#include "game/startup/Constants.h"

namespace Tallowmere::UI::Loading {

void LoadingManager::Awake() {
  engine().DontDestroyOnLoad(gameObject());
}

void LoadingManager::Load(const std::string& sceneName) {
  // A second press of "next" or "retry" while the first change runs would start a second load
  // and replace the scene twice: the change under way is the one that happens.
  if (_loadRequested) {
    engine::Log::Warning("[LoadingManager] Load(\"" + sceneName + "\") is ignored: \"" +
                         _loadingScene + "\" is loading");
    return;
  }
  // A scene that does not exist would hold the loading view for ever.
  std::string target = sceneName;
  if (!engine().scenes().Has(target)) {
    engine::Log::Error("[LoadingManager] there is no scene \"" + target + "\"; loading \"" +
                       Constants::SceneKeys::MainSceneName + "\" instead");
    target = Constants::SceneKeys::MainSceneName;
    if (!engine().scenes().Has(target)) return;
  }
  _loadRequested = true;
  _loadingScene = target;
  engine().scenes().LoadScene(LoadSceneName);
  StartCoroutine(LoadSceneAsyncRoutine(target));
}

engine::Routine LoadingManager::LoadSceneAsyncRoutine(std::string sceneName) {
  co_await engine::WaitForSecondsRealtime(kBackgroundLoadDelay);
  engine::Log::SetInfoEnabled(true);
  engine::Log::Info("Load Scene Async Routine : " + sceneName);
  LoadLevelEvent.Raise();
  auto op = engine().scenes().LoadSceneAsync(sceneName);
  if (!op) {  // the scene manager has logged it
    _loadRequested = false;
    co_return;
  }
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
  _loadRequested = false;
  LoadFinishEvent.Raise();
  // The installation's first start is over once its first scene has loaded (the advertising
  // launcher clears it too, when it runs).
  engine().prefs().SetInt(Constants::PrefsKeys::FIRST_LOAD, 0);
}

float LoadingManager::GetLoadingDuration() const {
  // Absent on a fresh installation: that is its first start.
  if (engine().prefs().GetInt(Constants::PrefsKeys::FIRST_LOAD, 1) == 1) return firstLoadAppTime;
  if (_isFirstLoad) return loadAppTime;
  return interstitialLoadTime;
}

}  // namespace Tallowmere::UI::Loading
