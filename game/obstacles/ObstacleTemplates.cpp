#include "game/obstacles/ObstacleTemplates.h"

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Layers.h"
#include "game/horse/HorseColliders.h"
#include "game/horse/HorseModel.h"
#include "game/horse/HorseMoveController.h"
#include "game/horse/HorseTemplates.h"
#include "game/maingame/MainMapSystem/MainMapModel.h"
#include "game/obstacles/Carts.h"
#include "game/obstacles/ObstacleColliders.h"
#include "game/obstacles/Spikes.h"
#include "game/obstacles/Windmill.h"

namespace Obstacles {
namespace {

using engine::Color;
using engine::GameObject;
using engine::render::MeshPart;
using engine::render::MeshPtr;
namespace render = engine::render;
namespace Meshes = engine::render::Meshes;
using Tallowmere::Managers::GameSettingsSystem::HapticTypes;

Color Hex(unsigned rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
          1};
}

glm::mat4 At(glm::vec3 p, glm::vec3 euler = glm::vec3(0), glm::vec3 s = glm::vec3(1)) {
  glm::mat4 m = glm::translate(glm::mat4(1), p);
  m *= glm::mat4_cast(engine::EulerDegrees(euler));
  return glm::scale(m, s);
}

MeshPtr Flat(const std::vector<MeshPart>& parts) {
  auto mesh = Meshes::Combine(parts);
  mesh->Flatten();
  return mesh;
}

// The windmill stands beside the track (its tower at +x); its long sails turn over the track in
// the plane facing the camera, low enough to sweep through the horse's jumps, the side over the
// track rising (a caught horse is lifted, never dragged into the ground).
constexpr glm::vec3 kHubAt{1.8f, 4.5f, 1.0f};
constexpr float kTowerHeight = 4.9f;
constexpr float kTowerRadius = 0.7f;
constexpr float kSailStart = 0.3f;   // from the hub
constexpr float kSailLength = 4.0f;  // tips 0.2 m above the ground at their lowest
constexpr int kSails = 4;

// Meshes and the material shared by every copy, made once when the templates are registered.
struct Look {
  render::MaterialPtr lit = render::Material::Lit(Color::White());
  MeshPtr cactus, spikeTrap, millTower, millHub, millSail, cart, cartWheel, tractor,
      tractorBigWheel, tractorSmallWheel, trailer;

