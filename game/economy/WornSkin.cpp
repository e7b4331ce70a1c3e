/*
 * Picks the horse's skin in order of precedence: this run's choice, then the equipped skin, then
 * Default, without changing the saved state.
 */
#include "game/economy/WornSkin.h"

#include "game/core/ManagersContainer.h"
#include "game/economy/SkinsManager.h"

namespace Managers::SkinSystem {

ShopManager::Skin WornSkin::Of(engine::Engine& engine) {
  if (const WornSkin* chosen = Chosen(engine)) return chosen->skin();
  if (auto* skins = ManagersContainer::Instance().skinsManager.Get())
    return skins->State.LastEquippedSkin;
  return ShopManager::Skin::Default;
}

}  // namespace Managers::SkinSystem
