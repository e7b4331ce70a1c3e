/*
 * Builds two obstacles that catch the horse and carry it along: a horse-drawn cart and a tractor
 * with a trailer. The controllers sit on the root, which stays put, while body, colliders, wheels
 * and spawn zone hang below a "Vehicle" child that the ride moves. Both builders first make that
 * child, then its solid boxes and animated wheels, and last hand the parts to the controller
 * through Ride. Animation clips find their targets by path, such as "Wheel0" or "Rig/Head", so
 * renaming an object means changing its clip track too.
 */
#include "game/obstacles/carts/CartTemplates.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Layers.h"
#include "game/horse/HorseColliders.h"
#include "game/horse/HorseModel.h"
#include "game/horse/HorseMoveController.h"
#include "game/horse/HorseTemplates.h"
#include "game/obstacles/ObstacleColliders.h"
#include "game/obstacles/ObstacleTemplates.h"
#include "game/obstacles/TemplateKit.h"
#include "game/obstacles/carts/Carts.h"

namespace Obstacles {
namespace {

using namespace TemplateKit;
using engine::Color;
using engine::GameObject;
using engine::render::MeshPtr;
namespace Meshes = engine::render::Meshes;
using Tallowmere::Managers::GameSettingsSystem::HapticTypes;

// Meshes shared by every copy, made once when the templates are registered.
struct CartsLook {
  // Colours are given with the mesh parts, so this one white material serves both vehicles.
  engine::render::MaterialPtr lit;
  MeshPtr cart, cartWheel, tractor, tractorBigWheel, tractorSmallWheel, trailer;

