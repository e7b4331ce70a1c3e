/*
 * Wraps the engine's template registry so that a copy, once built, also carries an ObstacleModel
 * with its extent along the track. The stored closure holds the builder and both distances by
 * value and not the wrapper, which may therefore be a local of RegisterObstacleTemplates.
 */
#include "game/obstacles/ObstacleTemplates.h"

#include "engine/core/Engine.h"
#include "game/maingame/MainMapSystem/MainMapModel.h"
#include "game/obstacles/carts/CartTemplates.h"
#include "game/obstacles/spikes/SpikeTemplates.h"
#include "game/obstacles/windmill/WindmillTemplates.h"

namespace Obstacles {

ObstacleTemplates::ObstacleTemplates(engine::Engine& engine)
    : _templates(engine.templates()), _lit(engine::render::Material::Lit(engine::Color::White())) {}

void ObstacleTemplates::Register(const std::string& name, float behind, float ahead,
                                 std::function<void(engine::GameObject&)> build) {
  _templates.Register(name, [build = std::move(build), behind, ahead](engine::GameObject& root) {
    build(root);
    auto& piece = root.AddComponent<Game::MainGame::MainMapSystem::ObstacleModel>();
    piece.minDistance = {0, 0, behind};
    // Negated because ahead is towards -z: behind 5 and ahead 10 give z 5 to z -10.
    piece.maxDistance = {0, 0, -ahead};
  });
}

void RegisterObstacleTemplates(engine::Engine& engine) {
  ObstacleTemplates templates(engine);
  // One line a family.
  RegisterSpikeTemplates(templates);
  RegisterWindmillTemplates(templates);
  RegisterCartTemplates(templates);
}

}  // namespace Obstacles
