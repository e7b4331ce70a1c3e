// Cost of one physics step of a level-like scene: a 12-body rig joined by 11 joints, 300 static
// boxes along a 200 m track, 30 dynamic obstacles, 50 Hz. The same scene runs through our layer
// (PhysicsWorld::FixedStep: syncing, queued forces, guards, pose write-back, contact dispatch)
// and directly on Bullet (stepSimulation alone), step for step in the same run, so the two see
// the same machine load. Counters give median and 99th percentile in microseconds.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletSetup.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameConfig.h"

namespace {

constexpr int kRigParts = 12;
// Tile centres lie 200/300 = 0.667 m apart and a tile is 0.7 m deep, so neighbours overlap by
// about 3 cm and the track has no gaps.
constexpr int kTrackBoxes = 300;
constexpr int kObstacles = 30;
constexpr float kDt = 0.02f;
// 150 steps of 0.02 s are 3 s. The jumps at steps 10 and 85 fall inside it.
constexpr int kWarmup = 150;
const glm::vec3 kPartSize(0.35f, 0.3f, 0.4f);
const glm::vec3 kTileSize(4.0f, 0.5f, 0.7f);
const glm::vec3 kObstacleSize(0.8f);

// The spacing of 0.42 m leaves 2 cm between parts 0.4 m deep. Half of it, 0.21, is the joint
// anchor offset in both scenes, so change them together.
glm::vec3 PartPos(int i) {
  return {0, 1.5f, -0.42f * static_cast<float>(i)};
}
glm::vec3 TilePos(int i) {
  return {0, -0.25f, 2.0f - 200.0f * static_cast<float>(i) / kTrackBoxes};
}
// Cycles through x = -1, 0, 1. A height of 0.4 is half the box, so it starts resting on the tiles,
// whose tops are at y = 0.
glm::vec3 ObstaclePos(int i) {
  return {(i % 3 - 1) * 1.0f, 0.4f, -6.0f - 6.0f * static_cast<float>(i)};
}

// Both scenes run with the game's physics settings, the numbers a level runs with.
const engine::PhysicsSettings kSettings = Game::PhysicsTuning();

// The inputs both scenes get: a jump every 1.5 s and a steady spin of the jump part.
bool JumpAt(int step) {
  return step % 75 == 10;
}
const glm::vec3 kJump(0, 7, -3);
// Added on every step, not once: 0.5 rad/s per 0.02 s step is 25 rad/s².
const glm::vec3 kSpin(0.5f, 0, 0);

// A component with contact handlers, as the game's rig pieces have.
class ContactCounter : public engine::Component {
 public:
  int count = 0;
  void OnCollisionEnter(const engine::Collision& c) override { count += c.contactCount(); }
  void OnCollisionStay(const engine::Collision&) override { ++count; }
};

struct LayerScene {
  std::unique_ptr<engine::Engine> engine;
  engine::Rigidbody* jumpPart = nullptr;

  LayerScene() {
    // The process id keeps runs going on at the same time out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("horsegame-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Log::SetStderr(false);
    engine =
        std::make_unique<engine::Engine>(engine::EngineConfig{dir.string(), 1, false, kSettings});
    engine::Engine& e = *engine;
    for (int i = 0; i < kTrackBoxes; ++i) {
      auto& tile = e.CreateObject("Tile");
      tile.SetTag("Ground");
      tile.transform().SetPosition(TilePos(i));
      // No Rigidbody is added here. The counterpart in BulletScene is a body of mass 0.
      tile.AddComponent<engine::BoxCollider>().SetSize(kTileSize);
    }
    for (int i = 0; i < kObstacles; ++i) {
      auto& o = e.CreateObject("Obstacle");
      o.SetTag("Obstacle");
      o.transform().SetPosition(ObstaclePos(i));
      o.AddComponent<engine::BoxCollider>().SetSize(kObstacleSize);
      o.AddComponent<engine::Rigidbody>().SetMass(2.0f);
    }
    auto& horse = e.CreateObject("Horse");
    engine::Rigidbody* previous = nullptr;
    for (int i = 0; i < kRigParts; ++i) {
      auto& part = e.CreateObject("Part", &horse.transform());
      part.SetTag("Player");
      part.transform().SetPosition(PartPos(i));
      part.AddComponent<engine::BoxCollider>().SetSize(kPartSize);
      // No mass is set, so the component's default applies, while BulletScene passes 1.0. The two
      // must agree for the comparison to hold.
      auto& rb = part.AddComponent<engine::Rigidbody>();
      rb.SetMaxAngularVelocity(1000.0f);  // Bullet alone has no cap
      rb.SetAngularDrag(0.0f);
      part.AddComponent<ContactCounter>();
      // The first part has nothing to hang on, so 12 parts give 11 joints, each owned by the later
      // part.
      if (previous) {
        auto& j = part.AddComponent<engine::ConeTwistJoint>();
        j.SetAxis({0, 0, 1});
        // The rig runs towards -z, so +z points at the previous part. For part 1 the anchor is at
        // -0.42 + 0.21 = -0.21, midway to part 0.
        j.SetAnchor({0, 0, 0.21f});
        j.SetConnectedBody(previous);
      }
      previous = &rb;
      if (i == 5) jumpPart = &rb;
    }
  }
  ~LayerScene() { engine.reset(); }

