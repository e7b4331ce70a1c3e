/*
 * Fills an engine with a sample scene: camera, sun, scenery, falling rigid bodies, two particle
 * systems and an animated figure. BuildRenderDemo places everything once, the visible meshes
 * through Shape, and components then keep the scene going. DemoDropper returns bodies to their
 * starting pose, and DemoHopper sets the trigger that takes the figure from Idle to Hop. Object
 * names matter, since the clips find the figure's parts by them.
 */
#include "engine/render/RenderDemo.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"

namespace engine::render {
namespace {

// Lifts its rigid body back to where it started every few seconds and lets it fall again, so
// the demo keeps dropping things.
class DemoDropper : public Component {
 public:
  float period = 6.0f;
  glm::vec3 spin{0};  // a little spin on every drop, so the shapes tumble

  // The pose to return to is wherever the object was placed; Drop runs here too, so the first fall
  // already spins.
  void Start() override {
    start_ = transform().position();
    rotation_ = transform().rotation();
    Drop();
  }
  void Update() override {
    timer_ += engine().time().deltaTime();
    if (timer_ < period) return;
    timer_ = 0;
    transform().SetPositionAndRotation(start_, rotation_);
    Drop();
  }

 private:
  void Drop() {
    // The fall must begin from rest, so speed gained earlier is cleared; WakeUp is for a body that
    // has gone to sleep on the ground. Without a Rigidbody only the pose is reset.
    if (auto* body = GetComponent<Rigidbody>()) {
      body->SetVelocity(glm::vec3(0));
      body->SetAngularVelocity(spin);
      body->WakeUp();
    }
  }
  glm::vec3 start_{0};
  glm::quat rotation_{1, 0, 0, 0};
  float timer_ = 0;
};

// Fires the figure's "Start" trigger every few seconds.
class DemoHopper : public Component {
 public:
  float every = 2.5f;
  void Update() override {
    timer_ += engine().time().deltaTime();
    if (timer_ >= every) {
      timer_ = 0;
      if (auto* a = GetComponent<animation::Animator>()) a->SetTrigger(kStart);
    }
  }

