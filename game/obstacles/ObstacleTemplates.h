#pragma once
// The obstacle templates, placed by name in the level files. Each family (one folder below
// game/obstacles/) registers its own through ObstacleTemplates; RegisterObstacleTemplates runs
// every family's registration.
#include <functional>
#include <string>

#include "engine/render/Material.h"

namespace engine {
class Engine;
class GameObject;
class Templates;
}  // namespace engine

namespace Obstacles {

class ObstacleTemplates {
 public:
  explicit ObstacleTemplates(engine::Engine& engine);

  // The material every obstacle's meshes share.
  const engine::render::MaterialPtr& lit() const { return _lit; }

  // Registers the template `name`: `build` makes the obstacle on the copy's root. In a
  // generated track the piece takes `behind` metres before its origin (entered at +z) and
  // `ahead` metres after it (the track runs towards -z).
  void Register(const std::string& name, float behind, float ahead,
                std::function<void(engine::GameObject&)> build);

 private:
  engine::Templates& _templates;
  engine::render::MaterialPtr _lit;
};

// Every family's templates. Needs the horse templates' builder (the horse cart has a horse of
// its own).
void RegisterObstacleTemplates(engine::Engine& engine);

}  // namespace Obstacles
