/*
 * Looks up the level's data, then replaces the map and the horse under their parent objects. Each
 * creation first destroys the parent's old children and clears its handle, so a failed build
 * leaves the matching accessor null. The map should be built before the horse, since the horse
 * takes its starting rotation from the current map. After that, an upgrade event recomputes the
 * horse's figures and applies them to the horse in play.
 */
#include "game/maingame/MainGameWorldController.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/DataSystem/DataManager.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/LevelManager.h"
#include "game/economy/UpgradeManager.h"
#include "game/economy/WornSkin.h"
#include "game/horse/HorseModel.h"
#include "game/maingame/MainMapSystem/LevelRepeater.h"
#include "game/maingame/MainMapSystem/MainMapModel.h"
#include "game/obstacles/IForbiddenPosition.h"

namespace Game::MainGame {

using Managers::ManagersContainer;
using Managers::DataSystem::DataManager;

void MainGameWorldController::Init() {
  Subscribe();
}

void MainGameWorldController::Subscribe() {
  // Repeated calls keep the existing subscription, so one upgrade is handled once.
  if (_upgradeSub.IsActive()) return;
  if (auto* upgrades = ManagersContainer::Instance().upgradeManager.Get())
    _upgradeSub =
        engine::ScopedSubscription(upgrades->UpgradedEvent, *this, [this] { OnUpgrade(); });
}

void MainGameWorldController::Unsubscribe() {
  _upgradeSub.Reset();
}

std::optional<MainGameWorldController::LevelInformationData>
MainGameWorldController::GetLevelInformation() const {
  auto* levels = ManagersContainer::Instance().levelManager.Get();
  if (!levels) {
    std::optional<LevelInformationData> none;
    DataManager::Instance().TryGetCurrentLevelData(none);  // says why there is no level
    return std::nullopt;
  }
  return GetLevelInformation(levels->State.CurrentLevel);
}

std::optional<MainGameWorldController::LevelInformationData>
MainGameWorldController::GetLevelInformation(std::int32_t level) const {
  std::optional<LevelInformationData> info;
  // The catalogue has the first word; the repeater is asked only for a level number the catalogue
  // cannot supply. With neither, the result is empty.
  if (DataManager::Instance().TryGetLevelDataByLevel(level, info)) return info;
  auto* repeater = levelRepeater.Get();
  if (!repeater) return std::nullopt;
  return repeater->GetRepeatLevelInformation(level);
}

void MainGameWorldController::DeleteChildren(engine::GameObject* parent) {
  // The loop below ends only because each DestroyImmediate takes the last child off the list at
  // once; a deferred destruction would leave the list full and the loop spinning. It also clears
  // children that this class did not create.
  if (!parent) return;
  // At once, one by one, until none is left.
  while (!parent->children().empty())
    parent->engine().DestroyImmediate(parent->children().back().get());
}

MainMapSystem::MainMapModel* MainGameWorldController::CreateNewMap(
    const LevelInformationData& levelInformation) {
  DeleteChildren(mapParent.Get());
  _mapModel.Reset();
  // The old map is already gone here, so an unknown template leaves the scene without a map.
  const std::string& name = levelInformation.GetLevelData().modelTemplate.name;
  auto& templates = engine().templates();
  if (!templates.Has(name)) {
    engine::Log::Error(
        fmt::format("[MainGameWorldController] Level map template '{}' is unknown", name));
    return nullptr;
  }
  auto* parent = mapParent.Get();
  engine::GameObject* copy =
      parent ? templates.InstantiateUnder(name, parent->transform()) : templates.Instantiate(name);
  auto* map = copy ? copy->GetComponent<MainMapSystem::MainMapModel>() : nullptr;
  // A map without both points is refused, as the level has nowhere to begin or end. The
  // half-usable copy is destroyed so that it does not linger under the parent.
  if (!map || !map->GetPlayerStartPoint() || !map->GetPlayerFinishPoint()) {
    engine::Log::Error(fmt::format(
        "[MainGameWorldController] Level map '{}' has no map model with a start and a finish",
        name));
    if (copy) engine().DestroyImmediate(copy);
    return nullptr;
  }
  _mapModel = map;
  return map;
}

bool MainGameWorldController::TryGetNotForbiddenPosition(engine::Engine& engine,
                                                         const glm::vec3& checkPosition,
                                                         glm::vec3& permitPosition) {
  // Set first, so the caller has a usable position even when the result is false.
  permitPosition = checkPosition;
  auto* world = engine.GetSubsystem<engine::PhysicsWorld>();
  if (!world) return false;
  // Looks within 0.1 of the point and takes the first spot offered by a living component. A
  // component that offers none is passed over and the search goes on.
  for (engine::Collider* c : world->OverlapSphere(checkPosition, 0.1f)) {
    for (const auto& component : c->gameObject().components()) {
      auto* forbidden = dynamic_cast<Obstacles::IForbiddenPosition*>(component.get());
      if (!forbidden || !component->IsAlive()) continue;
      if (auto* spot = forbidden->GetNotForbiddenPosition()) {
        permitPosition = spot->position();
        return true;
      }
    }
  }
  return false;
}

Managers::DataSystem::Data::HorseModelData MainGameWorldController::GetHorseModelData() const {
  const auto& catalogue = DataManager::Instance().GetHorseModelData();
  Managers::DataSystem::Data::HorseModelData data;
  // Works on a fresh structure, so the catalogue stays as it was and upgrades do not pile up over
  // repeated calls: a catalogue power of 5 with an upgrade value of 2 gives 7 each time, not 7 and
  // then 9.
  data.jumpPower = catalogue.jumpPower;
  if (auto* upgrades = ManagersContainer::Instance().upgradeManager.Get())
    data.jumpPower += static_cast<float>(upgrades->GetCurrentJumpPowerUpgradeValue());
  data.jumpVector = catalogue.jumpVector;
  data.rotationPower = catalogue.rotationPower;
  data.rotationVector = catalogue.rotationVector;
  return data;
}

Horse::HorseModel* MainGameWorldController::CreateNewHorse(const glm::vec3& position) {
  DeleteChildren(horseParent.Get());
  _horseModel.Reset();
  glm::vec3 spawn = position;
  // The result can be ignored: without a permitted spot, `spawn` simply equals `position`.
  TryGetNotForbiddenPosition(engine(), position, spawn);

  using Managers::ShopManager::Skin;
  const Skin skin = Managers::SkinSystem::WornSkin::Of(engine());
  auto& data = DataManager::Instance();
  std::string name = data.GetHorseModelByType(skin).name;
  // A skin with no usable template falls back to the default horse, with an error logged, so a gap
  // in the catalogue does not stop the level.
  if (name.empty() || !engine().templates().Has(name)) {
    const std::string fallback = data.GetHorseModelByType(Skin::Default).name;
    engine::Log::Error(fmt::format(
        "[MainGameWorldController] No horse template for skin {}; using the default horse '{}'",
        static_cast<int>(skin), fallback));
    name = fallback;
  }
  // The identity rotation (w first) stands when there is no current map.
  glm::quat rotation(1, 0, 0, 0);
  if (auto* map = _mapModel.Get())
    if (auto* start = map->GetPlayerStartPoint()) rotation = start->transform().rotation();
  auto* parent = horseParent.Get();
  engine::GameObject* copy = engine().templates().Instantiate(
      name, spawn, rotation, parent ? &parent->transform() : nullptr);
  auto* horse = copy ? copy->GetComponent<Horse::HorseModel>() : nullptr;
  if (!horse) {
    engine::Log::Error(
        fmt::format("[MainGameWorldController] Horse template '{}' made no horse", name));
    return nullptr;
  }
  // The handle is set only after the horse has its figures, so horseModel() does not hand out an
  // uninitialised horse.
  horse->Init(GetHorseModelData());
  _horseModel = horse;
  return horse;
}

void MainGameWorldController::OnUpgrade() {
  // With no horse in play there is nothing to do: the next CreateNewHorse reads the current
  // upgrade value itself.
  if (auto* horse = _horseModel.Get()) horse->Init(GetHorseModelData());
}

}  // namespace Game::MainGame
