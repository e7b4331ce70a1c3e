/*
 * Builds horses in code and registers two templates for each skin, a full horse and a figure of
 * drawn pieces alone. BuildHorse makes the jointed bodies, colliders and trigger sensors through
 * Builder, which gathers handles to them, and then hands those handles to the components it adds
 * to the root. Bodies must exist before the joints that link them, and the idle clip is made after
 * the bodies because it reads their poses. In the registered templates the meshes come from one
 * library that is filled on demand and shared by the callbacks, so a horse and its figure draw the
 * same ones.
 */
#include "game/horse/HorseTemplates.h"

#include "game/core/Layers.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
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
#include "game/horse/SkinNames.h"
#include "game/horse/skins/SkinLooks.h"

namespace Horse {
namespace {

using engine::GameObject;
using namespace Rig;
using engine::render::Material;
using engine::render::MeshPtr;
namespace Meshes = engine::render::Meshes;

constexpr const char* kPlayerTag = "Player";

// A point is scaled first, then rotated, then moved, so the position is not affected by the angles
// or the scale.
glm::mat4 At(glm::vec3 p, glm::vec3 euler = glm::vec3(0), glm::vec3 s = glm::vec3(1)) {
  glm::mat4 m = glm::translate(glm::mat4(1), p);
  m *= glm::mat4_cast(engine::EulerDegrees(euler));
  return glm::scale(m, s);
}

// Makes the objects of one horse and keeps the lists that BuildHorse later hands to the root's
// components. It holds references to the root and the meshes, so both must outlive it; it is meant
// to live for one BuildHorse call.
struct Builder {
  GameObject& root;
  const Skins::PieceMeshes& meshes;
  GameObject& rig;
  std::vector<engine::Handle<engine::Rigidbody>> bodies;
  std::vector<engine::Handle<HorsePart>> parts;
  std::vector<engine::Handle<HorseStuckablePart>> stuckables;
  std::vector<engine::Handle<engine::render::MeshRenderer>> renderers;
  engine::render::MaterialPtr material = Material::Lit(engine::Color::White());

  Builder(GameObject& r, const Skins::PieceMeshes& m)
      : root(r), meshes(m), rig(r.engine().CreateObject("Rig", &r.transform())) {
    // Pieces are laid out with the front legs at +z; this half turn makes the finished horse face
    // -z in the root's space.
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
    // These three lists grow together, one entry per call, so the same index means the same piece
    // in each: torso, neck, head, tail, then the upper and lower part of each leg, 12 in all.
    bodies.emplace_back(&body);
    parts.emplace_back(&o.AddComponent<HorsePart>());
    stuckables.emplace_back(&o.AddComponent<HorseStuckablePart>());  // any piece can be caught
    return o;
  }

  // The look's drawn mesh of that piece, on a child of its body.
  void Visual(GameObject& on, Rig::Piece piece) {
    // No offset or turn of its own, so the mesh follows the body's pose exactly.
    GameObject& v = Child("Visual", on, glm::vec3(0));
    renderers.emplace_back(
        &v.AddComponent<engine::render::MeshRenderer>(meshes[static_cast<int>(piece)], material));
  }

