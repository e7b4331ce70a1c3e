#include "game/horse/HorseTemplates.h"

#include "game/core/Layers.h"

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/horse/HorseColliders.h"
#include "game/horse/HorseModel.h"
#include "game/horse/HorseMoveController.h"
#include "game/horse/HorseStuckablePart.h"
#include "game/horse/Landing.h"

namespace Horse {
namespace {

using engine::GameObject;
using engine::render::Material;
using engine::render::MeshPtr;
namespace Meshes = engine::render::Meshes;

constexpr const char* kPlayerTag = "Player";

// The rig, standing on y = 0. The pieces are laid out facing +z under "Rig", which turns them
// round to face -z: the catalogue's jump vector leans towards -z and its spin (about the
// body's x axis) somersaults a horse facing -z forwards, so the horse travels head first. A
// pony-sized horse: standing, the torso's centre is below the move controller's turning height (0.7
// m), so a horse at rest on flat ground at y = 0 does not spin; every jump lifts it above.
constexpr float kLift = 0.02f;  // clearance so the hooves do not start inside the ground
constexpr glm::vec3 kTorsoSize{0.36f, 0.34f, 0.9f};
constexpr float kTorsoY = 0.63f + kLift;
constexpr float kLegTopY = kTorsoY - 0.15f;
constexpr float kUpperLegLength = 0.22f;
constexpr float kLowerLegLength = kLegTopY - kUpperLegLength - kLift;
constexpr float kLegRadius = 0.055f;
constexpr float kLegX = 0.11f;
constexpr float kLegZ = 0.32f;
constexpr float kNeckLength = 0.34f;
constexpr float kNeckTilt = 40.0f;  // degrees forward from upright
constexpr glm::vec3 kNeckPos{0, kTorsoY + 0.24f, 0.5f};
constexpr glm::vec3 kHeadSize{0.17f, 0.19f, 0.36f};
constexpr glm::vec3 kHeadPos{0, kTorsoY + 0.30f, 0.72f};
constexpr float kHeadTilt = 25.0f;  // nose down
constexpr glm::vec3 kTailPos{0, kTorsoY + 0.02f, -0.56f};
constexpr float kTailTilt = -35.0f;  // hangs backwards and down
constexpr float kTailLength = 0.3f;

// Masses kept within a factor of ten of their neighbours: Bullet's solver goes soft and
// jittery on larger ratios across a joint.
constexpr float kTorsoMass = 4.0f;
constexpr float kNeckMass = 1.2f;
constexpr float kHeadMass = 0.8f;
constexpr float kUpperLegMass = 0.8f;
constexpr float kLowerLegMass = 0.5f;
constexpr float kTailMass = 0.4f;

glm::mat4 At(glm::vec3 p, glm::vec3 euler = glm::vec3(0), glm::vec3 s = glm::vec3(1)) {
  glm::mat4 m = glm::translate(glm::mat4(1), p);
  m *= glm::mat4_cast(engine::EulerDegrees(euler));
  return glm::scale(m, s);
}

struct Builder {
  GameObject& root;
  const HorseSkinLook& look;
  GameObject& rig;
  std::vector<engine::Handle<engine::Rigidbody>> bodies;
  std::vector<engine::Handle<HorsePart>> parts;
  std::vector<engine::Handle<HorseStuckablePart>> stuckables;
  std::vector<engine::Handle<engine::render::MeshRenderer>> renderers;
  engine::render::MaterialPtr material = Material::Lit(engine::Color::White());

  Builder(GameObject& r, const HorseSkinLook& l)
      : root(r), look(l), rig(r.engine().CreateObject("Rig", &r.transform())) {
    rig.transform().SetLocalEulerAngles({0, 180, 0});
  }

  GameObject& Child(const std::string& name, GameObject& parent, glm::vec3 localPos,
                    glm::vec3 localEuler = glm::vec3(0)) {
    GameObject& o = root.engine().CreateObject(name, &parent.transform());
    o.transform().SetLocalPosition(localPos);
    o.transform().SetLocalEulerAngles(localEuler);
    return o;
  }