  Look() {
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
      const glm::vec3 dir(std::sin(glm::radians(a)), 0, std::cos(glm::radians(a)));
      c.push_back(
          {Meshes::Box({0.06f, 2.3f, 0.06f}), At(dir * 0.3f + glm::vec3(0, 1.25f, 0)), greenDark});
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
    for (int ix = 0; ix < 7; ++ix)
      for (int iz = 0; iz < 3; ++iz)
        s.push_back({Meshes::Cone(0.08f, 0.34f, 4),
                     At({-1.11f + 0.37f * static_cast<float>(ix), 0.31f,
                         -0.4f + 0.4f * static_cast<float>(iz)}),
                     steel});
    spikeTrap = Flat(s);

    const Color wall = Hex(0xF1E6D0), roof = Hex(0xC2452D), door = Hex(0x6B4220),
                window = Hex(0x4A6A8A);
    millTower = Flat({
        {Meshes::Cylinder(kTowerRadius, kTowerHeight, 8), At({0, kTowerHeight * 0.5f, 0}), wall},
        {Meshes::Cylinder(kTowerRadius + 0.08f, 0.2f, 8), At({0, kTowerHeight + 0.05f, 0}), roof},
        {Meshes::Cone(kTowerRadius + 0.2f, 1.3f, 8), At({0, kTowerHeight + 0.8f, 0}), roof},
        {Meshes::Box({0.55f, 1.1f, 0.08f}), At({0, 0.55f, kTowerRadius - 0.01f}), door},
        {Meshes::Box({0.35f, 0.4f, 0.08f}), At({0, 2.9f, kTowerRadius - 0.02f}), window},
        {Meshes::Box({0.3f, 0.3f, 0.08f}), At({-kTowerRadius + 0.02f, 2.0f, 0}, {0, 90, 0}),
         window},
    });
    millHub = Flat({
        {Meshes::Cylinder(0.22f, 0.3f, 8), At({0, 0, 0}, {90, 0, 0}), Hex(0x5A3A1E)},
        {Meshes::Cylinder(0.1f, 0.6f, 6), At({0, 0, -0.35f}, {90, 0, 0}), Hex(0x5A3A1E)},
    });
    const Color spar = Hex(0x7A4E2A), cloth = Hex(0xFAF4E4);
    // A spar from the hub and a cloth on its trailing side, braced by three bars.
    const float cloth0 = kSailStart + 0.45f, clothLength = kSailLength - 0.45f;
    millSail = Flat({
        {Meshes::Box({0.12f, kSailStart + kSailLength, 0.1f}),
         At({0, (kSailStart + kSailLength) * 0.5f, 0}), spar},
        {Meshes::Box({0.7f, clothLength, 0.04f}), At({0.4f, cloth0 + clothLength * 0.5f, 0.02f}),
         cloth},
        {Meshes::Box({0.85f, 0.06f, 0.08f}), At({0.33f, cloth0, 0}), spar},
        {Meshes::Box({0.85f, 0.06f, 0.08f}), At({0.33f, cloth0 + clothLength * 0.5f, 0}), spar},
        {Meshes::Box({0.85f, 0.06f, 0.08f}), At({0.33f, cloth0 + clothLength, 0}), spar},
    });

    const Color wood = Hex(0xA56A35), woodDark = Hex(0x734721), hay = Hex(0xE9C46A);
    cart = Flat({
        {Meshes::Box({1.5f, 0.12f, 2.1f}), At({0, 0.8f, 0}), wood},
        {Meshes::Box({0.08f, 0.4f, 2.1f}), At({0.71f, 1.06f, 0}), woodDark},
        {Meshes::Box({0.08f, 0.4f, 2.1f}), At({-0.71f, 1.06f, 0}), woodDark},
        {Meshes::Box({1.5f, 0.4f, 0.08f}), At({0, 1.06f, -1.01f}), woodDark},
        {Meshes::Box({1.5f, 0.4f, 0.08f}), At({0, 1.06f, 1.01f}), woodDark},
        {Meshes::RoundedBox({1.2f, 0.3f, 1.5f}, 0.12f, 1), At({0, 0.98f, 0.15f}), hay},
        // Shafts to the horse and the axle.
        {Meshes::Box({0.07f, 0.07f, 1.7f}), At({0.33f, 0.78f, -1.85f}), woodDark},
        {Meshes::Box({0.07f, 0.07f, 1.7f}), At({-0.33f, 0.78f, -1.85f}), woodDark},
        {Meshes::Box({1.75f, 0.1f, 0.1f}), At({0, 0.45f, 0.2f}), woodDark},
    });
    cartWheel = Flat({
        {Meshes::Cylinder(0.45f, 0.1f, 10), At({0, 0, 0}, {0, 0, 90}), woodDark},
        {Meshes::Box({0.12f, 0.8f, 0.08f}), At({0, 0, 0}), wood},
        {Meshes::Box({0.12f, 0.08f, 0.8f}), At({0, 0, 0}), wood},
    });

    const Color red = Hex(0xD7322B), redDark = Hex(0xA82520), black = Hex(0x2A2A2A),
                glass = Hex(0x9CC7E0), rim = Hex(0xF2C230);
    tractor = Flat({
        {Meshes::RoundedBox({0.9f, 0.6f, 1.6f}, 0.08f, 1), At({0, 1.05f, -0.7f}), red},  // hood
        {Meshes::Box({1.2f, 0.3f, 1.2f}), At({0, 0.85f, 0.5f}), redDark},        // seat base
        {Meshes::Box({1.1f, 0.08f, 1.1f}), At({0, 2.35f, 0.5f}), red},           // roof
        {Meshes::Box({0.07f, 1.35f, 0.07f}), At({0.52f, 1.65f, 0.02f}), black},  // cab posts
        {Meshes::Box({0.07f, 1.35f, 0.07f}), At({-0.52f, 1.65f, 0.02f}), black},
        {Meshes::Box({0.07f, 1.35f, 0.07f}), At({0.52f, 1.65f, 1.0f}), black},
        {Meshes::Box({0.07f, 1.35f, 0.07f}), At({-0.52f, 1.65f, 1.0f}), black},
        {Meshes::Box({0.95f, 0.8f, 0.03f}), At({0, 1.7f, 0.02f}), glass},     // windscreen
        {Meshes::Cylinder(0.06f, 0.7f, 6), At({0.3f, 1.65f, -1.1f}), black},  // exhaust
        {Meshes::Box({0.8f, 0.3f, 0.06f}), At({0, 1.0f, -1.52f}), black},     // grille
        {Meshes::Box({0.2f, 0.12f, 1.4f}), At({0, 0.6f, 1.8f}), black},       // drawbar
    });
    tractorBigWheel = Flat({{Meshes::Cylinder(0.65f, 0.4f, 12), At({0, 0, 0}, {0, 0, 90}), black},
                            {Meshes::Cylinder(0.35f, 0.42f, 8), At({0, 0, 0}, {0, 0, 90}), rim},
                            {Meshes::Box({0.44f, 0.12f, 0.9f}), At({0, 0, 0}), black}});
    tractorSmallWheel =
        Flat({{Meshes::Cylinder(0.38f, 0.28f, 10), At({0, 0, 0}, {0, 0, 90}), black},
              {Meshes::Cylinder(0.2f, 0.3f, 8), At({0, 0, 0}, {0, 0, 90}), rim},
              {Meshes::Box({0.32f, 0.1f, 0.5f}), At({0, 0, 0}), black}});
    const Color green2 = Hex(0x3F8F3A);
    trailer = Flat({
        {Meshes::Box({1.6f, 0.12f, 2.4f}), At({0, 0.7f, 0}), green2},
        {Meshes::Box({0.08f, 0.45f, 2.4f}), At({0.76f, 0.98f, 0}), green2},
        {Meshes::Box({0.08f, 0.45f, 2.4f}), At({-0.76f, 0.98f, 0}), green2},
        {Meshes::Box({1.6f, 0.45f, 0.08f}), At({0, 0.98f, 1.16f}), green2},
        {Meshes::Cylinder(0.45f, 1.0f, 10), At({-0.3f, 1.2f, -0.5f}, {0, 0, 90}), hay},
        {Meshes::Cylinder(0.45f, 1.0f, 10), At({0.2f, 1.2f, 0.55f}, {0, 90, 90}), hay},
        {Meshes::Cylinder(0.3f, 0.25f, 10), At({0.85f, 0.32f, 0}, {0, 0, 90}), black},
        {Meshes::Cylinder(0.3f, 0.25f, 10), At({-0.85f, 0.32f, 0}, {0, 0, 90}), black},
    });
  }
};

GameObject& Child(GameObject& parent, const std::string& name, glm::vec3 at = glm::vec3(0),
                  glm::vec3 euler = glm::vec3(0)) {
  GameObject& o = parent.engine().CreateObject(name, &parent.transform());
  o.transform().SetLocalPosition(at);
  o.transform().SetLocalEulerAngles(euler);
  return o;
}

GameObject& Visual(GameObject& parent, const MeshPtr& mesh, const render::MaterialPtr& material,
                   glm::vec3 at = glm::vec3(0), glm::vec3 euler = glm::vec3(0)) {
  GameObject& o = Child(parent, "Model", at, euler);
  o.AddComponent<render::MeshRenderer>(mesh, material);
  return o;
}

template <class C>
C& Solid(GameObject& on) {
  on.SetTag(kObstacleTag);
  return on.AddComponent<C>();
}

engine::BoxCollider& Box(GameObject& on, glm::vec3 size, glm::vec3 center) {
  auto& box = Solid<engine::BoxCollider>(on);
  box.SetSize(size);
  box.SetCenter(center);
  return box;
}

// A volume only the spawn check sees, naming the safe spot through `controller`.
void Zone(GameObject& parent, glm::vec3 size, glm::vec3 center, engine::Component& controller) {
  GameObject& zone = Child(parent, "ForbiddenZone");
  zone.SetLayer(Layers::kObstacleZone);
  auto& box = zone.AddComponent<engine::BoxCollider>();
  box.SetSize(size);
  box.SetCenter(center);
  box.SetIsTrigger(true);
  zone.AddComponent<ForbiddenZone>().controller = &controller;
}

// A one-shot burst of small particles, fired by a ParticleTrigger.
render::ParticleSystem& Burst(GameObject& parent, glm::vec3 at, Color a, Color b) {
  render::ParticleSettings p;
  p.looping = false;
  p.playOnAwake = false;
  p.duration = 0.5f;
  p.rateOverTime = 0;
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
  auto& trigger = o.AddComponent<ParticleTrigger>();
  trigger.particle = &particle;
  trigger.particleSound = sound;
  trigger.countdownSec = 0.5f;
  return trigger;
}

void BuildCactus(GameObject& root, const Look& look) {
  auto& model = Visual(root, look.cactus, look.lit);
  auto& collider = root.AddComponent<SpikeCollisionCollider>();
  auto& trunk = Solid<engine::CapsuleCollider>(root);
  trunk.SetRadius(0.34f);
  trunk.SetHeight(2.6f);
  trunk.SetCenter({0, 1.3f, 0});
  Box(root, {1.9f, 0.7f, 0.42f}, {0.05f, 1.55f, 0});  // the arms
  auto& cactus = root.AddComponent<CactusController>();
  cactus.cactusCollider = &collider;
  cactus.squashTarget = &model;
  auto& spines = Burst(root, {0, 1.2f, 0}, Hex(0x7CC956), Hex(0xF2EBD3));
  BurstTrigger(root, {1.2f, 2.6f, 1.0f}, {0, 1.3f, 0}, spines, SoundType::BackMusic);
}

void BuildFarmSpike(GameObject& root, const Look& look) {
  auto& model = Visual(root, look.spikeTrap, look.lit);
  auto& collider = root.AddComponent<SpikeCollisionCollider>();
  Box(root, {2.6f, 0.42f, 1.3f}, {0, 0.21f, 0});
  auto& spike = root.AddComponent<FarmSpikeController>();
  spike.spikeCollider = &collider;
  spike.squashTarget = &model;
  auto& dust = Burst(root, {0, 0.3f, 0}, Hex(0xC99A5B), Hex(0xE8D3A8));
  BurstTrigger(root, {2.6f, 0.8f, 1.3f}, {0, 0.4f, 0}, dust, SoundType::Dirt);
}

void BuildWindmill(GameObject& root, const Look& look) {
  GameObject& tower = Child(root, "Tower", {kHubAt.x + 0.15f, 0, 0});
  Visual(tower, look.millTower, look.lit);
  auto& towerCollider = Solid<engine::CylinderCollider>(tower);
  towerCollider.SetRadius(kTowerRadius);
  towerCollider.SetHeight(kTowerHeight);
  towerCollider.SetCenter({0, kTowerHeight * 0.5f, 0});
  auto& towerContact = tower.AddComponent<ObstacleCollisionCollider>();
  auto& thud = tower.AddComponent<PlayerCollisionSound>();
  thud.obstacleCollisionCollider = &towerContact;
  thud.soundType = SoundType::Ground;
  thud.countdownSec = 0.3f;

  GameObject& hub = Child(root, "Hub", kHubAt);
  Visual(hub, look.millHub, look.lit);
  auto& rotor = hub.AddComponent<MillRotor>();
  rotor.axis = {0, 0, 1};
  rotor.degreesPerSecond = -24;  // clockwise as the camera sees it: the track side rises

  auto& mill = root.AddComponent<MillController>();
  auto& vibration = root.AddComponent<ObstacleVibrationController>();
  vibration.loopCount = 3;
  vibration.loopDelay = 0.15f;
  vibration.vibrationType = HapticTypes::HeavyImpact;
  mill.vibrationController = &vibration;
  for (int i = 0; i < kSails; ++i) {
    GameObject& sail =
        Child(hub, "Sail", glm::vec3(0), {0, 0, 45.0f + 90.0f * static_cast<float>(i)});
    auto& body = sail.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    Visual(sail, look.millSail, look.lit);
    Box(sail, {0.9f, kSailLength, 0.24f}, {0.3f, kSailStart + kSailLength * 0.5f, 0});
    mill.cartColliders.emplace_back(&sail.AddComponent<MillCollisionCollider>());
  }
  mill.permitPosition = &Child(root, "PermitPosition", {0, 0.3f, -2.5f});
  const float reach = kSailStart + kSailLength;
  Zone(root, {2 * reach + 0.4f, 2 * reach + 0.4f, 1.8f}, {kHubAt.x, kHubAt.y, 0.6f}, mill);
}

// --- the horse cart ---

using engine::animation::AnimationClip;
using engine::animation::AnimatorController;
using engine::animation::ParameterType;

// "Idle" and "Move" states switched by the triggers of the same names.
std::shared_ptr<AnimatorController> IdleMoveController(std::shared_ptr<AnimationClip> idle,
                                                       std::shared_ptr<AnimationClip> move) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Idle", std::move(idle));
  controller->AddState("Move", std::move(move));
  controller->AddParameter("Idle", ParameterType::Trigger);
  controller->AddParameter("Move", ParameterType::Trigger);
  auto& toMove = controller->AddAnyStateTransition(1);
  toMove.conditions = {{engine::animation::Animator::StringToHash("Move")}};
  toMove.duration = 0.15f;
  auto& toIdle = controller->AddAnyStateTransition(0);
  toIdle.conditions = {{engine::animation::Animator::StringToHash("Idle")}};
  toIdle.duration = 0.2f;
  return controller;
}

