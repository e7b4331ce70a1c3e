#pragma once
// What the families' template builders are made of: colours, placed mesh parts, children,
// obstacle colliders, the spawn check's zone and a particle burst with its trigger.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/obstacles/ObstacleColliders.h"
#include "game/sound/SoundType.h"

namespace engine {
class BoxCollider;
namespace render {
class ParticleSystem;
}
}  // namespace engine

namespace Obstacles::TemplateKit {

// An opaque colour from 0xRRGGBB.
engine::Color Hex(unsigned rgb);
// A mesh part's placement: translate, rotate (Euler degrees), scale.
glm::mat4 At(glm::vec3 p, glm::vec3 euler = glm::vec3(0), glm::vec3 s = glm::vec3(1));
// The parts as one flat-shaded mesh.
engine::render::MeshPtr Flat(const std::vector<engine::render::MeshPart>& parts);

engine::GameObject& Child(engine::GameObject& parent, const std::string& name,
                          glm::vec3 at = glm::vec3(0), glm::vec3 euler = glm::vec3(0));
// A child "Model" drawing `mesh`.
engine::GameObject& Visual(engine::GameObject& parent, const engine::render::MeshPtr& mesh,
                           const engine::render::MaterialPtr& material, glm::vec3 at = glm::vec3(0),
                           glm::vec3 euler = glm::vec3(0));

// A collider of the obstacle: its object is tagged "Obstacle", which the horse's sensors and
// the trigger reporters go by.
template <class C>
C& Solid(engine::GameObject& on) {
  on.SetTag(kObstacleTag);
  return on.AddComponent<C>();
}
engine::BoxCollider& Box(engine::GameObject& on, glm::vec3 size, glm::vec3 center);

// A volume only the spawn check sees, naming the safe spot through `controller` (an
// IForbiddenPosition).
void Zone(engine::GameObject& parent, glm::vec3 size, glm::vec3 center,
          engine::Component& controller);

// A one-shot burst of small particles, fired by a ParticleTrigger.
engine::render::ParticleSystem& Burst(engine::GameObject& parent, glm::vec3 at, engine::Color a,
                                      engine::Color b);
// A trigger volume firing `particle` (and `sound`; BackMusic for none) on entry.
ParticleTrigger& BurstTrigger(engine::GameObject& parent, glm::vec3 size, glm::vec3 center,
                              engine::render::ParticleSystem& particle, SoundType sound);

}  // namespace Obstacles::TemplateKit
