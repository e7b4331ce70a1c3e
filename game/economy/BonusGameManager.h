#pragma once
// The bonus game's keys and prize counters. So far only the saved record and the key count;
// the chests, prizes and key changes arrive with the bonus game.
#include <cstdint>

#include "game/core/SaveServices/StateManager.h"
#include "game/economy/BonusGameState.h"

namespace Managers::BonusGame {

class BonusGameManager : public Tallowmere::SaveServices::StateManager<BonusGameState> {
 public:
  void CreateNewState() override { State = BonusGameState(0, 3); }
  std::int32_t GetKeysCount() const { return State.KeysCount; }
  bool NeedOpenBonusGame() const { return State.KeysCount >= State.MaxKeysCount; }
};

}  // namespace Managers::BonusGame
