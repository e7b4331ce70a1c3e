#include "game/economy/UniqueSkinManager.h"

#include "game/core/DataSystem/DataManager.h"

namespace Managers::SkinSystem {

void UniqueSkinManager::Awake() {
  _data = DataSystem::DataManager::Instance().uniqueSkinData;
  StateManager::Awake();
}

}  // namespace Managers::SkinSystem
