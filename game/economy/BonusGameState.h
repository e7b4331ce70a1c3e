#pragma once
#include <algorithm>
#include <cstdint>
#include <tuple>

#include "game/core/JsonFields.h"
#include "game/core/SaturatingMath.h"
#include "game/core/SaveServices/IState.h"

namespace Managers::BonusGame {

struct BonusGameState : Tallowmere::SaveServices::IState {
  // The key limit defaults to 3 even for a record read without it: a limit of 0 would send
  // every won level to the bonus game.
  explicit BonusGameState(std::int32_t keysCount = 0, std::int32_t maxKeysCount = 3)
      : KeysCount(keysCount), MaxKeysCount(maxKeysCount) {}
  std::int32_t ChestOpenCounterToUnlockSkin = 0;
  std::int32_t GameStartCounter = 0;
  std::int32_t KeysCount;  // 0..MaxKeysCount
  std::int32_t MaxKeysCount;

  // Up to the limit; a count of 0 or less changes nothing.
  void AddKey(std::int32_t count) {
    if (count > 0) KeysCount = std::min(MaxKeysCount, Utilities::SaturatingAdd(KeysCount, count));
  }
  // Down to 0; a count of 0 or less changes nothing.
  void RemoveKey(std::int32_t count) {
    if (count > 0) KeysCount = std::max(0, Utilities::SaturatingSub(KeysCount, count));
  }
  static constexpr auto Fields() {
    using Utilities::Json::Field;
    return std::tuple{
        Field("ChestOpenCounterToUnlockSkin", &BonusGameState::ChestOpenCounterToUnlockSkin),
        Field("GameStartCounter", &BonusGameState::GameStartCounter),
        Field("KeysCount", &BonusGameState::KeysCount),
        Field("MaxKeysCount", &BonusGameState::MaxKeysCount)};
  }
};

}  // namespace Managers::BonusGame
