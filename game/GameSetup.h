#pragma once
namespace engine {
class Engine;
}

namespace Game {
// Registers the game's scenes (in build order) and object templates with the engine.
void RegisterContent(engine::Engine& engine);
}  // namespace Game
