/*
 * Loads the player's skin record, checks it against the horse catalogue, then changes it as skins
 * are unlocked and equipped, saving after each change. Awake has to run before the rest, since it
 * sets up State. UnlockSkin ends in EquipSkin, so a new skin is saved as owned first and as worn
 * second, and EquipEvent is raised once for it.
 */
#include "game/economy/SkinsManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/core/DataSystem/DataManager.h"
#include "game/sound/SoundManager.h"

namespace Managers::SkinSystem {

namespace {

// "Zebra (5), Pig (9)"
std::string SkinList(const std::vector<Skin>& skins) {
  std::string out;
  for (Skin s : skins) out += (out.empty() ? "" : ", ") + ShopManager::SkinName(s);
  return out;
}

}  // namespace

bool SkinsManager::IsSkinInCatalogue(Skin skin) {
  // A withdrawn skin still has its entry, so finding one is not enough; the null test comes first
  // because the flag is read through the pointer.
  const auto* info = DataSystem::DataManager::Instance().GetHorseDataByType(skin);
  return info && !info->isDisabled;
}

void SkinsManager::Awake() {
  StateManager::Awake();
  ValidateState();
}

void SkinsManager::ValidateState() {
  // A fresh record holds the configured start skin: nothing read, nothing to check.
  if (!StateWasLoaded()) return;
  auto* provider = _stateProvider.Get();
  // The equipped skin is checked before the owned ones: when it fails, the whole record is
  // replaced, so there is no list left to prune.
  if (!IsSkinInCatalogue(State.LastEquippedSkin)) {
    // Reported before CreateNewState, because the message names the old skin and the old record is
    // still to be kept.
    if (provider)
      provider->KeepBeforeReset(
          fmt::format("Invalid state [SkinsManager] ! Creating new state... (the equipped skin "
                      "{} is not in the horse catalogue or is withdrawn)",
                      ShopManager::SkinName(State.LastEquippedSkin)));
    CreateNewState();
    RegisterOwnState();
    Save(false);
    return;
  }
  std::vector<Skin> dropped;
  std::erase_if(State.UnlockedSkins, [&](Skin s) {
    if (IsSkinInCatalogue(s)) return false;
    // Noted before it is removed, as the message below needs the names of skins that State no
    // longer holds.
    dropped.push_back(s);
    return true;
  });
  if (dropped.empty()) return;
  if (provider)
    provider->KeepBeforeReset(fmt::format(
        "Invalid state [SkinsManager] ! The owned skins {} are not in the horse catalogue or are "
        "withdrawn; they are dropped and the others kept",
        SkinList(dropped)));
  Save(false);
}

// Neither ownership nor the catalogue is checked here, so the caller passes a skin that meets
// both. State is set before the event is raised: a listener that calls GetEquippedSkin gets the
// new skin.
void SkinsManager::EquipSkin(Skin skin) {
  State.LastEquippedSkin = skin;
  Save(false);
  EquipEvent.Raise();
}

bool SkinsManager::UnlockSkin(Skin skin) {
  if (IsSkinUnlocked(skin)) return false;
  if (!IsSkinInCatalogue(skin)) {
    engine::Log::Error(fmt::format(
        "[SkinsManager] The skin {} is not in the horse catalogue or is withdrawn; not unlocked",
        ShopManager::SkinName(skin)));
    return false;
  }
  State.UnlockedSkins.push_back(skin);
  Save(false);
  SoundManager::Instance().PlayOneShot(SoundType::New_Skin);
  EquipSkin(skin);
  return true;
}

bool SkinsManager::IsSkinUnlocked(Skin skin) const {
  return std::find(State.UnlockedSkins.begin(), State.UnlockedSkins.end(), skin) !=
         State.UnlockedSkins.end();
}

}  // namespace Managers::SkinSystem
