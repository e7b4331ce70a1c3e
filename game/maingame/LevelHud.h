#pragma once
// The level's plain HUD on the interface: the level number, the bar of progress along the track,
// the coins, and a short word when the level ends. It shows what the windows controller holds.
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/core/ProgressBar.h"

namespace Game::MainGame {

class MainGameWindowsController;

class LevelHud : public engine::Component {
 public:
  engine::Handle<MainGameWindowsController> windows;
  engine::Handle<engine::ui::Text> levelLabel;
  engine::Handle<UI::Common::ProgressBar> progressBar;
  engine::Handle<engine::ui::Text> coinLabel;
  engine::Handle<engine::ui::Text> resultLabel;

  void LateUpdate() override;
};

// Builds the HUD on its own canvas and returns it.
LevelHud& BuildLevelHud(engine::Engine& engine, MainGameWindowsController& windows);

}  // namespace Game::MainGame
