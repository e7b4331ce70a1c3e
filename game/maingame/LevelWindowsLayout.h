#pragma once
// Builds the level's windows on one canvas whose room ends above the advert banner, and hands
// them to the windows controller. Control names are what the bot and scripted presses use.
#include "engine/core/Engine.h"

namespace Game::MainGame {

class MainGameController;
class MainGameInputController;
class MainGameWindowsController;

struct ControlNames {
  static constexpr const char* Home = "HomeButton";
  static constexpr const char* Claim = "ClaimButton";
  static constexpr const char* Miss = "MissButton";
  static constexpr const char* Continue = "ContinueButton";
  static constexpr const char* NoThanks = "NoThanksButton";
  static constexpr const char* Retry = "RetryButton";
  static constexpr const char* Upgrade = "UpgradeButton";
  static constexpr const char* Later = "LaterButton";
  static constexpr const char* SkinTake = "SkinTakeButton";
  static constexpr const char* SkinMiss = "SkinMissButton";
};

void BuildLevelWindows(engine::Engine& engine, MainGameWindowsController& windows,
                       MainGameController& controller, MainGameInputController& input);

}  // namespace Game::MainGame
