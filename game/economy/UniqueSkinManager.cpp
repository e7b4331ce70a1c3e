/*
 * Runs the prize track on three saved values: a queue of prize skins, a count of won levels and a
 * percentage. Each victory raises the count; when IsReadyToAddProgress agrees, a caller adds a
 * step, and at 100 takes the front prize with TryUnlockNextSkin or passes it up with SkipNextSkin.
 * AddProgress leaves the count as it is and SkipNextSkin leaves the progress, so outside
 * TryUnlockNextSkin the resets are the caller's.
 */
#include "game/economy/UniqueSkinManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/core/DataSystem/DataManager.h"
#include "game/core/EventsContainer.h"
#include "game/core/ManagersContainer.h"
#include "game/core/SaturatingMath.h"
#include "game/economy/SkinsManager.h"

namespace Managers::SkinSystem {

void UniqueSkinManager::Awake() {
  _skinsManager = ManagersContainer::Instance().skinsManager;
  // Taken before StateManager::Awake, because CreateNewState builds a fresh record from the prize
  // list in _data.
  _data = DataSystem::DataManager::Instance().uniqueSkinData;
  StateManager::Awake();
  ValidateState();
}

void UniqueSkinManager::Start() {
  // Until the first AddProgress of the run both values are equal, so the bar has no distance to
  // animate.
  _previousProgressValue = State.currentProgressInPercent;
  // Lives as long as the application; the subscription ends with it all the same.
  _victorySubscription = engine::ScopedSubscription(EventsContainer::Instance().GameVictoryEvent,
                                                    *this, [this] { AddLevelCounter(); });
}

// A fresh record is checked too, unlike in SkinsManager: its prizes come from the configured list,
// which can name a withdrawn skin.
void UniqueSkinManager::ValidateState() {
  std::vector<Skin> dropped;
  std::erase_if(State.prizeSkins, [&](Skin s) {
    if (SkinsManager::IsSkinInCatalogue(s)) return false;
    dropped.push_back(s);
    return true;
  });
  if (dropped.empty()) return;
  std::string names;
  for (Skin s : dropped) names += (names.empty() ? "" : ", ") + ShopManager::SkinName(s);
  const std::string why = fmt::format(
      "Invalid state [UniqueSkinManager] ! The prize skins {} are not in the horse catalogue or "
      "are withdrawn; they are dropped and the others kept",
      names);
  // A fresh record has no saved one behind it to keep, so the warning points to the configured
  // list instead.
  if (!StateWasLoaded())
    engine::Log::Warning(
        fmt::format("{} (from {}.prizeSkinData)", why, UniqueSkinData::kAssetName));
  else if (auto* provider = _stateProvider.Get())
    provider->KeepBeforeReset(why);
  Save(false);
}

bool UniqueSkinManager::IsReadyToAddProgress() const {
  Skin next;
  // The skin itself is not used, only whether there is one. With levelAmountToAddProgress at 3,
  // counts 0 to 2 are not enough and 3 is.
  return TryGetNextSkin(next) && State.levelCounterToAddProgress >= _data->levelAmountToAddProgress;
}

void UniqueSkinManager::AddProgress() {
  _previousProgressValue = State.currentProgressInPercent;
  // From 90 a step of 25 gives 100, not 115. The sum saturates because one that wrapped below zero
  // would pass under the cap.
  State.currentProgressInPercent =
      std::min(100, Utilities::SaturatingAdd(State.currentProgressInPercent,
                                             _data->addProgressToUnlockInPercent));
  Save(false);
}

void UniqueSkinManager::AddLevelCounter() {
  State.levelCounterToAddProgress = Utilities::SaturatingAdd(State.levelCounterToAddProgress, 1);
  Save(false);
}

void UniqueSkinManager::ResetCounter() {
  State.levelCounterToAddProgress = 0;
  Save(false);
}

void UniqueSkinManager::ResetProgress() {
  State.currentProgressInPercent = 0;
  Save(false);
}

void UniqueSkinManager::SkipNextSkin() {
  auto& prizes = State.prizeSkins;
  if (prizes.empty()) return;
  // Prizes A, B, C become B, C, A; a single prize stays where it is.
  std::rotate(prizes.begin(), prizes.begin() + 1, prizes.end());
  Save(false);
}

bool UniqueSkinManager::TryGetNextSkin(Skin& lockedSkin) const {
  // Set before the empty test, so the caller never reads a leftover value after false.
  lockedSkin = Skin::Default;
  if (State.prizeSkins.empty()) return false;
  lockedSkin = State.prizeSkins.front();
  return true;
}

bool UniqueSkinManager::TryUnlockNextSkin(Skin& skinData) {
  if (!TryGetNextSkin(skinData)) return false;
  auto* skins = _skinsManager.Get();
  if (!skins) {
    engine::Log::Error("[UniqueSkinManager] No skins manager: the prize skin cannot be given");
    return false;
  }
  // The track does not ask whether the player bought the prize meanwhile; then it is worn.
  if (skins->IsSkinUnlocked(skinData))
    skins->EquipSkin(skinData);
  else if (!skins->UnlockSkin(skinData))
    return false;
  // Reached only once the skin is given: the failures above leave the prize, the progress and the
  // counter as they were, for another try.
  State.prizeSkins.erase(State.prizeSkins.begin());
  ResetProgress();
  ResetCounter();
  Save(false);
  return true;
}

}  // namespace Managers::SkinSystem
