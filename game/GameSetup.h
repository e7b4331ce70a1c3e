#pragma once
namespace engine {
class Engine;
}

namespace Game {
// Registers the game's scenes (in build order) and object templates with the engine.
void RegisterContent(engine::Engine& engine);
// The objects that outlive every scene: the event hub, save provider, catalogue, settings and
// the saved managers. The start-up scene builds them.
void BuildServices(engine::Engine& engine);
}  // namespace Game
