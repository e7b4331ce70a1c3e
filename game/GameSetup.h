#pragma once
#include <optional>

#include "game/economy/Skin.h"

namespace engine {
class Engine;
}

namespace Game {
// What the command line chose for this run.
struct RunChoices {
  std::optional<Managers::ShopManager::Skin> skin;  // worn in place of the equipped one
};
// Registers the game's scenes (in build order) and object templates with the engine.
void RegisterContent(engine::Engine& engine, const RunChoices& choices = {});
// The objects that outlive every scene: the event hub, save provider, catalogue, settings and
// the saved managers. The start-up scene builds them.
void BuildServices(engine::Engine& engine);
}  // namespace Game