// A walk for the cart horse: each leg swings about its hip, diagonal pairs together.
std::shared_ptr<AnimatorController> CartHorseController(GameObject& horse) {
  auto idle = std::make_shared<AnimationClip>();
  idle->name = "Idle";
  auto move = std::make_shared<AnimationClip>();
  move->name = "Move";
  GameObject* rig = nullptr;
  for (const auto& c : horse.children())
    if (c->name() == "Rig") rig = c.get();
  if (!rig) return IdleMoveController(idle, move);
  auto find = [&](const std::string& name) -> GameObject* {
    for (const auto& c : rig->children())
      if (c->name() == name) return c.get();
    return nullptr;
  };
  constexpr float kUpperHalf = 0.11f;  // from the hip to the upper leg's centre
  constexpr float kSwing = 22.0f;
  constexpr float kPeriod = 0.7f;
  const char* legs[4] = {"FrontLeft", "HindRight", "FrontRight", "HindLeft"};
  for (int i = 0; i < 4; ++i) {
    GameObject* upper = find(std::string(legs[i]) + "Upper");
    GameObject* lower = find(std::string(legs[i]) + "Lower");
    if (!upper || !lower) continue;
    const glm::vec3 u = upper->transform().localPosition();
    const glm::vec3 l = lower->transform().localPosition();
    const glm::vec3 hip = u + glm::vec3(0, kUpperHalf, 0);
    const float phase = i < 2 ? 1.0f : -1.0f;
    auto keysFor = [&](const glm::vec3& centre, GameObject& leg) {
      auto& track = move->TrackFor("Rig/" + leg.name());
      const float d = hip.y - centre.y;
      for (int k = 0; k <= 4; ++k) {
        const float t = kPeriod * static_cast<float>(k) / 4.0f;
        const float a =
            phase * kSwing * std::sin(glm::two_pi<float>() * static_cast<float>(k) / 4.0f);
        const float r = glm::radians(a);
        track.position.keys.push_back(
            {t, glm::vec3(centre.x, hip.y - d * std::cos(r), centre.z - d * std::sin(r))});
        track.rotation.keys.push_back({t, glm::vec3(a, 0, 0)});
      }
      auto& rest = idle->TrackFor("Rig/" + leg.name());
      rest.position.keys = {{0, centre}};
      rest.rotation.keys = {{0, glm::vec3(0)}};
    };
    keysFor(u, *upper);
    keysFor(l, *lower);
  }
  if (GameObject* head = find("Head")) {
    const glm::vec3 h = head->transform().localEulerAngles();
    move->TrackFor("Rig/Head").rotation.keys = {
        {0, h}, {kPeriod * 0.5f, h + glm::vec3(8, 0, 0)}, {kPeriod, h}};
    idle->TrackFor("Rig/Head").rotation.keys = {{0, h}, {1.0f, h + glm::vec3(5, 0, 0)}, {2.0f, h}};
  }
  return IdleMoveController(idle, move);
}

