#include "game/core/Layers.h"

#include "engine/physics/PhysicsWorld.h"

namespace Layers {

void Configure(engine::Engine& engine) {
  auto& world = engine::PhysicsWorld::Of(engine);
  world.IgnoreLayerCollision(kHorseSensor, kHorse);
  world.IgnoreLayerCollision(kHorseSensor, kHorseSensor);
  world.IgnoreLayerCollision(kHorse, kHorse);
  // Zones keep one another, or queries could not see them either.
  for (int layer = 0; layer < 32; ++layer)
    if (layer != kObstacleZone) world.IgnoreLayerCollision(kObstacleZone, layer);
  for (int layer = 0; layer < 32; ++layer)
    if (layer != kHorse && layer != kHorseSensor) world.IgnoreLayerCollision(kHorseDetector, layer);
}

}  // namespace Layers
