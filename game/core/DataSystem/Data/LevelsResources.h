#pragma once
// The authored levels, grouped by location, in play order. Level number n of the game is entry
// n of the flat list: every level of the first location, then of the second, and so on.
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game/core/DataSystem/Data/References.h"
#include "game/core/JsonFields.h"

namespace Managers::DataSystem::Data {

struct LevelData {
  bool isImmortal = true;
  TemplateRef modelTemplate;  // a MainMapModel template: the level's track
  static constexpr auto Fields() {
    using Utilities::Json::Field;
    return std::tuple{Field("isImmortal", &LevelData::isImmortal),
                      Field("modelTemplate", &LevelData::modelTemplate)};
  }
};

struct LocationData;

// Names one level: its data, its location and its 0-based place there. Built at run time; it
// keeps the catalogue it points into alive.
class LevelInformationData {
 public:
  LevelInformationData(const LevelData& levelData, const LocationData& locationData,
                       std::int32_t indexInLocation, std::shared_ptr<const void> keepAlive = {})
      : _levelData(&levelData),
        _locationData(&locationData),
        _indexInLocation(indexInLocation),
        _keepAlive(std::move(keepAlive)) {}

  const LevelData& GetLevelData() const { return *_levelData; }
  const LocationData& GetLocationData() const { return *_locationData; }
  std::int32_t GetIndexInLocation() const { return _indexInLocation; }

 private:
  const LevelData* _levelData;
  const LocationData* _locationData;
  std::int32_t _indexInLocation;
  std::shared_ptr<const void> _keepAlive;
};

struct LocationData {
  std::string locationName;  // designers' label only
  std::vector<LevelData> levels;

  std::int32_t GetLevelsCount() const { return static_cast<std::int32_t>(levels.size()); }
  std::vector<LevelInformationData> GetLevelsInformationData(
      std::shared_ptr<const void> keepAlive = {}) const {
    std::vector<LevelInformationData> out;
    out.reserve(levels.size());
    for (size_t i = 0; i < levels.size(); ++i)
      out.emplace_back(levels[i], *this, static_cast<std::int32_t>(i), keepAlive);
    return out;
  }
  static constexpr auto Fields() {
    using Utilities::Json::Field;
    return std::tuple{Field("locationName", &LocationData::locationName),
                      Field("levels", &LocationData::levels)};
  }
};

struct LevelsResources : std::enable_shared_from_this<LevelsResources> {
  static constexpr const char* kAssetName = "MainMapResources";
  static constexpr const char* kCataloguePath = "Tallowmere/Resources/MainMapResources";
  std::vector<LocationData> locations;

  const std::vector<LocationData>& GetLocations() const { return locations; }
  // A new list on every call.
  std::vector<LevelInformationData> GetAllLevelsInformation() const {
    std::shared_ptr<const void> keep = weak_from_this().lock();
    std::vector<LevelInformationData> all;
    for (const auto& location : locations) {
      auto levels = location.GetLevelsInformationData(keep);
      all.insert(all.end(), levels.begin(), levels.end());
    }
    return all;
  }
  static constexpr auto Fields() {
    return std::tuple{Utilities::Json::Field("locations", &LevelsResources::locations)};
  }
};

}  // namespace Managers::DataSystem::Data