// Wheels that turn while the vehicle moves.
std::shared_ptr<AnimatorController> WheelsController(const std::vector<std::string>& wheels,
                                                     float secondsPerTurn) {
  auto idle = std::make_shared<AnimationClip>();
  idle->name = "Idle";
  auto move = std::make_shared<AnimationClip>();
  move->name = "Move";
  for (const auto& path : wheels) {
    // Negative about x: rolling towards -z.
    move->TrackFor(path).rotation.keys = {{0, glm::vec3(0)},
                                          {secondsPerTurn * 0.5f, glm::vec3(-180, 0, 0)},
                                          {secondsPerTurn, glm::vec3(-360, 0, 0)}};
    idle->TrackFor(path).rotation.keys = {{0, glm::vec3(0)}};
  }
  return IdleMoveController(idle, move);
}

// The cart horse is a full horse rig, but an obstacle: no "Player" tags, no sensors, no spin.
Horse::HorseModel* BuildCartHorse(GameObject& horse) {
  Horse::BuildHorse(horse, Horse::HorseSkinLook{Hex(0xE6E0D6), Hex(0x4A3A2A), Hex(0x2A2420),
                                                Hex(0x8C6B4F), false, true});
  std::vector<GameObject*> stack = {&horse};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->SetTag(kObstacleTag);
    o->SetLayer(Layers::kDefault);
    if (o->GetComponent<Horse::HorseBodyCollider>()) o->SetActive(false);
    for (const auto& c : o->children()) stack.push_back(c.get());
  }
  if (auto* move = horse.GetComponent<Horse::HorseMoveController>()) move->SetEnabled(false);
  auto* model = horse.GetComponent<Horse::HorseModel>();
  if (auto* animator = horse.GetComponent<engine::animation::Animator>())
    animator->SetController(CartHorseController(horse));
  return model;
}

