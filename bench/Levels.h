#pragma once
// The levels the benchmarks play, by their map's name.
#include <string>

#include "game/core/DataSystem/DataManager.h"

namespace bench {

// The heaviest level: the most bodies and joints (a windmill, a horse cart with its own horse
// rig, a tractor) on the longest farmyard track.
inline constexpr const char* kHeaviestLevel = "Map_Farmyard_06";

// The catalogue index of a level by its map's name (-1 when there is none). Ask once the
// managers are up.
inline int LevelIndex(const std::string& map) {
  const auto all =
      Managers::DataSystem::DataManager::Instance().GetLevelsResources().GetAllLevelsInformation();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].GetLevelData().modelTemplate.name == map) return static_cast<int>(i);
  return -1;
}

}  // namespace bench
