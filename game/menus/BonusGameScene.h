#pragma once
// The scene "BonusGame": the bonus game's window over its own backdrop, on a canvas whose room
// ends above the advert banner. Control names are what the bot and scripted presses use.
#include "engine/core/Engine.h"

namespace Game::Menus {

struct BonusGameControlNames {
  static constexpr const char* kChestPrefix = "Chest";  // "Chest1" ... "Chest9", row by row
  static constexpr const char* Exit = "BonusExitButton";
  static constexpr const char* MoreKeys = "MoreKeysButton";
  static constexpr const char* NoMoreKeys = "NoMoreKeysButton";
  static constexpr const char* Continue = "BonusContinueButton";
};

void BuildBonusGameScene(engine::Engine& engine);

}  // namespace Game::Menus
