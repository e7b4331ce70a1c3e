#include "game/obstacles/windmill/WindmillTemplates.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/obstacles/ObstacleColliders.h"
#include "game/obstacles/ObstacleTemplates.h"
#include "game/obstacles/TemplateKit.h"
#include "game/obstacles/windmill/Windmill.h"

namespace Obstacles {
namespace {

using namespace TemplateKit;
using engine::Color;
using engine::GameObject;
using engine::render::MeshPtr;
namespace Meshes = engine::render::Meshes;
using Tallowmere::Managers::GameSettingsSystem::HapticTypes;

// The windmill stands beside the track (its tower at +x); its long sails turn over the track in
// the plane facing the camera, low enough to sweep through the horse's jumps, the side over the
// track rising (a caught horse is lifted, never dragged into the ground).
constexpr glm::vec3 kHubAt{1.8f, 4.5f, 1.0f};
constexpr float kTowerHeight = 4.9f;
constexpr float kTowerRadius = 0.7f;
constexpr float kSailStart = 0.3f;   // from the hub
constexpr float kSailLength = 4.0f;  // tips 0.2 m above the ground at their lowest
constexpr int kSails = 4;

// Meshes shared by every copy, made once when the template is registered.
struct WindmillLook {
  engine::render::MaterialPtr lit;
  MeshPtr tower, hub, sail;

  explicit WindmillLook(engine::render::MaterialPtr material) : lit(std::move(material)) {
    const Color wall = Hex(0xF1E6D0), roof = Hex(0xC2452D), door = Hex(0x6B4220),
                window = Hex(0x4A6A8A);
    tower = Flat({
        {Meshes::Cylinder(kTowerRadius, kTowerHeight, 8), At({0, kTowerHeight * 0.5f, 0}), wall},
        {Meshes::Cylinder(kTowerRadius + 0.08f, 0.2f, 8), At({0, kTowerHeight + 0.05f, 0}), roof},
        {Meshes::Cone(kTowerRadius + 0.2f, 1.3f, 8), At({0, kTowerHeight + 0.8f, 0}), roof},
        {Meshes::Box({0.55f, 1.1f, 0.08f}), At({0, 0.55f, kTowerRadius - 0.01f}), door},
        {Meshes::Box({0.35f, 0.4f, 0.08f}), At({0, 2.9f, kTowerRadius - 0.02f}), window},
        {Meshes::Box({0.3f, 0.3f, 0.08f}), At({-kTowerRadius + 0.02f, 2.0f, 0}, {0, 90, 0}),
         window},
    });
    hub = Flat({
        {Meshes::Cylinder(0.22f, 0.3f, 8), At({0, 0, 0}, {90, 0, 0}), Hex(0x5A3A1E)},
        {Meshes::Cylinder(0.1f, 0.6f, 6), At({0, 0, -0.35f}, {90, 0, 0}), Hex(0x5A3A1E)},
    });
    const Color spar = Hex(0x7A4E2A), cloth = Hex(0xFAF4E4);
    // A spar from the hub and a cloth on its trailing side, braced by three bars.
    const float cloth0 = kSailStart + 0.45f, clothLength = kSailLength - 0.45f;
    sail = Flat({
        {Meshes::Box({0.12f, kSailStart + kSailLength, 0.1f}),
         At({0, (kSailStart + kSailLength) * 0.5f, 0}), spar},
        {Meshes::Box({0.7f, clothLength, 0.04f}), At({0.4f, cloth0 + clothLength * 0.5f, 0.02f}),
         cloth},
        {Meshes::Box({0.85f, 0.06f, 0.08f}), At({0.33f, cloth0, 0}), spar},
        {Meshes::Box({0.85f, 0.06f, 0.08f}), At({0.33f, cloth0 + clothLength * 0.5f, 0}), spar},
        {Meshes::Box({0.85f, 0.06f, 0.08f}), At({0.33f, cloth0 + clothLength, 0}), spar},
    });
  }
};

void BuildWindmill(GameObject& root, const WindmillLook& look) {
  GameObject& tower = Child(root, "Tower", {kHubAt.x + 0.15f, 0, 0});
  Visual(tower, look.tower, look.lit);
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
  Visual(hub, look.hub, look.lit);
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
    Visual(sail, look.sail, look.lit);
    Box(sail, {0.9f, kSailLength, 0.24f}, {0.3f, kSailStart + kSailLength * 0.5f, 0});
    mill.cartColliders.emplace_back(&sail.AddComponent<ObstacleCollisionCollider>());
  }
  mill.permitPosition = &Child(root, "PermitPosition", {0, 0.3f, -2.5f});
  const float reach = kSailStart + kSailLength;
  Zone(root, {2 * reach + 0.4f, 2 * reach + 0.4f, 1.8f}, {kHubAt.x, kHubAt.y, 0.6f}, mill);
}

}  // namespace

void RegisterWindmillTemplates(ObstacleTemplates& templates) {
  auto look = std::make_shared<const WindmillLook>(templates.lit());
  templates.Register("Windmill", 6, 6, [look](GameObject& root) { BuildWindmill(root, *look); });
}

}  // namespace Obstacles
