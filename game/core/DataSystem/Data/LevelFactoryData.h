/*
 * Holds what a random track is built from: a map template, a pool of ordinary obstacles, and lists
 * of necessary obstacles and collectables. The records nest, and each level has its own Fields
 * list, so an obstacle inside a necessary entry is described by ObstacleData and not repeated.
 * Read-only getters give access to the values.
 */
#pragma once
// The random track generator's pool.
#include <cstdint>
#include <tuple>
#include <vector>

#include "game/core/DataSystem/Data/References.h"
#include "game/core/JsonFields.h"

namespace Managers::DataSystem::Data {

// Wraps a single reference so that the ordinary pool and the necessary entries share one
// description of an obstacle.
struct ObstacleData {
  TemplateRef obstacleModel;  // an ObstacleModel template
  static constexpr auto Fields() {
    return std::tuple{Utilities::Json::Field("obstacleModel", &ObstacleData::obstacleModel)};
  }
};

// An obstacle with a chance and a limit. The same type serves for collectables, so a change here
// affects both lists.
struct NecessaryObstacleData {
  ObstacleData obstacleData;
  // On a scale of 100, where 100 is the full chance. By default an entry has that chance and a
  // limit of one.
  float chancePercent = 100;
  std::int32_t maxCount = 1;
  static constexpr auto Fields() {
    using Utilities::Json::Field;
    return std::tuple{Field("obstacleData", &NecessaryObstacleData::obstacleData),
                      Field("chancePercent", &NecessaryObstacleData::chancePercent),
                      Field("maxCount", &NecessaryObstacleData::maxCount)};
  }
};

struct LevelFactoryData {
  // The asset is named after the generator and not after this type, so renaming the struct must
  // leave both strings alone.
  static constexpr const char* kAssetName = "RandomLevelGeneratorData";
  static constexpr const char* kCataloguePath = "Tallowmere/Configs/RandomLevelGeneratorData";
  std::vector<NecessaryObstacleData> necessaryCollectableData;
  float collectableObjectPosY = 2;
  // Both counts default to 0, so a record without data asks for no objects. The minimum must not
  // exceed the maximum.
  std::int32_t minObjectsCount = 0;
  std::int32_t maxObjectsCount = 0;
  TemplateRef mapModelTemplate;
  std::vector<ObstacleData> obstaclesData;
  std::vector<NecessaryObstacleData> necessaryObstaclesData;

  // Returned by reference, like the lists below, so nothing is copied; the result is valid only
  // while this record lives.
  const TemplateRef& MainMapModelTemplate() const { return mapModelTemplate; }
  const std::vector<ObstacleData>& RandomObstaclesData() const { return obstaclesData; }
  const std::vector<NecessaryObstacleData>& NecessaryObstaclesData() const {
    return necessaryObstaclesData;
  }
  std::int32_t MinObjectsCount() const { return minObjectsCount; }
  std::int32_t MaxObjectsCount() const { return maxObjectsCount; }
  const std::vector<NecessaryObstacleData>& NecessaryCollectableData() const {
    return necessaryCollectableData;
  }
  float CollectableObjectPosY() const { return collectableObjectPosY; }

  static constexpr auto Fields() {
    using Utilities::Json::Field;
    // The keys match the member names and not the getters, which are spelt differently:
    // obstaclesData, for instance, is read through RandomObstaclesData.
    return std::tuple{
        Field("necessaryCollectableData", &LevelFactoryData::necessaryCollectableData),
        Field("collectableObjectPosY", &LevelFactoryData::collectableObjectPosY),
        Field("minObjectsCount", &LevelFactoryData::minObjectsCount),
        Field("maxObjectsCount", &LevelFactoryData::maxObjectsCount),
        Field("mapModelTemplate", &LevelFactoryData::mapModelTemplate),
        Field("obstaclesData", &LevelFactoryData::obstaclesData),
        Field("necessaryObstaclesData", &LevelFactoryData::necessaryObstaclesData)};
  }
};

}  // namespace Managers::DataSystem::Data
