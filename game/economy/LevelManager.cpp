/*
 * Moves the saved level index: Awake repairs a negative one, Start ties victories to AddLevel, and
 * AddLevel and SetLevel save before raising their event.
 */
#include "game/economy/LevelManager.h"

#include "game/core/EventsContainer.h"
#include "game/core/SaturatingMath.h"

namespace Managers::LevelsSystem {

void LevelManager::Awake() {
  StateManager::Awake();
  if (State.CurrentLevel >= 0) return;
  // Must come before the Save below, which replaces the bad record. Without a provider the index
  // is still reset.
  if (auto* provider = _stateProvider.Get())
    provider->KeepBeforeReset("The saved level " + std::to_string(State.CurrentLevel) +
                                  " lies before the first; play starts again from the first level",
                              engine::LogLevel::Error);
  State.CurrentLevel = 0;
  Save(false);
}

void LevelManager::Start() {
  _victorySubscription = engine::ScopedSubscription(EventsContainer::Instance().GameVictoryEvent,
                                                    *this, [this] { OnLevelVictory(); });
}

void LevelManager::AddLevel() {
  State.CurrentLevel = Utilities::SaturatingAdd(State.CurrentLevel, 1);
  Save(false);
  LevelUpdatedEven.Raise();
}

void LevelManager::SetLevel(std::int32_t level) {
  // Shown level 1 becomes index 0; the subtraction saturates at the lowest int32.
  State.CurrentLevel = Utilities::SaturatingSub(level, 1);
  Save(false);
  LevelUpdatedEven.Raise();
}

}  // namespace Managers::LevelsSystem
