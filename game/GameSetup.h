#pragma once
#include <optional>
#include <string>

#include "game/economy/Skin.h"

namespace engine {
class Engine;
}

namespace Game {
// What the command line chose for this run.
struct RunChoices {
  std::optional<Managers::ShopManager::Skin> skin;  // worn in place of the equipped one
  // The scene the start routing goes on to in place of the first level (--scene NAME).
  std::string startScene;
};
// Registers the game's scenes (in build order) and object templates with the engine.
void RegisterContent(engine::Engine& engine, const RunChoices& choices = {});
// The objects that outlive every scene: the event hub, save provider, catalogue, settings and
// the saved managers. The start-up scene builds them.
void BuildServices(engine::Engine& engine);
// Whether --scene NAME is a scene a player reaches from the start: the run then starts at the
// bootstrap (its services, adverts, analytics) and routes on to NAME through the loading scene.
// The tool scenes (demos, the gallery, the advert test screen) start directly.
bool StartsThroughTheBootstrap(const std::string& scene);
}  // namespace Game
