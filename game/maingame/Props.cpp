/*
 * Registers the builders for the track's pick-ups, scenery and finish arch under the names that
 * level files use. RegisterProps makes one Look, which holds the meshes and materials, and each
 * builder keeps a shared pointer to it. When a template is built, its builder hangs one or more
 * Visual children under the given root; Pickup adds a trigger and Solid a box collider where the
 * horse has to touch the object. Since the meshes and materials are shared, changing one at run
 * time changes every object that draws it.
 */
#include "game/maingame/Props.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/obstacles/Collectables.h"

namespace Game::MainGame {
namespace {

using engine::Color;
using engine::GameObject;
namespace render = engine::render;
namespace Meshes = engine::render::Meshes;

// Splits 0xRRGGBB into channels from 0 to 1 with full alpha: 0xFFC83D is 255, 200, 61, so about
// 1.0, 0.78, 0.24. Bits above the lowest 24 are ignored.
Color Hex(unsigned rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
          1};
}

// Scales about the part's own origin first and moves it afterwards, so p is not affected by s.
glm::mat4 At(glm::vec3 p, glm::vec3 s = glm::vec3(1)) {
  return glm::scale(glm::translate(glm::mat4(1), p), s);
}

// Shared meshes and materials, made once per engine run when first needed.
struct Look {
  render::MeshPtr coin, key, tree, pine, rock, post, rail, cactus, bush, hay, archPost, archTop;
  render::MaterialPtr gold, white, stone, wood, banner;

  Look() {
    // Turned 90 degrees about x, so the flat faces look along the track, towards the camera.
    coin = Meshes::Combine(
        {{Meshes::Cylinder(0.35f, 0.1f, 14),
          glm::rotate(glm::mat4(1), glm::radians(90.0f), {1, 0, 0}), Hex(0xFFC83D)}});
    // A shaft, a ring near the top at y 0.33 and a tooth to one side near the bottom at y -0.18.
    key = Meshes::Combine(
        {{Meshes::Box({0.12f, 0.5f, 0.08f}), At({0, 0, 0}), Hex(0x48D1FF)},
         {Meshes::Cylinder(0.18f, 0.08f, 10),
          glm::rotate(At({0, 0.33f, 0}), glm::radians(90.0f), {1, 0, 0}), Hex(0x48D1FF)},
         {Meshes::Box({0.22f, 0.08f, 0.08f}), At({0.08f, -0.18f, 0}), Hex(0x48D1FF)}});
    const Color trunk = Hex(0x8B5A2B), leaves = Hex(0x4CAF50), leavesLight = Hex(0x7CC956);
    // The trunk is 1.4 tall and centred at 0.7, so it stands on y = 0 and the root can be placed
    // at ground level.
    tree =
        Meshes::Combine({{Meshes::Cylinder(0.18f, 1.4f, 6), At({0, 0.7f, 0}), trunk},
                         {Meshes::Sphere(1.0f, 7, 5), At({0, 2.0f, 0}, {1, 0.9f, 1}), leavesLight},
                         {Meshes::Sphere(0.7f, 7, 5), At({0.4f, 2.6f, 0.2f}), leaves}});
    tree->Flatten();
    pine = Meshes::Combine({{Meshes::Cylinder(0.16f, 1.1f, 6), At({0, 0.55f, 0}), trunk},
                            {Meshes::Cone(0.95f, 1.8f, 7), At({0, 1.6f, 0}), leaves},
                            {Meshes::Cone(0.7f, 1.4f, 7), At({0, 2.4f, 0}), leaves}});
    pine->Flatten();
    rock = Meshes::Sphere(0.5f, 7, 4);
    rock->Flatten();
    post = Meshes::Box({0.15f, 0.9f, 0.15f});
    rail = Meshes::Box({0.08f, 0.12f, 2.0f});
    const Color cactusGreen = Hex(0x3E9B4F);
    cactus =
        Meshes::Combine({{Meshes::Capsule(0.3f, 2.4f, 8, 2), At({0, 1.2f, 0}), cactusGreen},
                         {Meshes::Capsule(0.18f, 0.9f, 8, 2), At({0.45f, 1.4f, 0}), cactusGreen},
                         {Meshes::Capsule(0.18f, 0.8f, 8, 2), At({-0.42f, 1.1f, 0}), cactusGreen}});
    bush = Meshes::Sphere(0.6f, 7, 4);
    bush->Flatten();
    hay = Meshes::Combine(
        {{Meshes::Cylinder(0.6f, 1.0f, 10),
          glm::rotate(glm::mat4(1), glm::radians(90.0f), {0, 0, 1}), Hex(0xE9C46A)}});
    archPost = Meshes::Box({0.3f, 3.2f, 0.3f});
    archTop = Meshes::Box({7.0f, 0.8f, 0.2f});
    // White as well, so the colours given to the coin and key parts show; the emission only adds a
    // faint warm glow.
    gold = render::Material::Lit(Color::White());
    gold->SetColor(render::Material::kEmissionColor, Color{0.25f, 0.18f, 0.0f, 1});
    white = render::Material::Lit(Color::White());
    stone = render::Material::Lit(Hex(0xA7A9AC));
    wood = render::Material::Lit(Hex(0xF4F1EA));
    banner = render::Material::Lit(Hex(0xFF5A5F));
  }
};

GameObject& Visual(GameObject& parent, const render::MeshPtr& mesh,
                   const render::MaterialPtr& material, glm::vec3 at = glm::vec3(0)) {
  GameObject& o = parent.engine().CreateObject("Visual", &parent.transform());
  // Local to the root, so the visual follows wherever the template is placed.
  o.transform().SetLocalPosition(at);
  o.AddComponent<render::MeshRenderer>(mesh, material);
  return o;
}

void Pickup(GameObject& root, const render::MeshPtr& mesh, const render::MaterialPtr& material) {
  // A trigger the horse's sensors enter; the look spins above it.
  auto& trigger = root.AddComponent<engine::SphereCollider>();
  // Twice the coin's radius of 0.35, so a near miss still collects it.
  trigger.SetRadius(0.7f);
  trigger.SetIsTrigger(true);
  auto& look = Visual(root, mesh, material);
  // Spin goes on the child, so the root and its trigger stay put while the look turns.
  look.AddComponent<Obstacles::Spin>();
  look.GetComponent<render::MeshRenderer>()->castShadows = false;
}

// Scenery that the horse can bump into: a static box around the visual.
void Solid(GameObject& root, glm::vec3 size, glm::vec3 center, const char* tag = "Obstacle") {
  auto& box = root.AddComponent<engine::BoxCollider>();
  box.SetSize(size);
  box.SetCenter(center);
  root.SetTag(tag);
}

}  // namespace

