#pragma once
// The bonus game's keys and prize counters. So far only the saved record and the key count;
// the chests, prizes and key changes arrive with the bonus game.
#include <algorithm>
#include <cstdint>

#include "engine/core/Event.h"
#include "game/core/SaturatingMath.h"
#include "game/core/SaveServices/StateManager.h"
#include "game/economy/BonusGameState.h"

namespace Managers::BonusGame {

class BonusGameManager : public Tallowmere::SaveServices::StateManager<BonusGameState> {
 public:
  void CreateNewState() override { State = BonusGameState(0, 3); }
  std::int32_t GetKeysCount() const { return State.KeysCount; }
  bool NeedOpenBonusGame() const { return State.KeysCount >= State.MaxKeysCount; }

  engine::Event<std::int32_t> KeysCountChangedEvent;  // the new key count
  // Keys picked up in a level, up to the limit; saved at once.
  void AddKeys(std::int32_t count) {
    if (count <= 0) return;
    State.KeysCount =
        std::min(State.MaxKeysCount, Utilities::SaturatingAdd(State.KeysCount, count));
    Save();
    KeysCountChangedEvent.Raise(State.KeysCount);
  }
};

}  // namespace Managers::BonusGame
