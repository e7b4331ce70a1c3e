/*
 * Picks a catalogued level to stand in for a level number past the end of the catalogue. Awake
 * takes the level list and the repeat range from the data manager, and BuildLists keeps the levels
 * inside that range as a second list. GetRepeatLevelInformation then folds a level number into
 * that second list. Both lists are snapshots, so a later change to the catalogue shows only once
 * BuildLists runs again.
 */
#include "game/maingame/MainMapSystem/LevelRepeater.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/core/DataSystem/DataManager.h"

namespace Game::MainGame::MainMapSystem {

void LevelRepeater::Awake() {
  auto& data = Managers::DataSystem::DataManager::Instance();
  const auto& repeat = data.GetLevelRepeatData();
  BuildLists(data.GetLevelsResources().GetAllLevelsInformation(), repeat.startRepeatLevel,
             repeat.endRepeatLevel);
}

std::vector<int> LevelRepeater::RepeatPositions(int existCount, int startRepeat, int endRepeat) {
  std::vector<int> positions;
  if (existCount <= 0) return positions;
  if (existCount == 1) return {0};
  if (startRepeat >= endRepeat) return positions;
  for (int n = startRepeat; n < endRepeat; ++n) {
    // Range numbers sit two above list positions: with 10 levels and the range 5 to 8, n = 5, 6, 7
    // gives positions 3, 4, 5. Position 0 is taken only when it is the sole level.
    const int p = n - 2;
    if (p >= 1 && p < existCount) positions.push_back(p);
  }
  return positions;
}

int LevelRepeater::RepeatIndex(std::int32_t level, int existCount, int repeatCount) {
  // An empty list would be a modulo by zero: nothing to replay.
  if (existCount <= 0 || repeatCount <= 0) return -1;
  // Levels are never negative here (the catalogue refuses them), but keep the index in range.
  int index = ((level % existCount) + existCount) % existCount;
  // With 10 levels and 3 repeats, level 17 gives 7, then 7 % 3 = 1.
  if (index >= repeatCount) index %= repeatCount;
  return index;
}

void LevelRepeater::BuildLists(std::vector<LevelInformationData> existLevels, int startRepeat,
                               int endRepeat) {
  _existLevels = std::move(existLevels);
  _repeatLevels.clear();
  // Count the stored list here: existLevels has already been moved from.
  for (int p : RepeatPositions(static_cast<int>(_existLevels.size()), startRepeat, endRepeat))
    _repeatLevels.push_back(_existLevels[p]);
}

std::optional<LevelRepeater::LevelInformationData> LevelRepeater::GetRepeatLevelInformation(
    std::int32_t level) const {
  const int index = RepeatIndex(level, static_cast<int>(_existLevels.size()),
                                static_cast<int>(_repeatLevels.size()));
  if (index < 0) {
    engine::Log::Error(fmt::format(
        "[LevelRepeater] No level to replay for level {} ({} levels, {} in the repeat range)",
        level, _existLevels.size(), _repeatLevels.size()));
    return std::nullopt;
  }
  return _repeatLevels[index];
}

}  // namespace Game::MainGame::MainMapSystem
