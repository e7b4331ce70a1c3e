/*
 * Holds the two saved switches, both on until a save says otherwise; the quoted names are the JSON
 * keys, so renaming one loses its stored value.
 */
#pragma once
#include <tuple>

#include "game/core/JsonFields.h"
#include "game/core/SaveServices/IState.h"

namespace Tallowmere::Managers::GameSettingsSystem {

struct GameSettingsState : SaveServices::IState {
  bool Vibration = true;
  bool Sound = true;
  static constexpr auto Fields() {
    using Utilities::Json::Field;
    return std::tuple{Field("Vibration", &GameSettingsState::Vibration),
                      Field("Sound", &GameSettingsState::Sound)};
  }
};

}  // namespace Tallowmere::Managers::GameSettingsSystem