  // The collider comes back through the pointer reference, which also tells the template which
  // type to add; BoxSensor and SphereSensor then set its size. Sensors get a layer of their own,
  // apart from the solid bodies, and being triggers they report touches without pushing anything.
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

// Past these a rig joint is put back after the step: the solver alone lets a light leg stopped
// short by an impact, or a piece jerked by a catch, open its joint by a decimetre or bend it
// tens of degrees past its limit.
constexpr float kProjectionDistance = 0.015f;  // m
constexpr float kProjectionAngle = 7.0f;  // degrees

// The joint sits on the child and its anchor is in the child's space. Both objects must already
// have a Rigidbody, which is why the pieces come from Builder::Body first.
template <class JointT>
JointT& Join(GameObject& child, GameObject& parent, glm::vec3 anchor) {
  auto& joint = child.AddComponent<JointT>();
  joint.SetConnectedBody(parent.GetComponent<engine::Rigidbody>());
  joint.SetAnchor(anchor);
  joint.SetProjection(kProjectionDistance, kProjectionAngle);
  return joint;
}

// The keys are offsets from the poses the pieces have at the time of the call, so pose the pieces
// first. Each track ends at 2 s on the value it began with, so the loop shows no jump.
std::shared_ptr<engine::animation::AnimatorController> IdleController(GameObject& torso,
                                                                      GameObject& neck,
                                                                      GameObject& head,
                                                                      GameObject& tail) {
  using engine::animation::AnimationClip;
  auto idle = std::make_shared<AnimationClip>();
  idle->name = "Idle";
  idle->loop = true;
  // Clip paths start at the object that carries the Animator, the root, so this holds only for
  // pieces placed directly under "Rig".
  auto path = [](GameObject& o) { return "Rig/" + o.name(); };
  const glm::vec3 t = torso.transform().localPosition();
  const glm::vec3 n = neck.transform().localEulerAngles();
  const glm::vec3 h = head.transform().localEulerAngles();
  const glm::vec3 tl = tail.transform().localEulerAngles();
  // Breathing: the torso rises a little; the head nods and the tail swishes.
  idle->TrackFor(path(torso)).position.keys = {
      {0.0f, t}, {1.0f, t + glm::vec3(0, 0.012f, 0)}, {2.0f, t}};
  idle->TrackFor(path(neck)).rotation.keys = {{0.0f, n}, {1.0f, n + glm::vec3(4, 0, 0)}, {2.0f, n}};
  // The pitch swings from 6 degrees over the rest pose at 0.5 s to 2 under it at 1.5 s, while the
  // yaw goes from 3 to -3.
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

void BuildHorse(GameObject& root, const Skins::PieceMeshes& meshes) {
  using Rig::Piece;
  Builder b(root, meshes);

  // --- bodies ---
  GameObject& torso = b.Body("Torso", {0, kTorsoY, 0}, glm::vec3(0), kTorsoMass);
  torso.AddComponent<engine::BoxCollider>().SetSize(kTorsoSize);
  b.Visual(torso, Piece::Torso);

  GameObject& neck = b.Body("Neck", kNeckPos, {kNeckTilt, 0, 0}, kNeckMass);
  {
    auto& c = neck.AddComponent<engine::CapsuleCollider>();
    c.SetRadius(0.085f);
    c.SetHeight(kNeckLength);
    b.Visual(neck, Piece::Neck);
  }

  GameObject& head = b.Body("Head", kHeadPos, {kHeadTilt, 0, 0}, kHeadMass);
  {
    head.AddComponent<engine::BoxCollider>().SetSize(kHeadSize);
    b.Visual(head, Piece::Head);
  }

  // The capsule's long axis is y. Turning it -90 degrees about x points its upper end to -z,
  // behind the horse, and kTailTilt is the deviation from that level line.
  GameObject& tail = b.Body("Tail", kTailPos, {kTailTilt - 90.0f, 0, 0}, kTailMass);
  {
    auto& c = tail.AddComponent<engine::CapsuleCollider>();
    c.SetRadius(0.04f);
    c.SetHeight(kTailLength);
    b.Visual(tail, Piece::Tail);
  }

  // One row per leg, in the rig's own space: left is -x and front is +z, before the rig's half
  // turn.
  struct Leg {
    const char* name;
    float x, z;
    bool front;
    Piece upper, lower;
  };
  const Leg legs[4] = {
      {"FrontLeft", -kLegX, kLegZ, true, Piece::FrontLeftUpper, Piece::FrontLeftLower},
      {"FrontRight", kLegX, kLegZ, true, Piece::FrontRightUpper, Piece::FrontRightLower},
      {"HindLeft", -kLegX, -kLegZ, false, Piece::HindLeftUpper, Piece::HindLeftLower},
      {"HindRight", kLegX, -kLegZ, false, Piece::HindRightUpper, Piece::HindRightLower}};
  std::vector<engine::Handle<HorseBodyCollider>> hooves;
  for (const Leg& leg : legs) {
    const std::string n = leg.name;
    // A body's position is its centre, so half the length is taken off to put the upper end at
    // kLegTopY. The hip anchor, half a length above the centre, lands on that same height.
    GameObject& upper = b.Body(n + "Upper", {leg.x, kLegTopY - kUpperLegLength * 0.5f, leg.z},
                               glm::vec3(0), kUpperLegMass);
    auto& uc = upper.AddComponent<engine::CapsuleCollider>();
    uc.SetRadius(kLegRadius + 0.01f);
    uc.SetHeight(kUpperLegLength);
    b.Visual(upper, leg.upper);
    auto& hip = Join<engine::ConeTwistJoint>(upper, torso, {0, kUpperLegLength * 0.5f, 0});
    hip.SetAxis({0, 1, 0});
    hip.SetLimits(35, 20, 10);

    // Half the length above kLift puts the sole of the hoof exactly at kLift, a height the
    // underside sensor below also relies on. The knee anchor is this piece's upper end.
    GameObject& lower = b.Body(n + "Lower", {leg.x, kLift + kLowerLegLength * 0.5f, leg.z},
                               glm::vec3(0), kLowerLegMass);
    auto& lc = lower.AddComponent<engine::CapsuleCollider>();
    lc.SetRadius(kLegRadius);
    lc.SetHeight(kLowerLegLength);
    lc.SetFriction(0.9f);
    b.Visual(lower, leg.lower);
    auto& knee = Join<engine::HingeJoint>(lower, upper, {0, kLowerLegLength * 0.5f, 0});
    knee.SetAxis({1, 0, 0});
    // Front knees fold the hoof backwards, hocks forwards.
    if (leg.front)
      knee.SetLimits(true, -10, 100);
    else
      knee.SetLimits(true, -100, 10);
    // The centre is 2 cm above the sole and the radius 7 cm, so the sensor reaches 5 cm below the
    // hoof and feels the ground slightly before the solid leg meets it.
    hooves.emplace_back(
        &b.SphereSensor("HoofSensor", lower, {0, -kLowerLegLength * 0.5f + 0.02f, 0}, 0.07f));
  }

  // The anchor is the neck's lower end, half a length down its own axis, so the neck swings from
  // the torso.
  auto& neckJoint = Join<engine::ConeTwistJoint>(neck, torso, {0, -kNeckLength * 0.5f, 0});
  neckJoint.SetAxis({0, 1, 0});
  neckJoint.SetLimits(30, 25, 15);
  // The hinge is above and behind the middle of the head, where it meets the neck, so the head
  // nods about that point and not about its centre.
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
  // Taking off kTorsoY turns a height in the rig into one in the torso's space, which works
  // because the torso is built without any tilt. The box then spans from here to 3 cm inside the
  // belly: its centre is the mean of the two ends and its height their difference.
  const float undersideBottom = kLift + 0.005f - kTorsoY;  // 5 mm above the hooves' soles
  auto& underside =
      b.BoxSensor("UndersideSensor", torso, {0, (undersideTop + undersideBottom) * 0.5f, 0},
                  {0.16f, undersideTop - undersideBottom, 0.72f});
  // Landing grades: the underside, the whole head, the rump.
  auto& headLanding =
      b.BoxSensor("HeadLandingSensor", head, glm::vec3(0), kHeadSize + glm::vec3(0.03f));
  // Centred on the rear face of the torso, so the sphere stands out 15 cm behind it.
  auto& rump = b.SphereSensor("RumpSensor", torso, {0, -0.04f, -kTorsoSize.z * 0.5f}, 0.15f);

  // Spike decorations, shown while the horse carries the spike status effect.
  std::vector<engine::Handle<GameObject>> spikes;
  {
    // Spots and tilts pair up by index, and the loop below counts to 6, so a spike added or
    // removed changes both tables and the count. The third spike, at x 0.19 with a roll of -80
    // degrees, points outwards to +x; the fourth is its counterpart at -x.
    const glm::vec3 spots[] = {{0.08f, 0.17f, 0.2f}, {-0.1f, 0.17f, -0.1f},
                               {0.19f, 0.05f, 0.0f}, {-0.19f, 0.0f, 0.25f},
                               {0.0f, 0.17f, -0.3f}, {0.19f, -0.02f, -0.3f}};
    const glm::vec3 tilts[] = {{-15, 0, -10}, {10, 0, 15}, {0, 0, -80},
                               {0, 0, 80},    {20, 0, 0},  {0, 0, -75}};
    auto spikeMesh = Meshes::Cone(0.018f, 0.12f, 4);
    const engine::Color spikeColor{0.35f, 0.6f, 0.3f, 1};
    for (int i = 0; i < 6; ++i) {
      GameObject& s = b.Child("Spike", torso, spots[i], tilts[i]);
      // The 5 cm shift is along the cone's own axis, before the tilt of its object applies, so the
      // spike stands out from its spot whichever way it leans.
      auto mesh = Meshes::Combine({{spikeMesh, At({0, 0.05f, 0}), spikeColor}});
      mesh->Flatten();
      // Spikes go into the same list as the pieces, so the blinking component handles them along
      // with the horse.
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
  // The control gets five bottom sensors, the hooves and the underside.
  control.botColliders.emplace_back(&underside);

  auto& landing = root.AddComponent<HorseLandingColliders>();
  // Only the underside box feeds the bottom grade; a hoof sensor alone does not raise it.
  landing.botColliders = &underside;
  landing.headColliders = &headLanding;
  landing.assColliders = &rump;

  auto& view = root.AddComponent<HorseViewEffect>();
  view.spikes = spikes;

  auto& blink = root.AddComponent<RespawnBlinkingRenderer>();
  // Taken once every renderer exists, 12 pieces and 6 spikes; one added to the builder after this
  // would not blink.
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

// Builds a new set of meshes on each call, outside the library the registered templates share.
void BuildHorse(GameObject& root, const HorseSkinLook& colours) {
  BuildHorse(root, Skins::BuildMeshes(Skins::Look("", colours)));
}

// Poses come from kRest, indexed by piece like the meshes, while BuildHorse places its bodies
// itself. A pose changed directly in one of them does not reach the other.
void BuildFigure(GameObject& root, const Skins::PieceMeshes& meshes) {
  GameObject& rig = root.engine().CreateObject("Rig", &root.transform());
  rig.transform().SetLocalEulerAngles({0, 180, 0});
  auto material = Material::Lit(engine::Color::White());
  for (int i = 0; i < kPieceCount; ++i) {
    const Rest& rest = kRest[static_cast<size_t>(i)];
    GameObject& piece = root.engine().CreateObject(rest.name, &rig.transform());
    piece.transform().SetLocalPosition(rest.position);
    piece.transform().SetLocalEulerAngles(rest.euler);
    GameObject& visual = root.engine().CreateObject("Visual", &piece.transform());
    visual.AddComponent<engine::render::MeshRenderer>(meshes[static_cast<size_t>(i)], material);
  }
}

std::string FigureTemplateName(const std::string& model) {
  return model + "_Figure";
}

void RegisterHorseTemplates(engine::Engine& engine) {
  // Registering costs no look: the looks are made when a horse template is first used, and
  // each look's meshes when its own is, then shared by every copy (respawns and the gallery's
  // rows of horses build none, and copies of one skin draw in one batch per piece).
  struct Library {
    std::optional<std::vector<Skins::Look>> looks;
    std::map<std::string, Skins::PieceMeshes, std::less<>> meshes;
    // Returns the stored meshes or builds and stores them. The reference stays valid while other
    // models are added, since a std::map does not move its entries.
    const Skins::PieceMeshes& MeshesOf(const std::string& model) {
      if (auto it = meshes.find(model); it != meshes.end()) return it->second;
      if (!looks) looks = Skins::AllLooks();
      const auto look = std::find_if(looks->begin(), looks->end(),
                                     [&](const Skins::Look& l) { return l.model == model; });
      // An unknown name still gets an entry, so the error is logged once for that model and later
      // calls find the stored meshes.
      if (look == looks->end())
        engine::Log::Error(
            fmt::format("[Horse] No look is named {}: the standard horse is drawn", model));
      return meshes
          .emplace(model, Skins::BuildMeshes(look != looks->end() ? *look : Skins::Look(model)))
          .first->second;
    }
  };
  // Each callback holds a share of the library, which keeps it alive after this function returns.
  auto library = std::make_shared<Library>();
  for (const auto& skin : Utilities::Json::EnumNames<Managers::ShopManager::Skin>::kNames) {
    const std::string model = SkinTemplateName(skin.value);
    // The name is captured by value because the loop's string is gone by the time the template is
    // first used.
    engine.templates().Register(
        model, [library, model](GameObject& root) { BuildHorse(root, library->MeshesOf(model)); });
    engine.templates().Register(FigureTemplateName(model), [library, model](GameObject& root) {
      BuildFigure(root, library->MeshesOf(model));
    });
  }
}

// The result is also the key MeshesOf searches the looks by, so a look's model name has to match
// it exactly.
std::string SkinTemplateName(Managers::ShopManager::Skin skin) {
  return "Horse_" + std::string(SkinCodeName(skin));
}

}  // namespace Horse
