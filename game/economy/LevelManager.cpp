#include "game/economy/LevelManager.h"

#include "game/core/EventsContainer.h"

namespace Managers::LevelsSystem {

void LevelManager::Start() {
  _victorySubscription =
      EventsContainer::Instance().GameVictoryEvent.Subscribe(*this, [this] { OnLevelVictory(); });
}

void LevelManager::OnDestroy() {
  // The hub may already be gone at shutdown; its guard drops the handler then anyway.
  if (_victorySubscription != 0 && EventsContainer::IsAwake())
    EventsContainer::Instance().GameVictoryEvent.Unsubscribe(_victorySubscription);
  _victorySubscription = 0;
}

void LevelManager::AddLevel() {
  State.CurrentLevel += 1;
  Save(false);
  LevelUpdatedEven.Raise();
}

void LevelManager::SetLevel(std::int32_t level) {
  State.CurrentLevel = level - 1;
  Save(false);
  LevelUpdatedEven.Raise();
}

}  // namespace Managers::LevelsSystem
