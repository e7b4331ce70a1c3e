/*
 * Builds the cactus and the farm spike trap from simple shapes and registers a builder for each.
 * The meshes are made once in SpikesLook, and both builders hold it through a shared pointer, so
 * copies differ only in their objects and components. Each builder adds the model, a contact
 * reporter, solid shapes, the bounce controller and a particle burst with its trigger, then wires
 * the controller's handles, which must be set before its Awake reads them.
 */
#include "game/obstacles/spikes/SpikeTemplates.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/obstacles/ObstacleColliders.h"
#include "game/obstacles/ObstacleTemplates.h"
#include "game/obstacles/TemplateKit.h"
#include "game/obstacles/spikes/Spikes.h"

namespace Obstacles {
namespace {

using namespace TemplateKit;
using engine::Color;
using engine::GameObject;
using engine::render::MeshPart;
using engine::render::MeshPtr;
namespace Meshes = engine::render::Meshes;

// Meshes shared by every copy, made once when the templates are registered.
struct SpikesLook {
  engine::render::MaterialPtr lit;
  MeshPtr cactus, spikeTrap;

  // Lists coloured parts for each obstacle and turns each list into one mesh. Sizes here and the
  // collision shapes in the builders are separate numbers, so a change to one needs the other
  // checked.
  explicit SpikesLook(engine::render::MaterialPtr material) : lit(std::move(material)) {
    const Color green = Hex(0x3E9B4F), greenDark = Hex(0x2E7A3C), spine = Hex(0xF2EBD3),
                flower = Hex(0xFF6FA8);
    std::vector<MeshPart> c = {
        {Meshes::Capsule(0.32f, 2.6f, 8, 2), At({0, 1.3f, 0}), green},
        // The arms: out, then up.
        {Meshes::Capsule(0.17f, 0.7f, 8, 2), At({0.42f, 1.15f, 0}, {0, 0, 90}), green},
        {Meshes::Capsule(0.19f, 1.0f, 8, 2), At({0.72f, 1.55f, 0}), green},
        {Meshes::Capsule(0.17f, 0.6f, 8, 2), At({-0.38f, 1.45f, 0}, {0, 0, 90}), green},
        {Meshes::Capsule(0.18f, 0.8f, 8, 2), At({-0.62f, 1.75f, 0}), green},
        {Meshes::Sphere(0.12f, 6, 4), At({0, 2.62f, 0}), flower},
    };
    // Ribs and spines that catch the light.
    for (int i = 0; i < 6; ++i) {
      const float a = static_cast<float>(i) * 60.0f;
      // The angle runs from +z towards +x: i = 1 gives 60 degrees and a direction of about (0.87,
      // 0, 0.5). The spines take the same angle in their rotation.
      const glm::vec3 dir(std::sin(glm::radians(a)), 0, std::cos(glm::radians(a)));
      // The rib's centre lies 0.3 from the axis, just inside the trunk's 0.32 radius, so only its
      // outer part shows.
      c.push_back(
          {Meshes::Box({0.06f, 2.3f, 0.06f}), At(dir * 0.3f + glm::vec3(0, 1.25f, 0)), greenDark});
      // Four spines a rib, at heights 0.45, 1.0, 1.55 and 2.1, 24 in all.
      for (int k = 0; k < 4; ++k)
        c.push_back(
            {Meshes::Cone(0.025f, 0.14f, 3),
             At(dir * 0.33f + glm::vec3(0, 0.45f + 0.55f * static_cast<float>(k), 0), {90, a, 0}),
             spine});
    }
    cactus = Flat(c);

    const Color plank = Hex(0x8B5A2B), plankDark = Hex(0x6B4220), steel = Hex(0xC9CED6);
    std::vector<MeshPart> s = {
        {Meshes::Box({2.6f, 0.14f, 1.3f}), At({0, 0.07f, 0}), plank},
        {Meshes::Box({2.7f, 0.08f, 0.16f}), At({0, 0.16f, -0.55f}), plankDark},
        {Meshes::Box({2.7f, 0.08f, 0.16f}), At({0, 0.16f, 0.55f}), plankDark},
    };
    // 21 spikes, centred on the plank: x runs from -1.11 to -1.11 + 6 * 0.37 = 1.11, z over -0.4,
    // 0 and 0.4. A centre at 0.31 puts the base of a 0.34 cone at 0.14, the plank's top, and its
    // tip at 0.48.
    for (int ix = 0; ix < 7; ++ix)
      for (int iz = 0; iz < 3; ++iz)
        s.push_back({Meshes::Cone(0.08f, 0.34f, 4),
                     At({-1.11f + 0.37f * static_cast<float>(ix), 0.31f,
                         -0.4f + 0.4f * static_cast<float>(iz)}),
                     steel});
    spikeTrap = Flat(s);
  }
};

void BuildCactus(GameObject& root, const SpikesLook& look) {
  auto& model = Visual(root, look.cactus, look.lit);
  auto& collider = root.AddComponent<ObstacleCollisionCollider>();
  auto& trunk = Solid<engine::CapsuleCollider>(root);
  trunk.SetRadius(0.34f);
  trunk.SetHeight(2.6f);
  // Half the height, so the capsule's foot stands on the ground.
  trunk.SetCenter({0, 1.3f, 0});
  // One box stands for both arms, x from -0.9 to 1.0 and y from 1.2 to 1.9.
  Box(root, {1.9f, 0.7f, 0.42f}, {0.05f, 1.55f, 0});  // the arms
  auto& cactus = root.AddComponent<CactusController>();
  cactus.cactusCollider = &collider;
  // Left unset, the controller would scale the root and the collision shapes built on it.
  cactus.squashTarget = &model;
  auto& spines = Burst(root, {0, 1.2f, 0}, Hex(0x7CC956), Hex(0xF2EBD3));
  BurstTrigger(root, {1.2f, 2.6f, 1.0f}, {0, 1.3f, 0}, spines, SoundType::BackMusic);
}

void BuildFarmSpike(GameObject& root, const SpikesLook& look) {
  auto& model = Visual(root, look.spikeTrap, look.lit);
  auto& collider = root.AddComponent<ObstacleCollisionCollider>();
  // Solid up to 0.42, so the spike tips at 0.48 stand slightly proud of it.
  Box(root, {2.6f, 0.42f, 1.3f}, {0, 0.21f, 0});
  auto& spike = root.AddComponent<FarmSpikeController>();
  spike.spikeCollider = &collider;
  spike.squashTarget = &model;
  auto& dust = Burst(root, {0, 0.3f, 0}, Hex(0xC99A5B), Hex(0xE8D3A8));
  // Reaches up to 0.8, well above the solid box, so a piece falling from above enters it before it
  // hits the trap.
  BurstTrigger(root, {2.6f, 0.8f, 1.3f}, {0, 0.4f, 0}, dust, SoundType::Dirt);
}

}  // namespace

void RegisterSpikeTemplates(ObstacleTemplates& templates) {
  // The lambdas share ownership, which keeps the meshes alive after this function returns.
  auto look = std::make_shared<const SpikesLook>(templates.lit());
  templates.Register("Cactus", 5, 5, [look](GameObject& root) { BuildCactus(root, *look); });
  templates.Register("FarmSpike", 5, 5, [look](GameObject& root) { BuildFarmSpike(root, *look); });
}

}  // namespace Obstacles
