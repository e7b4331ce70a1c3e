#pragma once
// The index of the level to play next; it advances with every won level and is saved at once.
#include <cstdint>

#include "engine/core/Event.h"
#include "game/core/SaveServices/StateManager.h"
#include "game/economy/LevelManagerState.h"

namespace Managers::LevelsSystem {

class LevelManager : public Tallowmere::SaveServices::StateManager<LevelManagerState> {
 public:
  // Raised after every change of CurrentLevel.
  engine::Event<> LevelUpdatedEven;

  std::int32_t CurrentLevel() const { return State.CurrentLevel; }
  // The number the player sees for a level index, index + 1, in 64 bits: a saved index may be
  // the largest int32.
  static std::int64_t ShownNumber(std::int32_t levelIndex) { return std::int64_t{levelIndex} + 1; }

  void CreateNewState() override { State = LevelManagerState{}; }
  // A saved level before the first is damage: the file is kept aside and play starts again from
  // the first level.
  void Awake() override;
  void Start() override;
  // One level on (staying at the last index there is), saved; victories call it, and so does
  // skipping a level that cannot be built.
  void AddLevel();

 private:
  void OnLevelVictory() { AddLevel(); }
  // Takes the number shown to the player. Nothing in the game calls it.
  void SetLevel(std::int32_t level);

  engine::ScopedSubscription _victorySubscription;
};

}  // namespace Managers::LevelsSystem
