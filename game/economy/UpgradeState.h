/*
 * The saved record of the jump-power upgrade: a single count that starts at 0 and is named for
 * JSON in Fields().
 */
#pragma once
#include <cstdint>
#include <tuple>

#include "game/core/JsonFields.h"
#include "game/core/SaveServices/IState.h"

namespace UpgradeSystem {

struct UpgradeState : Tallowmere::SaveServices::IState {
  std::int32_t JumpPowerLevel = 0;  // jump-power steps bought
  static constexpr auto Fields() {
    return std::tuple{Utilities::Json::Field("JumpPowerLevel", &UpgradeState::JumpPowerLevel)};
  }
};

}  // namespace UpgradeSystem
