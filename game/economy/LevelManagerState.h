/*
 * Carries the saved level index, 0 for a new game; Fields() ties it to its JSON key, whose text
 * must match existing saves.
 */
#pragma once
#include <cstdint>
#include <tuple>

#include "game/core/JsonFields.h"
#include "game/core/SaveServices/IState.h"

namespace Managers::LevelsSystem {

struct LevelManagerState : Tallowmere::SaveServices::IState {
  std::int32_t CurrentLevel = 0;  // zero-based; the player sees CurrentLevel + 1
  static constexpr auto Fields() {
    return std::tuple{Utilities::Json::Field("CurrentLevel", &LevelManagerState::CurrentLevel)};
  }
};

}  // namespace Managers::LevelsSystem
