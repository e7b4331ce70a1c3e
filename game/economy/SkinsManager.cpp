#include "game/economy/SkinsManager.h"

#include <algorithm>

#include "game/sound/SoundManager.h"

namespace Managers::SkinSystem {

void SkinsManager::EquipSkin(Skin skin) {
  State.LastEquippedSkin = skin;
  Save(false);
  EquipEvent.Raise();
}

void SkinsManager::UnlockSkin(Skin skin) {
  State.UnlockedSkins.push_back(skin);
  Save(false);
  SoundManager::Instance().PlayOneShot(SoundType::New_Skin);
  EquipSkin(skin);
}

bool SkinsManager::IsSkinUnlocked(Skin skin) const {
  return std::find(State.UnlockedSkins.begin(), State.UnlockedSkins.end(), skin) !=
         State.UnlockedSkins.end();
}

}  // namespace Managers::SkinSystem
