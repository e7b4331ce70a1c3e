#include <cstdio>

#include "engine/app/App.h"
#include "engine/core/Engine.h"
#include "game/GameConfig.h"
#include "game/GameSetup.h"
#include "game/RunReport.h"
#include "game/maingame/AutoPlayer.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = engine::ParseOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "horsegame: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(engine::UsageText("horsegame").c_str(), stdout);
    return 0;
  }
  // With no display (and nothing else asked for), the bot plays a level headless.
  if (!options->headless && options->screenshotPath.empty() && engine::NoDisplay())
    options->autoplay = true;
  const bool autoplay = options->autoplay;
  const int levels = options->levels;
  const bool scripted = !options->tapsAt.empty();
  auto setup = [autoplay, levels, scripted](engine::Engine& engine) {
    Game::RegisterContent(engine);
    if (!autoplay) return;
    auto& bot = engine.CreateObject("AutoPlayer").AddComponent<Game::MainGame::AutoPlayer>();
    bot.levelsToPlay = levels;
    bot.usePolicy = !scripted;
  };
  engine::AppConfig app = Game::AppConfig();
  app.setup = setup;
  app.report = Game::AddToRunReport;
  return engine::RunApp(*options, app);
}
