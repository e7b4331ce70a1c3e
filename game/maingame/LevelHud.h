#pragma once
// The loading scene's screen.
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/core/ProgressBar.h"

namespace Game::MainGame {

// The loading scene's screen: a title and the bar the loading window fills.
UI::Common::ProgressBar& BuildLoadingScreen(engine::Engine& engine);

}  // namespace Game::MainGame