  // Must run before the physics step, so the push acts in the same step as in BulletScene.
  // VelocityChange leaves mass out, which matches the plain velocity additions there.
  void Inputs(int step) {
    if (JumpAt(step)) jumpPart->AddForce(kJump, engine::ForceMode::VelocityChange);
    jumpPart->AddRelativeTorque(kSpin, engine::ForceMode::VelocityChange);
  }
  // One physics step through the layer: sync, forces, Bullet, guards, write-back, dispatch.
  void Step(int step) {
    Inputs(step);
    engine::PhysicsWorld::Of(*engine).FixedStep(kDt);
  }
  // A whole engine frame of one fixed step (adds every component's update calls).
  void Frame(int step) {
    Inputs(step);
    engine->Frame(kDt);
  }
};

// Member order matters. The world keeps pointers to the dispatcher, broadphase, solver and config,
// so they are declared before it and destroyed after it. The shapes likewise come before the
// bodies that point to them.
struct BulletScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // Bullet takes half extents, while the sizes above are full: 4 x 0.5 x 0.7 becomes 2 x 0.25 x
  // 0.35. One shape serves all bodies of its kind.
  btBoxShape tile{btVector3(kTileSize.x, kTileSize.y, kTileSize.z) * 0.5f};
  btBoxShape obstacle{btVector3(kObstacleSize.x, kObstacleSize.y, kObstacleSize.z) * 0.5f};
  btBoxShape part{btVector3(kPartSize.x, kPartSize.y, kPartSize.z) * 0.5f};
  // Holding pointers keeps each body at its address when the vector grows. The world, the joints
  // and jumpPart rely on that.
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btTypedConstraint>> joints;
  btRigidBody* jumpPart = nullptr;

  btRigidBody& Add(btBoxShape& shape, float mass, const glm::vec3& p) {
    btVector3 inertia(0, 0, 0);
    // Mass 0 makes a static body in Bullet, and its inertia stays zero.
    if (mass > 0) shape.calculateLocalInertia(mass, inertia);
    // There is no motion state, so the start pose goes in through the construction info and Bullet
    // has no pose to write back.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
    info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
    info.m_friction = 0.6f;
    info.m_angularDamping = 0.0f;
    auto body = std::make_unique<btRigidBody>(info);
    engine::bullet_setup::ConfigureBody(*body, kSettings);
    if (mass > 0) {
      const btVector3 h = shape.getHalfExtentsWithMargin();
      // The smallest half extent sets the scale for continuous collision: 0.15 for a rig part, 0.4
      // for an obstacle. Static bodies skip this.
      engine::bullet_setup::ConfigureCcd(*body, std::min({h.x(), h.y(), h.z()}), kSettings);
    }
    // The world does not take ownership; the bodies vector does.
    world.addRigidBody(body.get());
    bodies.push_back(std::move(body));
    return *bodies.back();
  }

