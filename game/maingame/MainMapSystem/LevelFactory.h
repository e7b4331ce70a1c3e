#pragma once
// A random track: a shuffled chain of obstacle pieces joined entry to exit, the finish where the
// chain ends, and pick-ups spread evenly along the way. The level flow builds tracks from map
// templates; this generator runs only when asked.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/core/DataSystem/Data/LevelFactoryData.h"

namespace Game::MainGame {
class MainGameWorldController;
}

namespace Game::MainGame::MainMapSystem {

class MainMapModel;

class LevelFactory : public engine::Component {
 public:
  using Data = Managers::DataSystem::Data::LevelFactoryData;
  using ObstacleData = Managers::DataSystem::Data::ObstacleData;
  using NecessaryObstacleData = Managers::DataSystem::Data::NecessaryObstacleData;

  void Awake() override;
  void SetData(const Data& data) { _levelFactoryData = data; }

  // Builds a track under the world controller's map parent; null (logged) when it cannot.
  MainMapModel* GenerateLevel(MainGameWorldController& mainGameWorldController);

  // Each entry rolled maxCount times at its chance.
  static std::vector<ObstacleData> GetNecessaryObstacles(
      const std::vector<NecessaryObstacleData>& necessary, engine::IRandomSource& random);
  // The necessary pieces, then random ones from the pool up to the drawn count.
  static std::vector<ObstacleData> GenerateObstacleCollection(const Data& data,
                                                              engine::IRandomSource& random);
  // A uniform random order: each element gets a random key and the list is sorted by keys.
  static void Shuffle(std::vector<ObstacleData>& list, engine::IRandomSource& random);

 private:
  Data _levelFactoryData;
  engine::Handle<MainMapModel> _mainMapModel;
};

}  // namespace Game::MainGame::MainMapSystem
