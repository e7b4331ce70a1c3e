#pragma once
#include <tuple>

#include "game/core/JsonFields.h"
#include "game/core/SaveServices/IState.h"

namespace Managers::ScreenshotsSystem {

// No fields: the entry in the save file carries the type name only.
struct ScreenshotState : Tallowmere::SaveServices::IState {
  static constexpr auto Fields() { return std::tuple{}; }
};

}  // namespace Managers::ScreenshotsSystem
