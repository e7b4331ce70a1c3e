#pragma once
// The skins the player owns and the one equipped. (Checking the saved skins against the horse
// catalogue arrives with the horse templates.)
#include <vector>

#include "engine/core/Event.h"
#include "game/core/SaveServices/StateManager.h"
#include "game/economy/SkinsState.h"

namespace Managers::SkinSystem {

class SkinsManager : public Tallowmere::SaveServices::StateManager<SkinsState> {
 public:
  Skin startSkin = Skin::Default;  // the skin of a fresh state
  engine::Event<> EquipEvent;      // after every equip

  const std::vector<Skin>& GetUnlockedSkins() const { return State.UnlockedSkins; }
  Skin GetEquippedSkin() const { return State.LastEquippedSkin; }
  void EquipSkin(Skin skin);
  // Owned (no duplicate check), saved, the new-skin sound, then equipped.
  void UnlockSkin(Skin skin);
  bool IsSkinUnlocked(Skin skin) const;

  void CreateNewState() override { State = SkinsState(startSkin); }
};

}  // namespace Managers::SkinSystem
