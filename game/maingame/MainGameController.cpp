/*
 * Runs a level from building the map to its result. Start builds the level and subscribes to
 * events only if that worked; the first jump then starts the game, reaching the finish leads to
 * Victory and a death to Defeat. Both results raise a global event and unsubscribe, so later jumps
 * or touches change nothing. Respawning and changing the skin replace the horse, and must
 * unsubscribe first and subscribe again afterwards, because the player control listens to the body
 * of one particular horse.
 */
#include "game/maingame/MainGameController.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/core/DataSystem/DataManager.h"
#include "game/core/EventsContainer.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/LevelManager.h"
#include "game/economy/SkinsManager.h"
#include "game/horse/HorseModel.h"
#include "game/horse/Landing.h"
#include "game/maingame/CameraMultipleTarget.h"
#include "game/maingame/MainGamePlayerControl.h"
#include "game/maingame/MainGameProgress.h"
#include "game/maingame/MainGameWindowsController.h"
#include "game/maingame/MainGameWorldController.h"
#include "game/maingame/MainMapSystem/MainMapModel.h"
#include "game/maingame/UnstuckController.h"

namespace Game::MainGame {

using Managers::ManagersContainer;
using Managers::DataSystem::DataManager;

void MainGameController::Start() {
  _isGameStart = false;
  Init();
  if (_levelReady) Subscribe();
}

// Prepares the world before asking it for a map. A missing world and a failed build both end in
// the same Quit call, since _levelReady is still false in either case.
void MainGameController::Init() {
  auto* world = mainGameWorldController.Get();
  if (!world) {
    engine::Log::Error("[MainGameController] No world controller: the level cannot be built");
  } else {
    world->Init();
    _levelReady = BuildLevel();
  }
  if (_levelReady) return;
  // Nothing can be played: waiting would leave the player before an empty level for good.
  engine().Quit(kNoLevelExitCode,
                fmt::format("No level of the game can be built: its level files or level list are "
                            "damaged. The log ({}/horsegame.log) names what is wrong.",
                            engine().platform().persistentDataPath()));
}

// Builds the current level. A level whose map cannot be built is skipped for the next that can,
// without counting as passed: the saved level stays where it is.
bool MainGameController::BuildLevel() {
  auto* world = mainGameWorldController.Get();
  auto* levels = ManagersContainer::Instance().levelManager.Get();
  // The sums are done in 64 bits so that current + 2 * total cannot overflow for a level number
  // near the 32-bit limit. The check in the loop then stops before the cast would lose digits.
  const std::int64_t current = levels ? levels->State.CurrentLevel : 0;
  const std::int64_t total = static_cast<std::int64_t>(
      DataManager::Instance().GetLevelsResources().GetAllLevelsInformation().size());
  // The rest of the catalogue, then a full turn of the repeat levels (which cycle with the level
  // number past its end): every level that could be played is tried once.
  std::vector<std::string> broken;
  // With current 3 and total 10 this tries the numbers 3 to 23 at most, and stops at the first map
  // that can be built.
  for (std::int64_t number = current; number <= current + 2 * total; ++number) {
    if (number > std::numeric_limits<std::int32_t>::max()) break;
    auto level = levels ? world->GetLevelInformation(static_cast<std::int32_t>(number))
                        : world->GetLevelInformation();
    if (!level) break;
    const std::string& name = level->GetLevelData().modelTemplate.name;
    // Repeat levels can bring back a map that has already failed. Comparing template names skips
    // it without a second attempt or a second log entry.
    if (std::find(broken.begin(), broken.end(), name) != broken.end()) continue;
    if (auto* map = world->CreateNewMap(*level)) {
      _mapModel = map;
      _builtLevel = static_cast<std::int32_t>(number);
      CreateNewHorseModel(map->GetPlayerStartPoint()->transform().position());
      // A missing horse ends the search at once; no other level is tried for it.
      if (!_horseModel) {
        engine::Log::Error("[MainGameController] The horse cannot be built");
        return false;
      }
      if (level->GetLevelData().isImmortal) EnableImmortality();
      if (auto* windows = mainGameWindowsController.Get())
        windows->Init(*level, mainGameProgress.Get());
      return true;
    }
    // Without a level manager the number is not passed on, so another turn would only repeat the
    // same request.
    if (!levels) break;
    broken.push_back(name);
    // Level numbers count from 0 in the code and from 1 in the log.
    engine::Log::Error(fmt::format("[MainGameController] Level {} is skipped", number + 1));
  }
  engine::Log::Error("[MainGameController] No level can be built");
  return false;
}

// Creates a horse and binds the control, progress, camera, landing grader and watchdog to it. It
// serves the first build, the respawn and the skin change, and leaves subscribing to the caller.
void MainGameController::CreateNewHorseModel(const glm::vec3& position) {
  auto* world = mainGameWorldController.Get();
  auto* horse = world ? world->CreateNewHorse(position) : nullptr;
  // Stored before the check, so that after a failed creation the handle is empty and BuildLevel
  // can tell.
  _horseModel = horse;
  if (!horse || !horse->BodyCenter()) return;
  engine::Transform& body = *horse->BodyCenter();
  auto* control = playerControl.Get();
  if (control) control->Init(*horse);
  if (auto* progress = mainGameProgress.Get()) {
    auto* map = _mapModel.Get();
    if (map && map->GetPlayerStartPoint() && map->GetPlayerFinishPoint())
      progress->Init(map->GetPlayerStartPoint()->transform(),
                     map->GetPlayerFinishPoint()->transform(), body);
  }
  if (auto* camera = cameraController.Get()) camera->Init({&body});
  if (auto* landing = landingController.Get())
    landing->Init(horse->GetLandingColliders(), control, &body);
  if (auto* unstuck = unstuckController.Get())
    unstuck->Init(this, control, horse->GetMoveController());
}

void MainGameController::EnableImmortality() {
  if (auto* control = playerControl.Get()) control->EnableImmortality();
}

void MainGameController::DisableImmortality() {
  if (auto* control = playerControl.Get()) control->DisableImmortality();
}

void MainGameController::StartGame() {
  // Listeners of this event still see isGameStart() as false, because the flag is set after it.
  Managers::EventsContainer::Instance().StartGame();
  _isGameStart = true;
}

void MainGameController::OnJumpInput() {
  if (!_isGameStart) StartGame();
}

void MainGameController::Victory() {
  // The broken levels skipped for this one are passed over with its win: the save moves past the
  // level played, and the map just won is not played again.
  if (auto* levels = ManagersContainer::Instance().levelManager.Get())
    while (levels->State.CurrentLevel < _builtLevel) levels->AddLevel();
  Managers::EventsContainer::Instance().GameWin();
  Unsubscribe();
}

void MainGameController::Defeat() {
  Managers::EventsContainer::Instance().GameOver();
  Unsubscribe();
}

// Puts a new horse where the old one is, not at the start, and makes it immortal for a limited
// time. This also resumes play after Defeat, which had unsubscribed.
void MainGameController::RespawnHorse() {
  auto* old = _horseModel.Get();
  if (!old || !old->BodyCenter()) return;
  Unsubscribe();
  // Read before the new horse is created, since the old one is replaced by that call.
  const glm::vec3 where = old->BodyCenter()->position();
  CreateNewHorseModel(where);
  if (auto* horse = _horseModel.Get()) horse->StarBlinkingEffect();
  EnableImmortality();
  // A second respawn replaces the first one's time-out instead of ending immortality early.
  CancelInvoke(kDisableImmortality);
  Invoke(kDisableImmortality, DataManager::Instance().GetHorseModelData().immortalityDurationSec,
         [this] { DisableImmortality(); });
  Subscribe();
}

// Unlike a respawn, a skin change puts the new horse back at the map's start point.
void MainGameController::OnEquipSkin() {
  Unsubscribe();
  if (auto* map = _mapModel.Get())
    if (auto* start = map->GetPlayerStartPoint())
      CreateNewHorseModel(start->transform().position());
  Subscribe();
}

void MainGameController::Subscribe() {
  if (_subscribed) return;
  _subscribed = true;
  if (auto* skins = ManagersContainer::Instance().skinsManager.Get())
    _equipSub = engine::ScopedSubscription(skins->EquipEvent, *this, [this] { OnEquipSkin(); });
  if (auto* control = playerControl.Get()) {
    _jumpSub = engine::ScopedSubscription(control->JumpEvent, *this, [this] { OnJumpInput(); });
    _deadSub = engine::ScopedSubscription(control->DeadEvent, *this, [this] { OnDead(); });
  }
  if (auto* progress = mainGameProgress.Get())
    _finishSub =
        engine::ScopedSubscription(progress->FinishReachEvent, *this, [this] { OnFinishReach(); });
  if (auto* windows = mainGameWindowsController.Get()) windows->Subscribe();
  // The control starts listening to input last, when the jump and death handlers above are already
  // in place.
  if (auto* control = playerControl.Get()) control->Subscribe();
}

// Mirrors Subscribe. The flag makes repeated calls harmless, such as OnDestroy after a win.
void MainGameController::Unsubscribe() {
  if (!_subscribed) return;
  _subscribed = false;
  _equipSub.Reset();
  _jumpSub.Reset();
  _deadSub.Reset();
  _finishSub.Reset();
  if (auto* windows = mainGameWindowsController.Get()) windows->Unsubscribe();
  if (auto* control = playerControl.Get()) control->Unsubscribe();
}

}  // namespace Game::MainGame