  explicit CartsLook(engine::render::MaterialPtr material) : lit(std::move(material)) {
    const Color wood = Hex(0xA56A35), woodDark = Hex(0x734721), hay = Hex(0xE9C46A);
    // The front is towards -z and the ground is y 0. The shafts, 1.7 long about z -1.85, run from
    // -1.0 at the bed's front to -2.7, alongside the horse placed at z -2.35.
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
    // The quarter turn about z lays the cylinder's axis along x, the axle. The spokes are 0.12
    // wide against the disc's 0.1, so they stand out on both faces and make the turning visible.
    cartWheel = Flat({
        {Meshes::Cylinder(0.45f, 0.1f, 10), At({0, 0, 0}, {0, 0, 90}), woodDark},
        {Meshes::Box({0.12f, 0.8f, 0.08f}), At({0, 0, 0}), wood},
        {Meshes::Box({0.12f, 0.08f, 0.8f}), At({0, 0, 0}), wood},
    });

    const Color red = Hex(0xD7322B), redDark = Hex(0xA82520), black = Hex(0x2A2A2A),
                glass = Hex(0x9CC7E0), rim = Hex(0xF2C230);
    // The drawbar reaches from z 1.1 to 2.5. The trailer, 2.4 long and placed at z 3.2, begins at
    // 2.0, so the two overlap and no gap shows.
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
    // Rim and crossbar are slightly wider than the 0.4 tyre, 0.42 and 0.44, which keeps their
    // faces from coinciding with the tyre's.
    tractorBigWheel = Flat({{Meshes::Cylinder(0.65f, 0.4f, 12), At({0, 0, 0}, {0, 0, 90}), black},
                            {Meshes::Cylinder(0.35f, 0.42f, 8), At({0, 0, 0}, {0, 0, 90}), rim},
                            {Meshes::Box({0.44f, 0.12f, 0.9f}), At({0, 0, 0}), black}});
    tractorSmallWheel =
        Flat({{Meshes::Cylinder(0.38f, 0.28f, 10), At({0, 0, 0}, {0, 0, 90}), black},
              {Meshes::Cylinder(0.2f, 0.3f, 8), At({0, 0, 0}, {0, 0, 90}), rim},
              {Meshes::Box({0.32f, 0.1f, 0.5f}), At({0, 0, 0}), black}});
    const Color green2 = Hex(0x3F8F3A);
    // Modelled about its own origin, since it hangs on a child of the vehicle. Its wheels are part
    // of this mesh and do not turn.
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

using engine::animation::AnimationClip;
using engine::animation::AnimatorController;
using engine::animation::ParameterType;

// "Idle" and "Move" states switched by the triggers of the same names.
std::shared_ptr<AnimatorController> IdleMoveController(std::shared_ptr<AnimationClip> idle,
                                                       std::shared_ptr<AnimationClip> move) {
  auto controller = std::make_shared<AnimatorController>();
  // The order of these two calls matters: the transitions below name their target by index, 0 for
  // Idle and 1 for Move.
  controller->AddState("Idle", std::move(idle));
  controller->AddState("Move", std::move(move));
  controller->AddParameter("Idle", ParameterType::Trigger);
  controller->AddParameter("Move", ParameterType::Trigger);
  // Starting from any state, a trigger works whichever state is playing, so no separate
  // Idle-to-Move and Move-to-Idle pair is needed.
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
  // The clips are made from the rig's present pose, so the horse must be built before this runs.
  auto idle = std::make_shared<AnimationClip>();
  idle->name = "Idle";
  auto move = std::make_shared<AnimationClip>();
  move->name = "Move";
  GameObject* rig = nullptr;
  for (const auto& c : horse.children())
    if (c->name() == "Rig") rig = c.get();
  // Without a direct child named "Rig" both clips stay empty, but the controller still has its two
  // states and triggers.
  if (!rig) return IdleMoveController(idle, move);
  auto find = [&](const std::string& name) -> GameObject* {
    for (const auto& c : rig->children())
      if (c->name() == name) return c.get();
    return nullptr;
  };
  constexpr float kUpperHalf = 0.11f;  // from the hip to the upper leg's centre
  constexpr float kSwing = 22.0f;
  constexpr float kPeriod = 0.7f;
  // The order carries the gait: the first two legs form one diagonal and swing with phase 1, the
  // last two form the other with phase -1.
  const char* legs[4] = {"FrontLeft", "HindRight", "FrontRight", "HindLeft"};
  for (int i = 0; i < 4; ++i) {
    GameObject* upper = find(std::string(legs[i]) + "Upper");
    GameObject* lower = find(std::string(legs[i]) + "Lower");
    // A leg with either piece absent is left out of both clips and keeps its built pose.
    if (!upper || !lower) continue;
    const glm::vec3 u = upper->transform().localPosition();
    const glm::vec3 l = lower->transform().localPosition();
    // Upper and lower piece are siblings under the rig, not parent and child, so both are swung
    // about this one point to move as a straight leg.
    const glm::vec3 hip = u + glm::vec3(0, kUpperHalf, 0);
    const float phase = i < 2 ? 1.0f : -1.0f;
    // Rotation alone would turn a piece about its own centre. The position is therefore keyed as
    // well, moving the centre along an arc of radius `d` around the hip.
    auto keysFor = [&](const glm::vec3& centre, GameObject& leg) {
      auto& track = move->TrackFor("Rig/" + leg.name());
      const float d = hip.y - centre.y;
      // For phase 1 the five keys give 0, 22, 0, -22 and 0 degrees at 0, 0.175, 0.35, 0.525 and
      // 0.7 s; first and last agree, so the walk repeats without a jump.
      for (int k = 0; k <= 4; ++k) {
        const float t = kPeriod * static_cast<float>(k) / 4.0f;
        const float a =
            phase * kSwing * std::sin(glm::two_pi<float>() * static_cast<float>(k) / 4.0f);
        const float r = glm::radians(a);
        // The offset (0, -d, 0) turned about x by `r`. With d 0.11 and 22 degrees the centre lies
        // about 0.102 below the hip and 0.041 towards -z.
        track.position.keys.push_back(
            {t, glm::vec3(centre.x, hip.y - d * std::cos(r), centre.z - d * std::sin(r))});
        track.rotation.keys.push_back({t, glm::vec3(a, 0, 0)});
      }
      // Idle keys the same tracks as Move, giving the legs a standing pose to return to when the
      // ride ends.
      auto& rest = idle->TrackFor("Rig/" + leg.name());
      rest.position.keys = {{0, centre}};
      rest.rotation.keys = {{0, glm::vec3(0)}};
    };
    keysFor(u, *upper);
    keysFor(l, *lower);
  }
  if (GameObject* head = find("Head")) {
    // The nod is added to the head's built angles; keying plain 8 or 5 degrees would lose its
    // normal tilt.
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
  // Both clips key rotation and leave position alone, so the wheels stay where they were mounted.
  // -360 degrees is the same orientation as 0, which lets the turn repeat smoothly. The turning
  // time should suit the ride: a 0.45 m cart wheel at one turn a second rolls about 2.8 m/s, close
  // to the cart's average of 6 m in 2 s.
  auto idle = std::make_shared<AnimationClip>();
  idle->name = "Idle";
  auto move = std::make_shared<AnimationClip>();
  move->name = "Move";
  for (const auto& path : wheels) {
    // Negative about x: rolling towards -z.
    move->TrackFor(path).rotation.keys = {{0, glm::vec3(0)},
                                          {secondsPerTurn * 0.5f, glm::vec3(-180, 0, 0)},
                                          {secondsPerTurn, glm::vec3(-360, 0, 0)}};
    // A single key at angle 0, so idle wheels go back to their built orientation instead of
    // keeping the angle they stopped at.
    idle->TrackFor(path).rotation.keys = {{0, glm::vec3(0)}};
  }
  return IdleMoveController(idle, move);
}

// The moving part of a vehicle: a kinematic body (what a catch holds the horse to), its contact
// reporter and its look.
struct VehicleParts {
  // References into the copy being built: they are meant for wiring during the build, and what
  // must last goes into handles.
  GameObject& object;
  engine::Rigidbody& body;
  ObstacleCollisionCollider& contact;
};
// The body's object gets no collider here. Callers put boxes on its children, and their contacts
// arrive at the reporter beside the body.
VehicleParts Vehicle(GameObject& root, float mass, const MeshPtr& mesh, const CartsLook& look) {
  GameObject& vehicle = Child(root, "Vehicle");
  auto& body = vehicle.AddComponent<engine::Rigidbody>();
  body.SetIsKinematic(true);
  body.SetMass(mass);
  auto& contact = vehicle.AddComponent<ObstacleCollisionCollider>();
  Visual(vehicle, mesh, look.lit);
  return {vehicle, body, contact};
}

// The ride both vehicles give: a catch through the vehicle's contact reporter, then two seconds'
// drive to a finish point at `finishZ` on the root.
void Ride(RideController& ride, GameObject& root, const VehicleParts& vehicle, float finishZ,
          ObstacleVibrationController& vibration) {
  ride.vibrationController = &vibration;
  ride.moveObject = &vehicle.object;
  // A child of the root and not of the vehicle: below the vehicle it would move along and the ride
  // could not reach it.
  ride.finishPoint = &Child(root, "FinishPoint", {0, 0, finishZ});
  ride.duration = 2;
  ride.cartCollider = &vehicle.contact;
}

// `at` is the wheel's centre in the vehicle's space; a height equal to the wheel's radius puts it
// on the ground.
struct Wheel {
  glm::vec3 at;
  MeshPtr mesh;
};
// Wheels "Wheel0", "Wheel1", ... on the vehicle and the animator that turns them while it moves.
engine::animation::Animator& Wheels(GameObject& vehicle, const std::vector<Wheel>& wheels,
                                    float secondsPerTurn, const CartsLook& look) {
  std::vector<std::string> paths;
  for (size_t i = 0; i < wheels.size(); ++i) {
    GameObject& w = Child(vehicle, "Wheel" + std::to_string(i), wheels[i].at);
    Visual(w, wheels[i].mesh, look.lit);
    // The bare name is a full path because the wheel is a direct child of the object carrying the
    // animator.
    paths.push_back(w.name());
  }
  return vehicle.AddComponent<engine::animation::Animator>(WheelsController(paths, secondsPerTurn));
}

// The cart horse is a full horse rig, but an obstacle: no "Player" tags, no sensors, no spin.
Horse::HorseModel* BuildCartHorse(GameObject& horse) {
  // Must come first: the steps below change the tags, layers, colliders and controller of the
  // finished rig.
  Horse::BuildHorse(horse, Horse::HorseSkinLook{Hex(0xE6E0D6), Hex(0x4A3A2A), Hex(0x2A2420),
                                                Hex(0x8C6B4F), false, true});
  // Walks the whole hierarchy with its own stack. Children are pushed even when their parent has
  // just been deactivated, so the entire rig is retagged.
  std::vector<GameObject*> stack = {&horse};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->SetTag(kObstacleTag);
    o->SetLayer(Layers::kDefault);
    // The horse's own body colliders are switched off; the "CartHorseZone" box made in
    // BuildHorseCart detects touches in their place.
    if (o->GetComponent<Horse::HorseBodyCollider>()) o->SetActive(false);
    for (const auto& c : o->children()) stack.push_back(c.get());
  }
  if (auto* move = horse.GetComponent<Horse::HorseMoveController>()) move->SetEnabled(false);
  auto* model = horse.GetComponent<Horse::HorseModel>();
  // The walk replaces the controller the horse was built with, so "Idle" and "Move" work on the
  // horse as they do on the wheels.
  if (auto* animator = horse.GetComponent<engine::animation::Animator>())
    animator->SetController(CartHorseController(horse));
  return model;
}

void BuildHorseCart(GameObject& root, const CartsLook& look) {
  auto& cartController = root.AddComponent<HorseCartController>();
  auto& animation = root.AddComponent<HorseCartAnimationController>();
  auto& vibration = root.AddComponent<ObstacleVibrationController>();
  // Four pulses 0.4 s apart last about 1.6 s, which fits within the two-second ride.
  vibration.loopCount = 4;
  vibration.loopDelay = 0.4f;

  const VehicleParts parts = Vehicle(root, 50, look.cart, look);
  GameObject& vehicle = parts.object;
  GameObject& bed = Child(vehicle, "Bed");
  // Covers y 0.5 to 1.26, up to the top of the side boards, as one closed block: the horse meets
  // the cart's outline and not the hollow bed.
  Box(bed, {1.55f, 0.76f, 2.15f}, {0, 0.88f, 0});
  auto& cartAnimator = Wheels(
      vehicle, {{{0.82f, 0.45f, 0.2f}, look.cartWheel}, {{-0.82f, 0.45f, 0.2f}, look.cartWheel}},
      1.0f, look);

  GameObject& horseRoot = Child(vehicle, "CartHorse", {0, 0, -2.35f});
  Horse::HorseModel* cartHorse = BuildCartHorse(horseRoot);
  GameObject& horseZone = Child(vehicle, "CartHorseZone", {0, 0, -2.35f});
  horseZone.SetLayer(Layers::kHorseDetector);  // not the cart horse's own pieces inside it
  auto& zoneBox = horseZone.AddComponent<engine::BoxCollider>();
  zoneBox.SetSize({0.9f, 1.5f, 1.9f});
  zoneBox.SetCenter({0, 0.8f, 0});
  zoneBox.SetIsTrigger(true);
  auto& horseTrigger = horseZone.AddComponent<ObstacleTriggerCollider>();
  // The cart horse's pieces are tagged "Obstacle"; with this set, such a collider raises no event
  // here even if it does enter.
  horseTrigger.ignoreObstacleCollider = true;

  animation.cart = &cartAnimator;
  animation.horse = horseRoot.GetComponent<engine::animation::Animator>();
  // Hung on the vehicle so that it follows the ride. At z 2.6 it lies behind the spawn zone below,
  // which spans z -3.6 to 1.4; a spot inside the zone would be forbidden itself.
  cartController.respawnPosition = &Child(vehicle, "RespawnPosition", {0, 0.3f, 2.6f});
  // After the 6 m drive the zone's front edge moves from z -3.6 to -9.6, still within the 10 m the
  // template registers ahead. A longer ride needs a larger figure there.
  Ride(cartController, root, parts, -6.0f, vibration);
  cartController.animationController = &animation;
  cartController.cartRigidbody = &parts.body;
  cartController.horseObstacleCollider = &horseTrigger;
  cartController.cartHorseModel = cartHorse;
  Zone(vehicle, {2.0f, 2.0f, 5.0f}, {0, 1.0f, -1.1f}, cartController);
}

void BuildTractor(GameObject& root, const CartsLook& look) {
  auto& tractor = root.AddComponent<TractorCartController>();
  auto& vibration = root.AddComponent<ObstacleVibrationController>();
  // Six pulses 0.3 s apart, about 1.8 s, again just short of the two-second ride.
  vibration.loopCount = 6;
  vibration.loopDelay = 0.3f;
  vibration.vibrationType = HapticTypes::MediumImpact;

  const VehicleParts parts = Vehicle(root, 200, look.tractor, look);
  GameObject& vehicle = parts.object;
  GameObject& chassis = Child(vehicle, "Chassis");
  // Reaches up to y 1.55, while the roof's box starts at 2.29; the open cab between them has no
  // collider.
  Box(chassis, {1.3f, 1.1f, 2.6f}, {0, 1.0f, -0.2f});
  GameObject& cab = Child(vehicle, "Cab");
  Box(cab, {1.15f, 0.12f, 1.15f}, {0, 2.35f, 0.5f});
  // Mesh and box share this child's origin, so moving the trailer takes changing one position,
  // then checking the zone and respawn spot behind it.
  GameObject& trailer = Child(vehicle, "Trailer", {0, 0, 3.2f});
  Visual(trailer, look.trailer, look.lit);
  Box(trailer, {1.65f, 1.0f, 2.45f}, {0, 0.95f, 0});
  auto& sound = vehicle.AddComponent<PlayerCollisionSound>();
  // Awake subscribes through this handle and the first OnEnable copies maxPlayCount, so both have
  // to be set before the component wakes.
  sound.obstacleCollisionCollider = &parts.contact;
  sound.soundType = SoundType::Dirt;
  sound.maxPlayCount = 3;
  sound.countdownSec = 0.5f;

  // The wheels turn for the ride, hung on the tractor's two authored events.
  auto& wheelsAnimator = Wheels(vehicle,
                                {{{0.82f, 0.65f, 0.55f}, look.tractorBigWheel},
                                 {{-0.82f, 0.65f, 0.55f}, look.tractorBigWheel},
                                 {{0.62f, 0.38f, -1.05f}, look.tractorSmallWheel},
                                 {{-0.62f, 0.38f, -1.05f}, look.tractorSmallWheel}},
                                1.2f, look);
  // The callbacks capture a handle and not the reference, so an event raised after the animator is
  // gone does nothing.
  const engine::Handle<engine::animation::Animator> turning(&wheelsAnimator);
  tractor.onPlayerTouchCart.Subscribe(wheelsAnimator, [turning] {
    if (auto* a = turning.Get()) a->SetTrigger(HorseCartAnimationController::MoveTrigger);
  });
  tractor.onPlayerTouchCartFinish.Subscribe(wheelsAnimator, [turning] {
    if (auto* a = turning.Get()) a->SetTrigger(HorseCartAnimationController::IdleTrigger);
  });

  // The zone spans z -2.0 to 4.6 and the trailer's box ends at about 4.43, so z 5.4 clears both.
  tractor.playerNotForbiddenPosition = &Child(vehicle, "RespawnPosition", {0, 0.3f, 5.4f});
  // The 8 m drive takes the zone's front from z -2.0 to -10.0, within the 12 m registered ahead.
  Ride(tractor, root, parts, -8.0f, vibration);
  tractor.stickToRigid = &parts.body;
  tractor.moveSound = SoundType::CarEngine1;
  Zone(vehicle, {2.0f, 2.6f, 6.6f}, {0, 1.3f, 1.3f}, tractor);
}

}  // namespace

void RegisterCartTemplates(ObstacleTemplates& templates) {
  // Both builders capture this pointer, so the meshes live as long as either template is
  // registered; being const, they cannot be altered by one copy for the others.
  auto look = std::make_shared<const CartsLook>(templates.lit());
  // The ride ends 6 m ahead, the cart horse beyond.
  templates.Register("HorseCart", 5, 10, [look](GameObject& root) { BuildHorseCart(root, *look); });
  templates.Register("Tractor", 8, 12, [look](GameObject& root) { BuildTractor(root, *look); });
}

}  // namespace Obstacles
