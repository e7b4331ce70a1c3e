/*
 * Supplies the building steps for obstacle templates. Hex, At and Flat prepare colours, placements
 * and meshes; the other helpers add children or components to a given object, and most return what
 * they made so that the caller can finish its setup. Children are placed in their parent's local
 * space, so they ride along when it moves.
 */
#include "game/obstacles/TemplateKit.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Layers.h"
#include "game/obstacles/ForbiddenZone.h"

namespace Obstacles::TemplateKit {

using engine::Color;
using engine::GameObject;
namespace render = engine::render;

Color Hex(unsigned rgb) {
  // Hex(0xA56A35) splits into 165, 106 and 53, giving about 0.65, 0.42 and 0.21; bits above the
  // lowest 24 are masked off.
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
          1};
}

glm::mat4 At(glm::vec3 p, glm::vec3 euler, glm::vec3 s) {
  // A vertex is scaled first, then rotated, then moved, so `p` itself is neither turned nor
  // stretched.
  glm::mat4 m = glm::translate(glm::mat4(1), p);
  m *= glm::mat4_cast(engine::EulerDegrees(euler));
  return glm::scale(m, s);
}

render::MeshPtr Flat(const std::vector<render::MeshPart>& parts) {
  auto mesh = render::Meshes::Combine(parts);
  mesh->Flatten();
  return mesh;
}

GameObject& Child(GameObject& parent, const std::string& name, glm::vec3 at, glm::vec3 euler) {
  GameObject& o = parent.engine().CreateObject(name, &parent.transform());
  o.transform().SetLocalPosition(at);
  o.transform().SetLocalEulerAngles(euler);
  return o;
}

GameObject& Visual(GameObject& parent, const render::MeshPtr& mesh,
                   const render::MaterialPtr& material, glm::vec3 at, glm::vec3 euler) {
  GameObject& o = Child(parent, "Model", at, euler);
  o.AddComponent<render::MeshRenderer>(mesh, material);
  return o;
}

engine::BoxCollider& Box(GameObject& on, glm::vec3 size, glm::vec3 center) {
  auto& box = Solid<engine::BoxCollider>(on);
  box.SetSize(size);
  box.SetCenter(center);
  return box;
}

void Zone(GameObject& parent, glm::vec3 size, glm::vec3 center, engine::Component& controller) {
  GameObject& zone = Child(parent, "ForbiddenZone");
  // Box is not used for this volume because it would tag it "Obstacle", and the trigger reporters
  // would then take it for one.
  zone.SetLayer(Layers::kObstacleZone);
  auto& box = zone.AddComponent<engine::BoxCollider>();
  box.SetSize(size);
  box.SetCenter(center);
  box.SetIsTrigger(true);
  zone.AddComponent<ForbiddenZone>().controller = &controller;
}

render::ParticleSystem& Burst(GameObject& parent, glm::vec3 at, Color a, Color b) {
  render::ParticleSettings p;
  p.looping = false;
  p.playOnAwake = false;
  p.duration = 0.5f;
  p.rateOverTime = 0;
  // With no steady rate, the 16 particles at time 0 are the whole burst. They live at most 0.8 s,
  // so BurstTrigger's 0.5 s countdown keeps at most two bursts alive, 32 particles of the 64
  // allowed.
  p.bursts = {{0.0f, 16}};
  p.startLifetime = {0.4f, 0.8f};
  p.startSpeed = {1.5f, 3.5f};
  p.startSize = {0.06f, 0.14f};
  p.startColor = a;
  p.startColorAlt = b;
  p.gravityModifier = 0.6f;
  p.coneAngle = 60;
  p.shapeRadius = 0.3f;
  p.maxParticles = 64;
  p.sizeOverLifetimeEnd = 0.3f;
  GameObject& o = Child(parent, "Burst", at);
  return o.AddComponent<render::ParticleSystem>(p);
}

ParticleTrigger& BurstTrigger(GameObject& parent, glm::vec3 size, glm::vec3 center,
                              render::ParticleSystem& particle, SoundType sound) {
  GameObject& o = Child(parent, "BurstTrigger");
  auto& box = o.AddComponent<engine::BoxCollider>();
  box.SetSize(size);
  box.SetCenter(center);
  box.SetIsTrigger(true);
  // The vibration handle stays empty, so entry gives no haptics unless the caller sets one on the
  // returned trigger.
  auto& trigger = o.AddComponent<ParticleTrigger>();
  trigger.particle = &particle;
  trigger.particleSound = sound;
  trigger.countdownSec = 0.5f;
  return trigger;
}

}  // namespace Obstacles::TemplateKit