void RegisterProps(engine::Engine& engine) {
  // One set of meshes and materials for every copy, owned by the registered builders.
  auto look = std::make_shared<const Look>();
  auto& t = engine.templates();
  t.Register("Coin", [look](GameObject& root) {
    root.AddComponent<Obstacles::GoldCollectable>();
    Pickup(root, look->coin, look->gold);
  });
  t.Register("Key", [look](GameObject& root) {
    root.AddComponent<Obstacles::KeyCollectable>();
    Pickup(root, look->key, look->gold);
  });
  // Posts 3.2 tall are centred at 1.6 and so stand on the ground. The banner spans heights 2.9 to
  // 3.7, leaving an opening about 6.5 wide and 2.9 high. There is no collider, so the horse runs
  // straight through.
  t.Register("FinishArch", [look](GameObject& root) {
    Visual(root, look->archPost, look->wood, {-3.4f, 1.6f, 0});
    Visual(root, look->archPost, look->wood, {3.4f, 1.6f, 0});
    Visual(root, look->archTop, look->banner, {0, 3.3f, 0});
  });
  t.Register("Tree", [look](GameObject& root) { Visual(root, look->tree, look->white); });
  t.Register("PineTree", [look](GameObject& root) { Visual(root, look->pine, look->white); });
  t.Register("Rock", [look](GameObject& root) {
    // The sphere is 1 across, so this makes a rock 1.4 wide, 0.7 high and 1.0 deep. It is centred
    // on the root, which leaves its lower half below the root's height.
    Visual(root, look->rock, look->stone).transform().SetLocalScale({1.4f, 0.7f, 1.0f});
  });
  t.Register("Bush", [look](GameObject& root) { Visual(root, look->bush, look->white); });
  t.Register("Cactus_Deco", [look](GameObject& root) { Visual(root, look->cactus, look->white); });
  // Posts stand at z = -1 and z = 1, and the rail of length 2 joins their centres. Fences placed 2
  // apart along z therefore line up into one run.
  t.Register("Fence", [look](GameObject& root) {
    for (int i = 0; i < 2; ++i)
      Visual(root, look->post, look->wood, {0, 0.45f, -1.0f + 2.0f * static_cast<float>(i)});
    Visual(root, look->rail, look->wood, {0, 0.7f, 0});
  });
  t.Register("Hay", [look](GameObject& root) {
    // The bale lies on its side with radius 0.6, so lifting it by 0.6 rests it on the ground; the
    // box below has the same size and centre.
    Visual(root, look->hay, look->white, {0, 0.6f, 0});
    Solid(root, {1.0f, 1.2f, 1.2f}, {0, 0.6f, 0});  // soft: a landing on it never kills
  });
}

}  // namespace Game::MainGame
