#include "game/economy/LevelManager.h"

#include "game/core/EventsContainer.h"
#include "game/core/SaturatingMath.h"

namespace Managers::LevelsSystem {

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
  State.CurrentLevel = Utilities::SaturatingSub(level, 1);
  Save(false);
  LevelUpdatedEven.Raise();
}

}  // namespace Managers::LevelsSystem
