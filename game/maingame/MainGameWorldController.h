#pragma once
// Owns the level's scene objects: builds the track from the level's map template and the horse
// of the equipped skin from the catalogue.
#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/core/DataSystem/Data/GameData.h"
#include "game/core/DataSystem/Data/LevelsResources.h"

namespace Horse {
class HorseModel;
}
namespace Game::MainGame::MainMapSystem {
class LevelRepeater;
class MainMapModel;
}  // namespace Game::MainGame::MainMapSystem

namespace Game::MainGame {

class MainGameWorldController : public engine::Component {
 public:
  using LevelInformationData = Managers::DataSystem::Data::LevelInformationData;

  engine::Handle<MainMapSystem::LevelRepeater> levelRepeater;
  engine::Handle<engine::GameObject> mapParent;
  engine::Handle<engine::GameObject> horseParent;

  engine::GameObject* GetMapParent() const { return mapParent.Get(); }

  void Init();
  // The level at the saved level number, or the repeat level past the catalogue.
  std::optional<LevelInformationData> GetLevelInformation() const;
  // The same for level number `level` (0-based).
  std::optional<LevelInformationData> GetLevelInformation(std::int32_t level) const;
  // Null (and a located error) when the level's map cannot be built.
  MainMapSystem::MainMapModel* CreateNewMap(const LevelInformationData& levelInformation);
  Horse::HorseModel* CreateNewHorse(const glm::vec3& newTransformPosition);

  MainMapSystem::MainMapModel* mapModel() const { return _mapModel.Get(); }
  Horse::HorseModel* horseModel() const { return _horseModel.Get(); }
  Managers::DataSystem::Data::HorseModelData GetHorseModelData() const;
  // The permitted spot of a forbidden-position obstacle at `checkPosition`, if any.
  static bool TryGetNotForbiddenPosition(engine::Engine& engine, const glm::vec3& checkPosition,
                                         glm::vec3& permitPosition);

 private:
  void Subscribe();
  void Unsubscribe();
  void OnUpgrade();
  static void DeleteChildren(engine::GameObject* parent);

  engine::Handle<MainMapSystem::MainMapModel> _mapModel;
  engine::Handle<Horse::HorseModel> _horseModel;
  engine::ScopedSubscription _upgradeSub;
};

}  // namespace Game::MainGame
