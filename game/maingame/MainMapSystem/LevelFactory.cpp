/*
 * Draws a list of obstacle pieces, shuffles it, and lays the pieces end to end under a fresh map,
 * moving the finish to the end of the chain. Pick-ups are drawn and shuffled the same way, then
 * spaced between the chain's start and that finish. The random draws go through the engine's
 * random source in a fixed order, so adding or moving one changes the track a given sequence
 * produces.
 */
#include "game/maingame/MainMapSystem/LevelFactory.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/core/CustomMath.h"
#include "game/core/DataSystem/DataManager.h"
#include "game/maingame/MainGameWorldController.h"
#include "game/maingame/MainMapSystem/MainMapModel.h"

namespace Game::MainGame::MainMapSystem {

void LevelFactory::Awake() {
  _levelFactoryData = Managers::DataSystem::DataManager::Instance().GetLevelFactoryData();
}

std::vector<LevelFactory::ObstacleData> LevelFactory::GetNecessaryObstacles(
    const std::vector<NecessaryObstacleData>& necessary, engine::IRandomSource& random) {
  std::vector<ObstacleData> out;
  // Each roll stands alone: maxCount 3 at 50 percent gives anything from 0 to 3 copies.
  for (const auto& entry : necessary)
    for (int i = 0; i < entry.maxCount; ++i)
      if (CustomMath::RollByPercent(entry.chancePercent, random)) out.push_back(entry.obstacleData);
  return out;
}

std::vector<LevelFactory::ObstacleData> LevelFactory::GenerateObstacleCollection(
    const Data& data, engine::IRandomSource& random) {
  // The upper bound of Range is exclusive, hence the + 1: limits of 5 and 8 draw 5, 6, 7 or 8. The
  // necessary pieces count towards that number, so a draw of 6 with 2 necessary pieces leaves 4
  // random ones. If the necessary pieces exceed the draw, they all stay and nothing is added.
  int count = random.Range(data.minObjectsCount, data.maxObjectsCount + 1);
  std::vector<ObstacleData> list = GetNecessaryObstacles(data.necessaryObstaclesData, random);
  count -= static_cast<int>(list.size());
  if (count > 0 && data.obstaclesData.empty()) {
    // Nothing to fill the rest with: the track keeps the necessary pieces only.
    engine::Log::Error(fmt::format(
        "[LevelFactory] The random pool is empty: {} more pieces cannot be added", count));
    return list;
  }
  for (; count > 0; --count)
    list.push_back(data.obstaclesData[static_cast<size_t>(
        random.Range(0, static_cast<int>(data.obstaclesData.size())))]);
  return list;
}

void LevelFactory::Shuffle(std::vector<ObstacleData>& list, engine::IRandomSource& random) {
  std::vector<std::pair<std::uint64_t, size_t>> keys;
  keys.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const auto hi = static_cast<std::uint64_t>(random.Range(0, INT_MAX));
    const auto lo = static_cast<std::uint64_t>(random.Range(0, INT_MAX));
    // Each half fits in 31 bits, so the shifted halves do not overlap: hi 1 and lo 5 make
    // 2147483653. On equal keys the pair comparison falls back to the index.
    keys.emplace_back((hi << 31) | lo, i);
  }
  std::sort(keys.begin(), keys.end());
  std::vector<ObstacleData> shuffled;
  shuffled.reserve(list.size());
  for (const auto& [key, index] : keys) shuffled.push_back(list[index]);
  list = std::move(shuffled);
}

MainMapModel* LevelFactory::GenerateLevel(MainGameWorldController& world) {
  auto& e = engine();
  auto& random = e.random();
  engine::GameObject* parent = world.GetMapParent();
  const std::string& mapName = _levelFactoryData.mapModelTemplate.name;
  engine::GameObject* copy =
      parent ? e.templates().InstantiateUnder(mapName, parent->transform()) : nullptr;
  auto* map = copy ? copy->GetComponent<MainMapModel>() : nullptr;
  // Both objects are used below without further checks, so a map lacking either is destroyed and
  // refused here.
  if (!map || !map->GetObstaclesParent() || !map->GetPlayerFinishPoint()) {
    engine::Log::Error(
        fmt::format("[LevelFactory] Map template '{}' makes no usable map", mapName));
    if (copy) e.DestroyImmediate(copy);
    return nullptr;
  }
  _mainMapModel = map;
  engine::Transform& obstacles = map->GetObstaclesParent()->transform();

  std::vector<ObstacleData> pieces = GenerateObstacleCollection(_levelFactoryData, random);
  Shuffle(pieces, random);
  glm::vec3 cursor = obstacles.position();
  for (const auto& piece : pieces) {
    engine::GameObject* made = e.templates().InstantiateUnder(piece.obstacleModel.name, obstacles);
    auto* model = made ? made->GetComponent<ObstacleModel>() : nullptr;
    if (!model) {
      engine::Log::Error(
          fmt::format("[LevelFactory] '{}' is no obstacle piece", piece.obstacleModel.name));
      if (made) e.DestroyImmediate(made);
      // The cursor has not moved, so a skipped piece leaves no gap in the chain.
      continue;
    }
    // Puts the piece's entry on the cursor and moves the cursor to its exit. With the cursor at z
    // 0, minDistance z 2 and maxDistance z -8, the piece stands at -2 and the next one joins at
    // -10.
    const glm::vec3 at = cursor - model->minDistance;
    made->transform().SetPositionAndRotation(at, glm::quat(1, 0, 0, 0));
    cursor = at + model->maxDistance;
  }
  // Must come before the pick-ups, whose spacing is measured to the finish point.
  map->SetFinishPointPosition(cursor);

  std::vector<ObstacleData> collectables =
      GetNecessaryObstacles(_levelFactoryData.necessaryCollectableData, random);
  Shuffle(collectables, random);
  if (!collectables.empty()) {
    const glm::vec3 base = obstacles.position();
    const float a = base.z;
    const float b = map->GetPlayerFinishPoint()->transform().position().z;
    // Dividing by the count puts the first pick-up at the start and none on the finish: from 0 to
    // -100 with 4 pick-ups the step is -25, giving 0, -25, -50 and -75. The check for an empty
    // list also keeps this from dividing by zero.
    const float step = (b - a) / static_cast<float>(collectables.size());
    for (size_t i = 0; i < collectables.size(); ++i) {
      const glm::vec3 at(base.x, base.y + _levelFactoryData.collectableObjectPosY,
                         a + static_cast<float>(i) * step);
      e.templates().Instantiate(collectables[i].obstacleModel.name, at, glm::quat(1, 0, 0, 0),
                                &obstacles);
    }
  }
  return map;
}

}  // namespace Game::MainGame::MainMapSystem