  BulletScene() {
    engine::bullet_setup::ConfigureWorld(world, kSettings);
    engine::bullet_setup::ConfigureBroadphase(broadphase);
    for (int i = 0; i < kTrackBoxes; ++i) Add(tile, 0, TilePos(i));
    for (int i = 0; i < kObstacles; ++i) Add(obstacle, 2.0f, ObstaclePos(i));
    btRigidBody* previous = nullptr;
    for (int i = 0; i < kRigParts; ++i) {
      btRigidBody& rb = Add(part, 1.0f, PartPos(i));
      if (previous) {
        // Twist about z, anchored halfway between the parts.
        const btQuaternion xToZ(btVector3(0, 1, 0), -SIMD_HALF_PI);
        // Bullet's cone twist turns about the frame's x axis, hence the rotation that carries x to
        // z. The offsets have opposite signs because each is in its own body's space, and both
        // name the same world point at the start.
        btTransform inA(xToZ, btVector3(0, 0, 0.21f));
        btTransform inB(xToZ, btVector3(0, 0, -0.21f));
        auto c = std::make_unique<btConeTwistConstraint>(rb, *previous, inA, inB);
        c->setLimit(glm::radians(30.0f), glm::radians(30.0f), glm::radians(20.0f));
        // True turns off collision between the two linked parts, which would otherwise touch as
        // soon as the joint bends.
        world.addConstraint(c.get(), true);
        joints.push_back(std::move(c));
      }
      previous = &rb;
      if (i == 5) jumpPart = &rb;
    }
  }
  ~BulletScene() {
    // Joints go first because they refer to the bodies. Both must leave the world here, since the
    // vectors are freed before the world and its destructor walks the objects still in it.
    for (auto& j : joints) world.removeConstraint(j.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }

  void Step(int step) {
    if (JumpAt(step)) {
      jumpPart->setLinearVelocity(jumpPart->getLinearVelocity() +
                                  btVector3(kJump.x, kJump.y, kJump.z));
      // Setting a velocity does not wake a sleeping body in Bullet, so the jump does it
      // explicitly.
      jumpPart->activate(true);
    }
    // Turns the spin from the part's own axes into world axes, as AddRelativeTorque does in the
    // layer.
    const btVector3 spin =
        jumpPart->getWorldTransform().getBasis() * btVector3(kSpin.x, kSpin.y, kSpin.z);
    jumpPart->setAngularVelocity(jumpPart->getAngularVelocity() + spin);
    // With 0 substeps Bullet advances once by exactly kDt. The default would take fixed 1/60 s
    // steps and carry the rest over, so the scenes would drift apart in time.
    world.stepSimulation(kDt, 0);
  }
};

// Takes a copy, so sorting leaves the caller's samples in order. The vector must not be empty,
// because size() - 1 would wrap around.
double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  // With 2000 samples, 0.5 picks index 1000 and 0.99 picks 1980. The min keeps p = 1 at the last
  // index, 1999.
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
  return v[i];
}

template <class F>
double TimeUs(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::micro>(t1 - t0).count();
}

void BM_LevelStep_LayerVsBullet(benchmark::State& state) {
  LayerScene layer;
  BulletScene bullet;
  int step = 0;
  for (; step < kWarmup; ++step) {
    layer.Step(step);
    bullet.Step(step);
  }
  // The samples are stored after TimeUs returns, so vector growth is not in the figures.
  std::vector<double> layerUs, bulletUs;
  for (auto _ : state) {
    // Alternate which goes first, so neither always runs on a warmer cache.
    if (step % 2 == 0) {
      layerUs.push_back(TimeUs([&] { layer.Step(step); }));
      bulletUs.push_back(TimeUs([&] { bullet.Step(step); }));
    } else {
      bulletUs.push_back(TimeUs([&] { bullet.Step(step); }));
      layerUs.push_back(TimeUs([&] { layer.Step(step); }));
    }
    ++step;
  }
  const double lm = Percentile(layerUs, 0.5), bm = Percentile(bulletUs, 0.5);
  const double l99 = Percentile(layerUs, 0.99), b99 = Percentile(bulletUs, 0.99);
  state.counters["layer_median_us"] = lm;
  state.counters["layer_p99_us"] = l99;
  state.counters["bullet_median_us"] = bm;
  state.counters["bullet_p99_us"] = b99;
  state.counters["median_overhead_pct"] = (lm / bm - 1.0) * 100.0;
  // Compares the two 99th percentiles, which may come from different steps; it is not the 99th
  // percentile of the per-step overhead.
  state.counters["p99_overhead_pct"] = (l99 / b99 - 1.0) * 100.0;
}
// A fixed count makes each run cover the same steps, 150 to 2149, with 27 jumps. The benchmarks
// below use the same count and warm-up, so their figures cover the same stretch.
BENCHMARK(BM_LevelStep_LayerVsBullet)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// Each on its own, for Google Benchmark's own timing.
void BM_LevelStep_Layer(benchmark::State& state) {
  LayerScene layer;
  int step = 0;
  for (; step < kWarmup; ++step) layer.Step(step);
  for (auto _ : state) layer.Step(step++);
}
BENCHMARK(BM_LevelStep_Layer)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_LevelStep_EngineFrame(benchmark::State& state) {
  LayerScene layer;
  int step = 0;
  // Warms up through Frame rather than Step, so the component updates have also run before timing
  // starts.
  for (; step < kWarmup; ++step) layer.Frame(step);
  for (auto _ : state) layer.Frame(step++);
}
BENCHMARK(BM_LevelStep_EngineFrame)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_LevelStep_Bullet(benchmark::State& state) {
  BulletScene bullet;
  int step = 0;
  for (; step < kWarmup; ++step) bullet.Step(step);
  for (auto _ : state) bullet.Step(step++);
}
BENCHMARK(BM_LevelStep_Bullet)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