void BuildHorseCart(GameObject& root, const Look& look) {
  auto& cartController = root.AddComponent<HorseCartController>();
  auto& animation = root.AddComponent<HorseCartAnimationController>();
  auto& vibration = root.AddComponent<ObstacleVibrationController>();
  vibration.loopCount = 4;
  vibration.loopDelay = 0.4f;

  GameObject& vehicle = Child(root, "Vehicle");
  auto& body = vehicle.AddComponent<engine::Rigidbody>();
  body.SetIsKinematic(true);
  body.SetMass(50);
  auto& contact = vehicle.AddComponent<ObstacleCollisionCollider>();
  Visual(vehicle, look.cart, look.lit);
  GameObject& bed = Child(vehicle, "Bed");
  Box(bed, {1.55f, 0.76f, 2.15f}, {0, 0.88f, 0});
  std::vector<std::string> wheelPaths;
  const glm::vec3 wheels[2] = {{0.82f, 0.45f, 0.2f}, {-0.82f, 0.45f, 0.2f}};
  for (int i = 0; i < 2; ++i) {
    GameObject& w = Child(vehicle, "Wheel" + std::to_string(i), wheels[i]);
    Visual(w, look.cartWheel, look.lit);
    wheelPaths.push_back(w.name());
  }
  auto& cartAnimator =
      vehicle.AddComponent<engine::animation::Animator>(WheelsController(wheelPaths, 1.0f));

  GameObject& horseRoot = Child(vehicle, "CartHorse", {0, 0, -2.35f});
  Horse::HorseModel* cartHorse = BuildCartHorse(horseRoot);
  GameObject& horseZone = Child(vehicle, "CartHorseZone", {0, 0, -2.35f});
  horseZone.SetLayer(Layers::kHorseDetector);  // not the cart horse's own pieces inside it
  auto& zoneBox = horseZone.AddComponent<engine::BoxCollider>();
  zoneBox.SetSize({0.9f, 1.5f, 1.9f});
  zoneBox.SetCenter({0, 0.8f, 0});
  zoneBox.SetIsTrigger(true);
  auto& horseTrigger = horseZone.AddComponent<ObstacleTriggerCollider>();
  horseTrigger.ignoreObstacleCollider = true;

  animation.cart = &cartAnimator;
  animation.horse = horseRoot.GetComponent<engine::animation::Animator>();
  cartController.respawnPosition = &Child(vehicle, "RespawnPosition", {0, 0.3f, 2.6f});
  cartController.vibrationController = &vibration;
  cartController.animationController = &animation;
  cartController.moveObject = &vehicle;
  cartController.finishPoint = &Child(root, "FinishPoint", {0, 0, -6.0f});
  cartController.duration = 2;
  cartController.cartCollider = &contact;
  cartController.cartRigidbody = &body;
  cartController.horseObstacleCollider = &horseTrigger;
  cartController.cartHorseModel = cartHorse;
  Zone(vehicle, {2.0f, 2.0f, 5.0f}, {0, 1.0f, -1.1f}, cartController);
}

