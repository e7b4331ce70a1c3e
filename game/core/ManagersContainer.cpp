/*
 * On enable, keeps the container's object through scene changes, then initialises RateUsManager
 * with whether its show count is still zero or less.
 */
#include "game/core/ManagersContainer.h"

#include "game/device/RateUsManager.h"

namespace Managers {

void ManagersContainer::OnEnable() {
  Singleton::OnEnable();
  engine().DontDestroyOnLoad(gameObject());
  using Common::BaseLogic::RateUsManager;
  RateUsManager::Instance().Init(RateUsManager::RateUsShowCount() <= 0);
}

}  // namespace Managers
