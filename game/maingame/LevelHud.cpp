/*
 * Builds the loading screen in code on one canvas, a sky gradient, then the title, then the bar,
 * and returns the bar's progress component so the caller can drive it.
 */
#include "game/maingame/LevelHud.h"

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Sprite.h"
#include "game/core/Theme.h"
#include "game/localization/TLocalizationManager.h"

namespace Game::MainGame {

using namespace engine::ui;

UI::Common::ProgressBar& BuildLoadingScreen(engine::Engine& e) {
  Canvas& canvas = CreateCanvas(e, "LoadingCanvas", 0, Theme::Style());
  auto& sky = CreateStretched(canvas.transform(), "Sky").AddComponent<Image>();
  sky.color = {0.38f, 0.70f, 0.96f, 1};
  sky.gradient = true;
  sky.gradientBottom = {0.99f, 0.88f, 0.66f, 1};
  std::string title = TTools::TLocalizationManager::Instance().GetLocalText("loading_text");
  // An empty text would leave the title blank, so English stands in.
  if (title.empty()) title = "Loading...";
  Text& label = CreateText(canvas.transform(), "Title", title, {0.5f, 0.45f}, {0, 0}, {900, 140},
                           96, engine::Color::White());
  label.bold = true;
  label.shadow = true;
  Image& fill = CreateBar(canvas.transform(), "LoadingBar", {0.5f, 0.55f}, {0, 0}, {760, 70});
  // CreateBar gives back the fill image, so the progress component goes on the fill's parent and
  // is pointed back at the fill.
  auto& bar = fill.transform().parent()->gameObject().AddComponent<UI::Common::ProgressBar>();
  bar.progressLine = &fill;
  return bar;
}

}  // namespace Game::MainGame