 private:
  // Must hash the same text as the parameter and condition in BuildFigure, or the hop never
  // starts.
  static inline const int kStart = animation::Animator::StringToHash("Start");
  float timer_ = 0;
};

// Takes red, green, blue from the high byte down, always opaque: 0xFF5A5F becomes about (1, 0.353,
// 0.373).
Color Hex(unsigned rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
          1};
}

// The position is local to the parent. Mesh and material are shared pointers, so many objects can
// draw the same ones.
GameObject& Shape(Engine& e, const std::string& name, MeshPtr mesh, const MaterialPtr& mat,
                  glm::vec3 at, Transform* parent = nullptr) {
  GameObject& o = e.CreateObject(name, parent);
  o.transform().SetLocalPosition(at);
  o.AddComponent<MeshRenderer>(std::move(mesh), mat);
  return o;
}

glm::mat4 At(glm::vec3 p, glm::vec3 s = glm::vec3(1)) {
  return glm::scale(glm::translate(glm::mat4(1), p), s);
}

MeshPtr Tree(float height, Color leaves, Color trunk) {
  auto crown = Meshes::Cone(0.9f, height * 0.55f, 7);
  auto top = Meshes::Cone(0.65f, height * 0.4f, 7);
  auto mesh = Meshes::Combine(
      {{Meshes::Cylinder(0.16f, height * 0.35f, 6), At({0, height * 0.175f, 0}), trunk},
       {crown, At({0, height * 0.55f, 0}), leaves},
       {top, At({0, height * 0.8f, 0}), leaves}});
  mesh->Flatten();
  return mesh;
}

void BuildFigure(Engine& e) {
  // A small four-legged figure of rounded boxes; the clip moves the body and head by name.
  auto coat = Material::Lit(Hex(0xC8743C));
  auto mane = Material::Lit(Hex(0x4A2C1A));
  auto hoof = Material::Lit(Hex(0x2E2A28));
  GameObject& root = e.CreateObject("Figure");
  root.transform().SetPosition({1.9f, 0, 4.4f});
  root.transform().SetRotation(LookRotation({-1, 0, -0.6f}));
  // Head, mane, tail and legs are its children, so a body key carries them along; the star hangs
  // on the root and does not hop.
  GameObject& body = Shape(e, "Body", Meshes::RoundedBox({0.7f, 0.6f, 1.5f}, 0.18f, 2), coat,
                           {0, 1.05f, 0}, &root.transform());
  Shape(e, "Head", Meshes::RoundedBox({0.38f, 0.42f, 0.75f}, 0.12f, 2), coat, {0, 0.55f, 0.85f},
        &body.transform())
      .transform()
      .SetLocalEulerAngles({-35, 0, 0});
  Shape(e, "Mane", Meshes::RoundedBox({0.12f, 0.5f, 0.6f}, 0.05f, 1), mane, {0, 0.45f, 0.55f},
        &body.transform());
  Shape(e, "Tail", Meshes::Capsule(0.08f, 0.7f, 6, 2), mane, {0, 0.15f, -0.85f}, &body.transform())
      .transform()
      .SetLocalEulerAngles({-30, 0, 0});
  for (int i = 0; i < 4; ++i) {
    // i % 2 picks the side and i < 2 the front pair. With the body at 1.05, a leg's centre is at
    // 0.5 and the hoof's underside at 0.02, just above the ground.
    const float x = (i % 2 ? 0.22f : -0.22f), z = (i < 2 ? 0.55f : -0.55f);
    GameObject& leg = Shape(e, "Leg" + std::to_string(i), Meshes::Capsule(0.1f, 0.85f, 8, 2), coat,
                            {x, -0.55f, z}, &body.transform());
    Shape(e, "Hoof", Meshes::Cylinder(0.12f, 0.12f, 8), hoof, {0, -0.42f, 0}, &leg.transform());
  }
  GameObject& star = Shape(e, "Star", Meshes::Sphere(0.16f, 8, 5), Material::Lit(Hex(0xFFD23F)),
                           {0, 2.2f, 0}, &root.transform());
  star.GetComponent<MeshRenderer>()->castShadows = false;

  using animation::AnimationClip;
  auto idle = std::make_shared<AnimationClip>();
  idle->name = "Idle";
  idle->loop = true;
  // Paths start below the root, which holds the Animator, so renaming a part breaks its track.
  // First and last keys match, so the loop closes without a jump.
  idle->TrackFor("Body").position.keys = {
      {0.0f, {0, 1.05f, 0}}, {0.8f, {0, 1.1f, 0}}, {1.6f, {0, 1.05f, 0}}};
  idle->TrackFor("Body/Head").rotation.keys = {
      {0.0f, {-35, 0, 0}}, {0.8f, {-20, 8, 0}}, {1.6f, {-35, 0, 0}}};
  idle->TrackFor("Star").color.keys = {
      {0.0f, Hex(0xFFD23F)}, {0.8f, Hex(0xFF6B6B)}, {1.6f, Hex(0xFFD23F)}};
  idle->TrackFor("Star").scale.keys = {
      {0.0f, glm::vec3(1)}, {0.8f, glm::vec3(1.35f)}, {1.6f, glm::vec3(1)}};
  auto hop = std::make_shared<AnimationClip>();
  hop->name = "Hop";
  hop->loop = false;
  hop->TrackFor("Body").position.keys = {
      {0.0f, {0, 1.05f, 0}}, {0.25f, {0, 1.9f, 0}}, {0.5f, {0, 1.05f, 0}}};
  hop->TrackFor("Body").rotation.keys = {
      {0.0f, {0, 0, 0}}, {0.25f, {-15, 0, 0}}, {0.5f, {0, 0, 0}}};
  hop->TrackFor("Star").color.keys = {{0.0f, Hex(0xFFFFFF)}, {0.5f, Hex(0xFFD23F)}};

  auto controller = std::make_shared<animation::AnimatorController>();
  controller->AddState("Idle", idle);
  controller->AddState("Hop", hop);
  controller->AddParameter("Start", animation::ParameterType::Trigger);
  // Idle leaves on the trigger; Hop has no condition, just an exit time, so one trigger gives one
  // hop.
  auto& toHop = controller->AddTransition("Idle", "Hop");
  toHop.conditions.push_back({animation::Animator::StringToHash("Start")});
  toHop.duration = 0.1f;
  auto& back = controller->AddTransition("Hop", "Idle");
  back.hasExitTime = true;
  back.exitTime = 1.0f;
  back.duration = 0.15f;
  root.AddComponent<animation::Animator>(controller);
  root.AddComponent<DemoHopper>();
}

}  // namespace

