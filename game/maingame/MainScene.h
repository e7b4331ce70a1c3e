#pragma once
namespace engine {
class Engine;
}

namespace Game::MainGame {
// The level scene "Main": the level's controllers, the map and horse parents, the camera rig,
// the sun and the landing labels.
void BuildMainScene(engine::Engine& engine);
}  // namespace Game::MainGame
