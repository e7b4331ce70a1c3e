#pragma once
// The skin the horse wears: the equipped one, unless this run was started to wear another
// (`--skin NAME`), which the save never hears of: a picture of any skin in a level is one
// command and costs the player nothing.
#include "engine/core/Engine.h"
#include "game/economy/Skin.h"

namespace Managers::SkinSystem {

class WornSkin final : public engine::Subsystem {
 public:
  explicit WornSkin(ShopManager::Skin skin) : skin_(skin) {}
  ShopManager::Skin skin() const { return skin_; }

  // The skin to put on the horse: this run's if one was chosen, else the equipped one (Default
  // when no skins manager is loaded).
  static ShopManager::Skin Of(engine::Engine& engine);
  // This run's chosen skin, or null.
  static const WornSkin* Chosen(engine::Engine& engine) { return engine.GetSubsystem<WornSkin>(); }

 private:
  ShopManager::Skin skin_;
};

}  // namespace Managers::SkinSystem
