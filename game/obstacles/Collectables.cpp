/*
 * Pays out a pickup, coins or one key, and then switches its object off.
 */
#include "game/obstacles/Collectables.h"

#include "game/core/ManagersContainer.h"
#include "game/economy/BonusGameManager.h"
#include "game/economy/CurrencyManager.h"

namespace Obstacles {

using Managers::ManagersContainer;

void GoldCollectable::Collect() {
  // The active state doubles as the "already taken" mark, so a second call pays nothing.
  if (!gameObject().activeInHierarchy()) return;
  if (auto* currency = ManagersContainer::Instance().currencyManager.Get())
    currency->AddCurrencyInGame(currencyCount);
  gameObject().SetActive(false);
}

void KeyCollectable::Collect() {
  if (!gameObject().activeInHierarchy()) return;
  if (auto* bonus = ManagersContainer::Instance().bonusGameManager.Get()) bonus->AddKeys(1);
  // Runs even without a manager, so the key disappears either way.
  gameObject().SetActive(false);
}

}  // namespace Obstacles
