#pragma once
// Runs one level: builds the map and the horse, binds the player control, progress, camera,
// landing grader and stillness watchdog to the horse, and decides victory and defeat.
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace Horse {
class HorseModel;
class LandingController;
}  // namespace Horse
namespace Game::MainGame::MainMapSystem {
class MainMapModel;
}

namespace Game::MainGame {

class CameraMultipleTarget;
class MainGameWorldController;
class MainGameProgress;
class MainGamePlayerControl;
class UnstuckController;
class MainGameWindowsController;

class MainGameController : public engine::Component {
 public:
  static constexpr const char* kDisableImmortality = "DisableImmortality";
  // The program's exit code when no level can be built (a usage error is 2).
  static constexpr int kNoLevelExitCode = 3;

  engine::Handle<CameraMultipleTarget> cameraController;
  engine::Handle<MainGameWorldController> mainGameWorldController;
  engine::Handle<MainGameProgress> mainGameProgress;
  engine::Handle<MainGamePlayerControl> playerControl;
  engine::Handle<Horse::LandingController> landingController;
  engine::Handle<UnstuckController> unstuckController;
  engine::Handle<MainGameWindowsController> mainGameWindowsController;

  void ExtraLife() { RespawnHorse(); }
  void UnstuckHorse() { RespawnHorse(); }
  void EnableImmortality();
  void DisableImmortality();

  bool isGameStart() const { return _isGameStart; }
  Horse::HorseModel* horseModel() const { return _horseModel.Get(); }
  MainMapSystem::MainMapModel* mapModel() const { return _mapModel.Get(); }
  // False when no level could be built (every candidate was broken); the run is then ended
  // with kNoLevelExitCode.
  bool levelReady() const { return _levelReady; }

  void Start() override;
  void OnDestroy() override { Unsubscribe(); }

 private:
  void Init();
  bool BuildLevel();
  void CreateNewHorseModel(const glm::vec3& position);
  void StartGame();
  void Victory();
  void Defeat();
  void RespawnHorse();
  void Subscribe();
  void Unsubscribe();
  void OnEquipSkin();
  void OnJumpInput();
  void OnDead() { Defeat(); }
  void OnFinishReach() { Victory(); }

  engine::Handle<Horse::HorseModel> _horseModel;
  engine::Handle<MainMapSystem::MainMapModel> _mapModel;
  bool _isGameStart = false;
  bool _levelReady = false;
  std::int32_t _builtLevel = 0;  // the level number whose map is played (past any skipped)
  bool _subscribed = false;
  engine::ScopedSubscription _equipSub, _jumpSub, _deadSub, _finishSub;
};

}  // namespace Game::MainGame