void BuildTractor(GameObject& root, const Look& look) {
  auto& tractor = root.AddComponent<TractorCartController>();
  auto& vibration = root.AddComponent<ObstacleVibrationController>();
  vibration.loopCount = 6;
  vibration.loopDelay = 0.3f;
  vibration.vibrationType = HapticTypes::MediumImpact;

  GameObject& vehicle = Child(root, "Vehicle");
  auto& body = vehicle.AddComponent<engine::Rigidbody>();
  body.SetIsKinematic(true);
  body.SetMass(200);
  auto& contact = vehicle.AddComponent<ObstacleCollisionCollider>();
  Visual(vehicle, look.tractor, look.lit);
  GameObject& chassis = Child(vehicle, "Chassis");
  Box(chassis, {1.3f, 1.1f, 2.6f}, {0, 1.0f, -0.2f});
  GameObject& cab = Child(vehicle, "Cab");
  Box(cab, {1.15f, 0.12f, 1.15f}, {0, 2.35f, 0.5f});
  GameObject& trailer = Child(vehicle, "Trailer", {0, 0, 3.2f});
  Visual(trailer, look.trailer, look.lit);
  Box(trailer, {1.65f, 1.0f, 2.45f}, {0, 0.95f, 0});
  auto& sound = vehicle.AddComponent<PlayerCollisionSound>();
  sound.obstacleCollisionCollider = &contact;
  sound.soundType = SoundType::Dirt;
  sound.maxPlayCount = 3;
  sound.countdownSec = 0.5f;

  std::vector<std::string> wheelPaths;
  const struct {
    glm::vec3 at;
    bool big;
  } wheels[4] = {{{0.82f, 0.65f, 0.55f}, true},
                 {{-0.82f, 0.65f, 0.55f}, true},
                 {{0.62f, 0.38f, -1.05f}, false},
                 {{-0.62f, 0.38f, -1.05f}, false}};
  for (int i = 0; i < 4; ++i) {
    GameObject& w = Child(vehicle, "Wheel" + std::to_string(i), wheels[i].at);
    Visual(w, wheels[i].big ? look.tractorBigWheel : look.tractorSmallWheel, look.lit);
    wheelPaths.push_back(w.name());
  }
  // The wheels turn for the ride, hung on the tractor's two authored events.
  auto& wheelsAnimator =
      vehicle.AddComponent<engine::animation::Animator>(WheelsController(wheelPaths, 1.2f));
  const engine::Handle<engine::animation::Animator> turning(&wheelsAnimator);
  tractor.onPlayerTouchCart.Subscribe(wheelsAnimator, [turning] {
    if (auto* a = turning.Get()) a->SetTrigger(HorseCartAnimationController::MoveTrigger);
  });
  tractor.onPlayerTouchCartFinish.Subscribe(wheelsAnimator, [turning] {
    if (auto* a = turning.Get()) a->SetTrigger(HorseCartAnimationController::IdleTrigger);
  });

  tractor.playerNotForbiddenPosition = &Child(vehicle, "RespawnPosition", {0, 0.3f, 5.4f});
  tractor.vibrationController = &vibration;
  tractor.moveObject = &vehicle;
  tractor.finishPoint = &Child(root, "FinishPoint", {0, 0, -8.0f});
  tractor.duration = 2;
  tractor.cartCollider = &contact;
  tractor.stickToRigid = &body;
  tractor.moveSound = SoundType::CarEngine1;
  Zone(vehicle, {2.0f, 2.6f, 6.6f}, {0, 1.3f, 1.3f}, tractor);
}

}  // namespace

