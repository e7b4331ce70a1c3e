#pragma once
// Every scene change after start-up goes through Load: the loading scene is shown, the target
// loads in the background, and it replaces the loading scene once the loading view is done.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Scenes.h"
#include "game/core/Singleton.h"

namespace Tallowmere::UI::Loading {

class LoadingManager : public Utilities::Singleton<LoadingManager> {
 public:
  static constexpr const char* LoadSceneName = "Load";
  static constexpr double kBackgroundLoadDelay = 0.2;  // real seconds after the loading scene

  float firstLoadAppTime = 3;        // the installation's first start
  float loadAppTime = 6;             // later starts of the program
  float interstitialLoadTime = 2.5;  // scene changes within a run

  engine::Event<> LoadLevelEvent;   // the background load of the next scene starts
  engine::Event<> LoadFinishEvent;  // the next scene has replaced the loading scene

  void Load(const std::string& sceneName);
  // The loading view is done: the loaded scene may replace it.
  void OnLoadViewFinish();
  float GetLoadingDuration() const;

  bool isFirstLoad() const { return _isFirstLoad; }
  bool loadInFlight() const { return static_cast<bool>(_asyncOperation); }
  // From Load until the new scene has replaced the loading scene.
  bool loading() const { return _loadRequested; }

  void Awake() override;

 private:
  engine::Routine LoadSceneAsyncRoutine(std::string sceneName);
  void AllowSceneActivation();
  void OnSceneLoaded();

  // Kept on the manager, which lives for the whole run.
  std::shared_ptr<engine::AsyncOperation> _asyncOperation;
  engine::ScopedSubscription _completedSubscription;
  bool _isFirstLoad = true;
  bool _loadRequested = false;
  std::string _loadingScene;
};

}  // namespace Tallowmere::UI::Loading