void BuildRenderDemo(Engine& e) {
  RenderWorld& world = RenderWorld::Of(e);
  // Back to the defaults, so values set for an earlier scene do not carry over.
  world.settings = RenderSettings{};

  GameObject& cam = e.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  auto& camera = cam.AddComponent<Camera>();
  camera.fieldOfView = 55;
  cam.transform().SetPosition({0, 7.5f, -9.5f});
  // Looks at (0, 1.2, 4), about 25 degrees downwards; the second vector repeats the position
  // above, so change both together.
  cam.transform().SetRotation(LookRotation(glm::vec3(0, 1.2f, 4.0f) - glm::vec3(0, 7.5f, -9.5f)));

  GameObject& sun = e.CreateObject("Sun");
  sun.AddComponent<DirectionalLight>();
  sun.transform().SetRotation(LookRotation({-0.45f, -1.0f, 0.55f}));

  // Ground, path and scenery.
  auto grass = Material::Lit(Hex(0x7BC950));
  auto path = Material::Lit(Hex(0xE8C07D));
  GameObject& ground = Shape(e, "Ground", Meshes::Plane(160, 160, 1), grass, {0, 0, 40});
  ground.GetComponent<MeshRenderer>()->castShadows = false;
  ground.SetTag("Ground");
  auto& floor = ground.AddComponent<BoxCollider>();
  // The plane has no thickness, so the collider is a box 1 deep, lowered by half to bring its top
  // to y = 0.
  floor.SetSize({160, 1, 160});
  floor.SetCenter({0, -0.5f, 0});
  // Thickness 0.04 centred at 0.02 lifts the top clear of the grass, so the two surfaces do not
  // flicker.
  Shape(e, "Path", Meshes::Box({3.2f, 0.04f, 160}), path, {0, 0.02f, 40})
      .GetComponent<MeshRenderer>()
      ->castShadows = false;
  auto leaves = Hex(0x3FA34D), leavesLight = Hex(0x69C24A), trunk = Hex(0x8B5A2B);
  auto treeA = Tree(3.2f, leaves, trunk), treeB = Tree(2.4f, leavesLight, trunk);
  auto white = Material::Lit(Color::White());
  for (int i = 0; i < 14; ++i) {
    const float side = i % 2 ? 1.0f : -1.0f;
    const float z = -2.0f + static_cast<float>(i) * 4.2f;
    // Scattered without randomness: (i * 7) % 5 gives 0 to 4, so trees stand 4.2 to 7.4 from the
    // middle, off the path, whose edge is at 1.6. For i = 3, x is 5.
    const float x = side * (4.2f + static_cast<float>((i * 7) % 5) * 0.8f);
    Shape(e, "Tree", i % 3 ? treeA : treeB, white, {x, 0, z})
        .transform()
        .SetLocalEulerAngles({0, static_cast<float>(i * 37), 0});
  }
  auto rock = Meshes::Sphere(0.5f, 7, 4);
  rock->Flatten();
  auto stone = Material::Lit(Hex(0xA7A9AC));
  for (int i = 0; i < 6; ++i) {
    GameObject& r = Shape(e, "Rock", rock, stone,
                          {(i % 2 ? 2.4f : -2.5f), 0.1f, 1.0f + static_cast<float>(i) * 5.5f});
    // The half height becomes 0.3, so with its centre at 0.1 a rock sits 0.2 deep in the ground.
    r.transform().SetLocalScale({1.2f, 0.6f, 0.9f});
  }
  auto fence = Material::Lit(Hex(0xFFFFFF));
  auto post = Meshes::Box({0.15f, 0.9f, 0.15f});
  auto rail = Meshes::Box({0.08f, 0.12f, 2.0f});
  for (int i = 0; i < 8; ++i) {
    // Posts stand 2 apart and rails are 2 long, centred 1 further on: the first runs from z = -4
    // to the next post at -2.
    const float z = static_cast<float>(i) * 2.0f - 4.0f;
    Shape(e, "Post", post, fence, {-3.0f, 0.45f, z});
    Shape(e, "Rail", rail, fence, {-3.0f, 0.7f, z + 1.0f});
  }

  // Falling bodies in bright colours, each dropped from its own height.
  struct Body {
    MeshPtr mesh;
    unsigned color;
    glm::vec3 at;
    float half;
  };
  const Body bodies[] = {
      {Meshes::Box({1, 1, 1}), 0xFF5A5F, {-1.3f, 4.0f, 0.5f}, 0.5f},
      {Meshes::RoundedBox({1.1f, 0.8f, 1.1f}, 0.2f, 3), 0x3D9BE9, {0.9f, 6.0f, -0.5f}, 0.4f},
      {Meshes::Sphere(0.55f, 18, 12), 0xFFC93C, {-0.2f, 8.0f, 2.2f}, 0.55f},
      {Meshes::Capsule(0.35f, 1.4f, 14, 4), 0x9B5DE5, {0.7f, 5.0f, 0.2f}, 0.7f},
      {Meshes::Cylinder(0.5f, 0.9f, 16), 0x00BBF9, {-1.4f, 7.0f, 3.4f}, 0.45f},
      {Meshes::Cone(0.55f, 1.1f, 14), 0xF15BB5, {0.3f, 9.0f, 5.0f}, 0.55f},
      {Meshes::RoundedBox({0.8f, 0.8f, 0.8f}, 0.12f, 2), 0x00F5D4, {-0.6f, 10.0f, 7.0f}, 0.4f},
  };
  int n = 0;
  for (const Body& b : bodies) {
    GameObject& o = Shape(e, "Body" + std::to_string(n), b.mesh, Material::Lit(Hex(b.color)), b.at);
    // Real rigid bodies: each shape collides as the hull of its own mesh.
    std::vector<glm::vec3> points;
    // Vertex positions are in the object's own space and these objects are not scaled, so the hull
    // fits what is drawn.
    for (const auto& v : b.mesh->vertices()) points.push_back(v.position);
    auto& hull = o.AddComponent<ConvexHullCollider>();
    hull.SetPoints(std::move(points));
    hull.SetBounciness(0.35f);
    o.AddComponent<Rigidbody>();
    auto& drop = o.AddComponent<DemoDropper>();
    // Differs per body: n = 0 gives (0.6, 0.8, 0), n = 6 gives (2.4, 0.8, 1.2). DemoDropper::Start
    // uses it, so it must be set by then.
    drop.spin = {0.6f + 0.3f * static_cast<float>(n), 0.8f, 0.2f * static_cast<float>(n)};
    ++n;
  }

  // A burst of dust and confetti that repeats, with a few bright sparks on top.
  GameObject& burst = e.CreateObject("Burst");
  burst.transform().SetPosition({0.2f, 0.2f, 1.2f});
  ParticleSettings dust;
  dust.duration = 2.0f;
  // No steady stream, just 90 particles as each 2 s cycle starts. The longest life is 1.9 s, so
  // one burst dies out before the next.
  dust.rateOverTime = 0;
  dust.bursts = {{0.0f, 90}};
  dust.startLifetime = {1.2f, 1.9f};
  dust.startSpeed = {3.0f, 6.5f};
  dust.startSize = {0.25f, 0.45f};
  dust.startColor = Hex(0xFFF3B0);
  dust.startColorAlt = Hex(0xFF9F1C);
  dust.gravityModifier = 0.7f;
  dust.drag = 0.6f;
  dust.coneAngle = 40;
  dust.sizeOverLifetimeEnd = 0.3f;
  dust.colorOverLifetime = {{0.0f, Color::White()}, {0.7f, Color::White()}, {1.0f, {1, 1, 1, 0}}};
  burst.AddComponent<ParticleSystem>(dust);
  GameObject& sparks = e.CreateObject("Sparks", &burst.transform());
  // A copy, so cycle, lifetime, gravity, drag and fade match the dust; a change to dust must come
  // before this line to reach the sparks.
  ParticleSettings spark = dust;
  spark.bursts = {{0.0f, 30}};
  spark.startSize = {0.08f, 0.14f};
  spark.startSpeed = {5.0f, 9.0f};
  spark.startColor = Hex(0xFFFFFF);
  spark.startColorAlt = Hex(0xFFE066);
  spark.blend = BlendMode::Additive;
  spark.shape = ParticleShape::Square;
  spark.coneAngle = 60;
  sparks.AddComponent<ParticleSystem>(spark);

  BuildFigure(e);
}

}  // namespace engine::render
