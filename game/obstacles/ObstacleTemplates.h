#pragma once
// The obstacle templates, placed by name in the level files: "Cactus", "FarmSpike", "Windmill",
// "HorseCart" and "Tractor".
namespace engine {
class Engine;
}

namespace Obstacles {

// Needs the horse templates' builder (the horse cart has a horse of its own).
void RegisterObstacleTemplates(engine::Engine& engine);

}  // namespace Obstacles
