#pragma once
// The bonus game's keys and the counters that decide a chest's prize. Keys are picked up in
// levels up to a limit; at the limit the next won level leads to the bonus game, where each chest
// takes a key and holds coins or, by a chance that grows with the chests opened since the last
// bonus skin, the next locked skin of the bonus list (a new one each visit). Every change is saved
// when it is made, then announced.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "game/core/DataSystem/Data/GameData.h"
#include "game/core/DataSystem/Data/HorseResources.h"
#include "game/core/SaveServices/StateManager.h"
#include "game/economy/BonusGamePrizeType.h"
#include "game/economy/BonusGameState.h"

namespace Managers::SkinSystem {
class SkinsManager;
}

namespace Managers::BonusGame {

using BonusGamePrizeType = ::Managers::BonusGameManager::BonusGamePrizeType;
using ShopManager::Skin;

class BonusGameManager : public Tallowmere::SaveServices::StateManager<BonusGameState> {
 public:
  using BonusGameData = DataSystem::Data::BonusGameData;
  using HorseInfoData = DataSystem::Data::HorseInfoData;

  engine::Event<std::int32_t> KeysCountChangedEvent;  // the new key count

  // Sets up the saved state, then takes the skins manager and the catalogue record.
  void Awake() override;
  void CreateNewState() override { State = BonusGameState(0, 3); }

  std::int32_t GetKeysCount() const { return State.KeysCount; }
  bool NeedOpenBonusGame() const { return State.KeysCount >= State.MaxKeysCount; }
  // The key sound in every case; keys up to the limit for a count above 0; saved and announced.
  void AddKeys(std::int32_t count);
  // A chest opened: counted toward the skin chance, one key spent, saved.
  void BonusGameChestOpen();
  // Skin when enough chests were opened since the last bonus skin, a skin is on offer and the
  // roll wins; Currency otherwise. Called after BonusGameChestOpen, so this chest counts.
  BonusGamePrizeType GetNextPrizeType();
  BonusGamePrizeType GetNextPrizeType(engine::IRandomSource& random);
  // The chance of a skin, in percent: one step of toUnlockSkinIncreasePercent for every
  // increasePercentagePerOpen chests opened since the last bonus skin.
  float GetSkinPercentChance() const;
  // One of the coin prizes, drawn uniformly; 0 (logged) when the catalogue lists none.
  std::int32_t GetRandomCurrencyCount();
  std::int32_t GetRandomCurrencyCount(engine::IRandomSource& random);
  // The bonus skins, in order, that the player does not own (and the catalogue can show).
  std::vector<Skin> GetAvailableSkins() const;
  // The skin on offer this visit: the available skin at GameStartCounter modulo their number.
  // False with null when every bonus skin is owned.
  bool TryGetLockedBonusSkinData(const HorseInfoData*& lockedSkin) const;
  // The skin on offer is owned and equipped and the chest counter restarts; false with null when
  // there is none (or it could not be given).
  bool TryUnlockNextSkin(const HorseInfoData*& skinData);
  // A visit finished: the next one offers the next locked skin.
  void OnGameStarted();

  const BonusGameData& GetBonusGameData() const { return *_bonusGameData; }
  // Tests and tools may give the catalogue record directly.
  void SetBonusGameData(std::shared_ptr<const BonusGameData> data) {
    _bonusGameData = std::move(data);
  }

 private:
  void RemoveKeys(std::int32_t count);

  engine::Handle<SkinSystem::SkinsManager> _skinsManager;
  std::shared_ptr<const BonusGameData> _bonusGameData = std::make_shared<BonusGameData>();
};

}  // namespace Managers::BonusGame
