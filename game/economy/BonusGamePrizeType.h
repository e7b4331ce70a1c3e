#pragma once
// What a chest of the bonus game holds.
#include <cstdint>

namespace Managers::BonusGameManager {

enum class BonusGamePrizeType : std::int32_t {
  Skin = 0,
  Currency = 1,
};

}  // namespace Managers::BonusGameManager