  // A rig body: kinematic until the horse's first jump.
  GameObject& Body(const std::string& name, glm::vec3 pos, glm::vec3 euler, float mass) {
    GameObject& o = Child(name, rig, pos, euler);
    o.SetTag(kPlayerTag);
    o.SetLayer(Layers::kHorse);
    auto& body = o.AddComponent<engine::Rigidbody>();
    body.SetMass(mass);
    body.SetIsKinematic(true);
    body.SetAngularDrag(0.3f);
    bodies.emplace_back(&body);
    parts.emplace_back(&o.AddComponent<HorsePart>());
    stuckables.emplace_back(&o.AddComponent<HorseStuckablePart>());  // any piece can be caught
    return o;
  }

  void Visual(GameObject& on, const std::vector<engine::render::MeshPart>& pieces) {
    auto mesh = Meshes::Combine(pieces);
    mesh->Flatten();
    GameObject& v = Child("Visual", on, glm::vec3(0));
    renderers.emplace_back(&v.AddComponent<engine::render::MeshRenderer>(mesh, material));
  }

  template <class ColliderT>
  HorseBodyCollider& Sensor(const std::string& name, GameObject& on, glm::vec3 localPos,
                            ColliderT*& collider) {
    GameObject& o = Child(name, on, localPos);
    o.SetTag(kPlayerTag);
    o.SetLayer(Layers::kHorseSensor);
    collider = &o.AddComponent<ColliderT>();
    collider->SetIsTrigger(true);
    return o.AddComponent<HorseBodyCollider>();
  }
  HorseBodyCollider& BoxSensor(const std::string& name, GameObject& on, glm::vec3 localPos,
                               glm::vec3 size) {
    engine::BoxCollider* box = nullptr;
    auto& sensor = Sensor(name, on, localPos, box);
    box->SetSize(size);
    return sensor;
  }
  HorseBodyCollider& SphereSensor(const std::string& name, GameObject& on, glm::vec3 localPos,
                                  float radius) {
    engine::SphereCollider* sphere = nullptr;
    auto& sensor = Sensor(name, on, localPos, sphere);
    sphere->SetRadius(radius);
    return sensor;
  }
};

template <class JointT>
JointT& Join(GameObject& child, GameObject& parent, glm::vec3 anchor) {
  auto& joint = child.AddComponent<JointT>();
  joint.SetConnectedBody(parent.GetComponent<engine::Rigidbody>());
  joint.SetAnchor(anchor);
  return joint;
}

engine::Color Lerp(engine::Color a, engine::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

std::shared_ptr<engine::animation::AnimatorController> IdleController(GameObject& torso,
                                                                      GameObject& neck,
                                                                      GameObject& head,
                                                                      GameObject& tail) {
  using engine::animation::AnimationClip;
  auto idle = std::make_shared<AnimationClip>();
  idle->name = "Idle";
  idle->loop = true;
  auto path = [](GameObject& o) { return "Rig/" + o.name(); };
  const glm::vec3 t = torso.transform().localPosition();
  const glm::vec3 n = neck.transform().localEulerAngles();
  const glm::vec3 h = head.transform().localEulerAngles();
  const glm::vec3 tl = tail.transform().localEulerAngles();
  // Breathing: the torso rises a little; the head nods and the tail swishes.
  idle->TrackFor(path(torso)).position.keys = {
      {0.0f, t}, {1.0f, t + glm::vec3(0, 0.012f, 0)}, {2.0f, t}};
  idle->TrackFor(path(neck)).rotation.keys = {{0.0f, n}, {1.0f, n + glm::vec3(4, 0, 0)}, {2.0f, n}};
  idle->TrackFor(path(head)).rotation.keys = {
      {0.0f, h}, {0.5f, h + glm::vec3(6, 3, 0)}, {1.5f, h + glm::vec3(-2, -3, 0)}, {2.0f, h}};
  idle->TrackFor(path(tail)).rotation.keys = {
      {0.0f, tl}, {0.6f, tl + glm::vec3(0, 0, 14)}, {1.2f, tl + glm::vec3(0, 0, -14)}, {2.0f, tl}};
  auto controller = std::make_shared<engine::animation::AnimatorController>();
  controller->AddState("Idle", idle);
  controller->AddParameter("Idle", engine::animation::ParameterType::Int);
  return controller;
}

}  // namespace

void BuildHorse(GameObject& root, const HorseSkinLook& look) {
  Builder b(root, look);
  const engine::Color coat = look.coat;
  const engine::Color belly = Lerp(look.coat, look.markings, 0.25f);

  // --- bodies ---
  GameObject& torso = b.Body("Torso", {0, kTorsoY, 0}, glm::vec3(0), kTorsoMass);
  torso.AddComponent<engine::BoxCollider>().SetSize(kTorsoSize);
  b.Visual(torso, {{Meshes::RoundedBox(kTorsoSize, 0.1f, 1), At({0, 0, 0}), coat},
                   {Meshes::RoundedBox({0.3f, 0.06f, 0.7f}, 0.02f, 1),
                    At({0, -kTorsoSize.y * 0.5f, 0}), belly}});

  GameObject& neck = b.Body("Neck", kNeckPos, {kNeckTilt, 0, 0}, kNeckMass);
  {
    auto& c = neck.AddComponent<engine::CapsuleCollider>();
    c.SetRadius(0.085f);
    c.SetHeight(kNeckLength);
    b.Visual(neck, {{Meshes::Capsule(0.09f, kNeckLength + 0.04f, 6, 1), At({0, 0, 0}), coat},
                    {Meshes::RoundedBox({0.05f, kNeckLength, 0.1f}, 0.02f, 1),
                     At({0, 0.04f, -0.085f}), look.mane}});
  }

  GameObject& head = b.Body("Head", kHeadPos, {kHeadTilt, 0, 0}, kHeadMass);
  {
    head.AddComponent<engine::BoxCollider>().SetSize(kHeadSize);
    std::vector<engine::render::MeshPart> pieces = {
        {Meshes::RoundedBox(kHeadSize, 0.05f, 1), At({0, 0, 0}), coat},
        {Meshes::RoundedBox({0.15f, 0.15f, 0.12f}, 0.04f, 1), At({0, -0.02f, 0.17f}),
         Lerp(coat, look.hooves, 0.4f)},                                     // muzzle
        {Meshes::Cone(0.035f, 0.1f, 4), At({0.055f, 0.13f, -0.12f}), coat},  // ears
        {Meshes::Cone(0.035f, 0.1f, 4), At({-0.055f, 0.13f, -0.12f}), coat},
        {Meshes::Box({0.03f, 0.04f, 0.04f}), At({0.087f, 0.04f, 0.02f}), look.hooves},  // eyes
        {Meshes::Box({0.03f, 0.04f, 0.04f}), At({-0.087f, 0.04f, 0.02f}), look.hooves},
        {Meshes::RoundedBox({0.05f, 0.06f, 0.14f}, 0.02f, 1), At({0, 0.1f, -0.1f}),
         look.mane},  // forelock
    };
    if (look.hasBlaze)
      pieces.push_back({Meshes::Box({0.04f, 0.02f, 0.26f}), At({0, 0.095f, 0.04f}), look.markings});
    b.Visual(head, pieces);
  }

  GameObject& tail = b.Body("Tail", kTailPos, {kTailTilt - 90.0f, 0, 0}, kTailMass);
  {
    auto& c = tail.AddComponent<engine::CapsuleCollider>();
    c.SetRadius(0.04f);
    c.SetHeight(kTailLength);
    b.Visual(tail,
             {{Meshes::Capsule(0.055f, kTailLength + 0.04f, 5, 1), At({0, 0.02f, 0}), look.mane}});
  }

  struct Leg {
    const char* name;
    float x, z;
    bool front;
  };
  const Leg legs[4] = {{"FrontLeft", -kLegX, kLegZ, true},
                       {"FrontRight", kLegX, kLegZ, true},
                       {"HindLeft", -kLegX, -kLegZ, false},
                       {"HindRight", kLegX, -kLegZ, false}};
  std::vector<engine::Handle<HorseBodyCollider>> hooves;
  for (const Leg& leg : legs) {
    const std::string n = leg.name;
    GameObject& upper = b.Body(n + "Upper", {leg.x, kLegTopY - kUpperLegLength * 0.5f, leg.z},
                               glm::vec3(0), kUpperLegMass);
    auto& uc = upper.AddComponent<engine::CapsuleCollider>();
    uc.SetRadius(kLegRadius + 0.01f);
    uc.SetHeight(kUpperLegLength);
    b.Visual(upper, {{Meshes::Capsule(kLegRadius + 0.015f, kUpperLegLength + 0.06f, 6, 1),
                      At({0, 0.02f, 0}), coat}});
    auto& hip = Join<engine::ConeTwistJoint>(upper, torso, {0, kUpperLegLength * 0.5f, 0});
    hip.SetAxis({0, 1, 0});
    hip.SetLimits(35, 20, 10);

    GameObject& lower = b.Body(n + "Lower", {leg.x, kLift + kLowerLegLength * 0.5f, leg.z},
                               glm::vec3(0), kLowerLegMass);
    auto& lc = lower.AddComponent<engine::CapsuleCollider>();
    lc.SetRadius(kLegRadius);
    lc.SetHeight(kLowerLegLength);
    lc.SetFriction(0.9f);
    const engine::Color sock = look.hasSocks ? look.markings : coat;
    b.Visual(lower, {{Meshes::Capsule(kLegRadius, kLowerLegLength, 6, 1), At({0, 0.01f, 0}), sock},
                     {Meshes::Cylinder(kLegRadius + 0.012f, 0.06f, 6),
                      At({0, -kLowerLegLength * 0.5f + 0.03f, 0}), look.hooves}});
    auto& knee = Join<engine::HingeJoint>(lower, upper, {0, kLowerLegLength * 0.5f, 0});
    knee.SetAxis({1, 0, 0});
    // Front knees fold the hoof backwards, hocks forwards.
    if (leg.front)
      knee.SetLimits(true, -10, 100);
    else
      knee.SetLimits(true, -100, 10);
    hooves.emplace_back(
        &b.SphereSensor("HoofSensor", lower, {0, -kLowerLegLength * 0.5f + 0.02f, 0}, 0.07f));
  }

  auto& neckJoint = Join<engine::ConeTwistJoint>(neck, torso, {0, -kNeckLength * 0.5f, 0});
  neckJoint.SetAxis({0, 1, 0});
  neckJoint.SetLimits(30, 25, 15);
  auto& headJoint = Join<engine::HingeJoint>(head, neck, {0, 0.06f, -0.16f});
  headJoint.SetAxis({1, 0, 0});
  headJoint.SetLimits(true, -35, 35);
  auto& tailJoint = Join<engine::ConeTwistJoint>(tail, torso, {0, -kTailLength * 0.5f, 0});
  tailJoint.SetAxis({0, 1, 0});
  tailJoint.SetLimits(40, 40, 10);

  // --- sensors ---
  // Top: the back and the poll of the head; touching the ground there kills the horse.
  auto& back = b.BoxSensor("BackSensor", torso, {0, kTorsoSize.y * 0.5f + 0.01f, -0.05f},
                           {0.24f, 0.06f, 0.62f});
  auto& poll = b.SphereSensor("PollSensor", head, {0, 0.1f, -0.1f}, 0.055f);
  // Bottom: the four hooves and the underside, a narrow box from the belly down to just above
  // the hooves, so that a landing on the feet enters it even with straight legs while a horse
  // lying on its side does not (it is narrower than the torso).
  const float undersideTop = -kTorsoSize.y * 0.5f + 0.03f;
  const float undersideBottom = kLift + 0.005f - kTorsoY;  // 5 mm above the hooves' soles
  auto& underside =
      b.BoxSensor("UndersideSensor", torso, {0, (undersideTop + undersideBottom) * 0.5f, 0},
                  {0.16f, undersideTop - undersideBottom, 0.72f});
  // Landing grades: the underside, the whole head, the rump.
  auto& headLanding =
      b.BoxSensor("HeadLandingSensor", head, glm::vec3(0), kHeadSize + glm::vec3(0.03f));
  auto& rump = b.SphereSensor("RumpSensor", torso, {0, -0.04f, -kTorsoSize.z * 0.5f}, 0.15f);

  // Spike decorations, shown while the horse carries the spike status effect.
  std::vector<engine::Handle<GameObject>> spikes;
  {
    const glm::vec3 spots[] = {{0.08f, 0.17f, 0.2f}, {-0.1f, 0.17f, -0.1f},
                               {0.19f, 0.05f, 0.0f}, {-0.19f, 0.0f, 0.25f},
                               {0.0f, 0.17f, -0.3f}, {0.19f, -0.02f, -0.3f}};
    const glm::vec3 tilts[] = {{-15, 0, -10}, {10, 0, 15}, {0, 0, -80},
                               {0, 0, 80},    {20, 0, 0},  {0, 0, -75}};
    auto spikeMesh = Meshes::Cone(0.018f, 0.12f, 4);
    const engine::Color spikeColor{0.35f, 0.6f, 0.3f, 1};
    for (int i = 0; i < 6; ++i) {
      GameObject& s = b.Child("Spike", torso, spots[i], tilts[i]);
      auto mesh = Meshes::Combine({{spikeMesh, At({0, 0.05f, 0}), spikeColor}});
      mesh->Flatten();
      b.renderers.emplace_back(&s.AddComponent<engine::render::MeshRenderer>(mesh, b.material));
      s.SetActive(false);
      spikes.emplace_back(&s);
    }
  }

  // --- components on the root ---
  auto& move = root.AddComponent<HorseMoveController>();
  move.playerJumpPart = &torso;

  auto& control = root.AddComponent<HorsePlayerControlCollider>();
  control.topColliders = {&back, &poll};
  control.botColliders = hooves;
  control.botColliders.emplace_back(&underside);

  auto& landing = root.AddComponent<HorseLandingColliders>();
  landing.botColliders = &underside;
  landing.headColliders = &headLanding;
  landing.assColliders = &rump;

  auto& view = root.AddComponent<HorseViewEffect>();
  view.spikes = spikes;

  auto& blink = root.AddComponent<RespawnBlinkingRenderer>();
  blink.renderers = b.renderers;

  auto& rigOwner = root.AddComponent<HorseRigidModelController>();
  rigOwner.moveController = &move;
  rigOwner.controlCollider = &control;
  rigOwner.landingColliders = &landing;
  rigOwner.viewEffects = &view;
  rigOwner.rigidBodies = b.bodies;
  rigOwner.horseParts = b.parts;
  rigOwner.horseStuckableParts = b.stuckables;
  rigOwner.stuckObject = &torso;

  auto& animator =
      root.AddComponent<engine::animation::Animator>(IdleController(torso, neck, head, tail));
  auto& model = root.AddComponent<HorseModel>();
  model.animator = &animator;
  model.skinsRoot = &b.rig;
  model._horseRigidModelController = &rigOwner;
  model._respawnBlinkingController = &blink;
}

void RegisterHorseTemplates(engine::Engine& engine) {
  engine.templates().Register(kDefaultHorseTemplate,
                              [](GameObject& root) { BuildHorse(root, HorseSkinLook{}); });
}

}  // namespace Horse
