#pragma once
// Which catalogued level to replay once the player is past the last one.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "game/core/DataSystem/Data/LevelsResources.h"

namespace Game::MainGame::MainMapSystem {

class LevelRepeater : public engine::Component {
 public:
  using LevelInformationData = Managers::DataSystem::Data::LevelInformationData;

  void Awake() override;

  // The level to play for `level` (past the catalogue); nullopt (logged) when nothing can repeat.
  std::optional<LevelInformationData> GetRepeatLevelInformation(std::int32_t level) const;

  // The repeat list of positions from the flat list, for E levels and the range [S, N).
  static std::vector<int> RepeatPositions(int existCount, int startRepeat, int endRepeat);
  // The entry of the repeat list that `level` replays; -1 when the list is empty.
  static int RepeatIndex(std::int32_t level, int existCount, int repeatCount);

  void BuildLists(std::vector<LevelInformationData> existLevels, int startRepeat, int endRepeat);
  const std::vector<LevelInformationData>& repeatLevels() const { return _repeatLevels; }

 private:
  std::vector<LevelInformationData> _existLevels;
  std::vector<LevelInformationData> _repeatLevels;
};

}  // namespace Game::MainGame::MainMapSystem