// The stretch of track a piece takes in a generated track: entered at +z, left at -z (the track
// runs towards -z), `behind` and `ahead` metres from its origin.
void Stretch(GameObject& root, float behind, float ahead) {
  auto& piece = root.AddComponent<Game::MainGame::MainMapSystem::ObstacleModel>();
  piece.minDistance = {0, 0, behind};
  piece.maxDistance = {0, 0, -ahead};
}

void RegisterObstacleTemplates(engine::Engine& engine) {
  auto look = std::make_shared<const Look>();
  auto& t = engine.templates();
  t.Register("Cactus", [look](GameObject& root) {
    BuildCactus(root, *look);
    Stretch(root, 5, 5);
  });
  t.Register("FarmSpike", [look](GameObject& root) {
    BuildFarmSpike(root, *look);
    Stretch(root, 5, 5);
  });
  t.Register("Windmill", [look](GameObject& root) {
    BuildWindmill(root, *look);
    Stretch(root, 6, 6);
  });
  t.Register("HorseCart", [look](GameObject& root) {
    BuildHorseCart(root, *look);
    Stretch(root, 5, 10);  // the ride ends 6 m ahead, the cart horse beyond
  });
  t.Register("Tractor", [look](GameObject& root) {
    BuildTractor(root, *look);
    Stretch(root, 8, 12);
  });
}

}  // namespace Obstacles
