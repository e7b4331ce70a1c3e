#pragma once
// The skins the player owns and the one equipped. A saved record is checked against the horse
// catalogue on creation: a skin the catalogue lacks or has withdrawn cannot be shown, so an
// equipped one gives a fresh record and an owned one is dropped from the list.
#include <vector>

#include "engine/core/Event.h"
#include "game/core/SaveServices/StateManager.h"
#include "game/economy/SkinsState.h"

namespace Managers::SkinSystem {

class SkinsManager : public Tallowmere::SaveServices::StateManager<SkinsState> {
 public:
  Skin startSkin = Skin::Default;  // the skin of a fresh or replacement state
  engine::Event<> EquipEvent;      // after every equip

  // The saved state is set up, then checked against the catalogue.
  void Awake() override;
  void CreateNewState() override { State = SkinsState(startSkin); }

  const std::vector<Skin>& GetUnlockedSkins() const { return State.UnlockedSkins; }
  Skin GetEquippedSkin() const { return State.LastEquippedSkin; }
  void EquipSkin(Skin skin);
  // Owned, saved, the new-skin sound, then equipped; true when it was. A skin owned already is
  // left as it is (nothing saved, sounded or raised), and one the catalogue lacks or has
  // withdrawn is refused with an error: equipped, it would cost the player every skin at the
  // next start.
  bool UnlockSkin(Skin skin);
  bool IsSkinUnlocked(Skin skin) const;

  // Whether the horse catalogue has an entry for `skin` that is not withdrawn.
  static bool IsSkinInCatalogue(Skin skin);

 private:
  void ValidateState();
};

}  // namespace Managers::SkinSystem
