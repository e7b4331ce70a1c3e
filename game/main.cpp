#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Engine.h"
#include "game/GameConfig.h"
#include "game/GameSetup.h"
#include "game/RunReport.h"
#include "game/economy/Skin.h"
#include "game/horse/SkinNames.h"
#include "game/maingame/AutoPlayer.h"
#include "game/startup/Constants.h"

int main(int argc, char** argv) {
  // --skin takes the skins' code names, as the catalogue and the save's numbers know them.
  std::vector<std::string> skins;
  for (const auto& n : Utilities::Json::EnumNames<Managers::ShopManager::Skin>::kNames)
    skins.emplace_back(n.name);
  std::string error;
  auto options = engine::ParseOptions(argc, argv, error, skins);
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
  Game::RunChoices choices;
  if (!options->skin.empty()) choices.skin = Horse::SkinFromCodeName(options->skin);
  // A level or menu scene is reached as a player reaches it: from the bootstrap.
  if (Game::StartsThroughTheBootstrap(options->scene)) {
    const bool routed = options->scene == Constants::SceneKeys::MainSceneName ||
                        options->scene == Constants::SceneKeys::BonusGameScene ||
                        options->scene == Constants::SceneKeys::ShopScene;
    choices.startScene = routed ? options->scene : "";
    options->scene.clear();
  }
  auto setup = [autoplay, levels, scripted, choices](engine::Engine& engine) {
    Game::RegisterContent(engine, choices);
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
