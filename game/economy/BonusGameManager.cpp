/*
 * Keeps the key count and the two counters behind the bonus game's prizes, saving after each
 * change. Opening a chest raises the chest counter and spends a key; the prize choice then weighs
 * that counter against the catalogue record. Unlocking a skin clears the chest counter, while the
 * visit counter selects which locked skin is on offer.
 */
#include "game/economy/BonusGameManager.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/core/CustomMath.h"
#include "game/core/DataSystem/DataManager.h"
#include "game/core/ManagersContainer.h"
#include "game/core/SaturatingMath.h"
#include "game/economy/SkinsManager.h"
#include "game/sound/SoundManager.h"

namespace Managers::BonusGame {

void BonusGameManager::Awake() {
  StateManager::Awake();
  _skinsManager = ManagersContainer::Instance().skinsManager;
  // Replaces the empty default record, and also one given through SetBonusGameData before Awake.
  _bonusGameData = DataSystem::DataManager::Instance().bonusGameData;
}

void BonusGameManager::AddKeys(std::int32_t count) {
  SoundManager::Instance().PlayOneShot(SoundType::Key);
  State.AddKey(count);
  Save(false);
  KeysCountChangedEvent.Raise(State.KeysCount);
}

void BonusGameManager::RemoveKeys(std::int32_t count) {
  State.RemoveKey(count);
  Save(false);
  KeysCountChangedEvent.Raise(State.KeysCount);
}

void BonusGameManager::BonusGameChestOpen() {
  // Saturating, so a huge counter stays at its limit; wrapping to a negative number would end the
  // skin chance.
  State.ChestOpenCounterToUnlockSkin =
      Utilities::SaturatingAdd(State.ChestOpenCounterToUnlockSkin, 1);
  RemoveKeys(1);
  Save(false);
}

// Whole steps only: with a step of 3 chests and 10 percent per step, 7 chests give floor(7 / 3) =
// 2 steps, or 20 percent.
float BonusGameManager::GetSkinPercentChance() const {
  const auto& data = *_bonusGameData;
  // Guards the division below; a zero step size would otherwise yield infinity or NaN.
  if (data.increasePercentagePerOpen == 0) {
    engine::Log::Error(
        "[BonusGameManager] BonusGameData.increasePercentagePerOpen is 0; no skin comes by chance");
    return 0;
  }
  // In double, where every int32 quotient is exact and no conversion can overflow.
  const double steps = std::floor(static_cast<double>(State.ChestOpenCounterToUnlockSkin) /
                                  static_cast<double>(data.increasePercentagePerOpen));
  return static_cast<float>(steps * static_cast<double>(data.toUnlockSkinIncreasePercent));
}

BonusGamePrizeType BonusGameManager::GetNextPrizeType() {
  return GetNextPrizeType(engine().random());
}

BonusGamePrizeType BonusGameManager::GetNextPrizeType(engine::IRandomSource& random) {
  const HorseInfoData* offered = nullptr;
  // The comparison is strict: with a minimum of 3, the fourth chest is the first that can hold a
  // skin. The roll comes last, so no chance is rolled when there is no skin to give.
  if (State.ChestOpenCounterToUnlockSkin > _bonusGameData->minChestOpenToUnlockSkin &&
      TryGetLockedBonusSkinData(offered) &&
      CustomMath::RollByPercent(GetSkinPercentChance(), random))
    return BonusGamePrizeType::Skin;
  return BonusGamePrizeType::Currency;
}

std::int32_t BonusGameManager::GetRandomCurrencyCount() {
  return GetRandomCurrencyCount(engine().random());
}

std::int32_t BonusGameManager::GetRandomCurrencyCount(engine::IRandomSource& random) {
  const auto& prizes = _bonusGameData->prizeCurrencyValueData;
  if (prizes.empty()) {
    engine::Log::Error(
        "[BonusGameManager] BonusGameData.prizeCurrencyValueData lists no coin prize; the chest "
        "holds 0 coins");
    return 0;
  }
  const int index = random.Range(0, static_cast<int>(prizes.size()));
  return prizes[static_cast<size_t>(index)];
}

std::vector<Skin> BonusGameManager::GetAvailableSkins() const {
  std::vector<Skin> available;
  const auto* skins = _skinsManager.Get();
  if (!skins) {
    engine::Log::Error("[BonusGameManager] No skins manager: no bonus skin is on offer");
    return available;
  }
  if (_bonusGameData->bonusSkins.empty()) {
    engine::Log::Error(
        "[BonusGameManager] BonusGameData.bonusSkins lists no skin; chests hold coins");
    return available;
  }
  // Catalogue order is kept, because the visit counter picks by position in this list.
  for (Skin s : _bonusGameData->bonusSkins)
    if (!skins->IsSkinUnlocked(s) && SkinSystem::SkinsManager::IsSkinInCatalogue(s))
      available.push_back(s);
  return available;
}

bool BonusGameManager::TryGetLockedBonusSkinData(const HorseInfoData*& lockedSkin) const {
  lockedSkin = nullptr;
  std::vector<Skin> available = GetAvailableSkins();
  if (available.empty()) return false;
  // Brings the skin for this visit to the front. With 3 skins available and a counter of 4, the
  // one at index 1 is offered. Unlocking a skin shortens the list, so the same counter may then
  // point elsewhere.
  CustomMath::ShiftArrayLeft(available, State.GameStartCounter);
  lockedSkin = DataSystem::DataManager::Instance().GetHorseDataByType(available.front());
  return lockedSkin != nullptr;
}

bool BonusGameManager::TryUnlockNextSkin(const HorseInfoData*& skinData) {
  if (!TryGetLockedBonusSkinData(skinData)) return false;
  // Needs no null test: without a skins manager the available list is empty and the call above has
  // already returned false.
  auto* skins = _skinsManager.Get();
  if (!skins->UnlockSkin(skinData->skin)) {
    // A failed unlock clears the output to match the false result, and leaves the chest counter
    // alone so the chance built up is not lost.
    skinData = nullptr;
    return false;
  }
  State.ChestOpenCounterToUnlockSkin = 0;
  Save(false);
  return true;
}

void BonusGameManager::OnGameStarted() {
  State.GameStartCounter = Utilities::SaturatingAdd(State.GameStartCounter, 1);
  Save(false);
}

}  // namespace Managers::BonusGame
