// A level as the game plays it headless: the cost of one frame of the heaviest shipped level
// with every component, and how much faster than real time the bot plays a whole level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameSetup.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/LevelManager.h"
#include "game/maingame/AutoPlayer.h"
#include "game/maingame/MainGameController.h"
#include "game/startup/Constants.h"
#include "game/startup/LoadingManager.h"

namespace {

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr int kHeaviestLevel = 7;  // the last farm level: the longest track, the most pieces

engine::EngineConfig Config(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / "horsegame-bench" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return engine::EngineConfig{dir.string(), 1, false};
}

// Starts the game as a player does, makes the given level the saved one, loads the level scene
// again through the loading scene, and hands the running level to the bot.
Game::MainGame::AutoPlayer& StartLevel(engine::Engine& e, int level) {
  Game::RegisterContent(e);
  e.scenes().LoadScene(0);
  auto controller = [&e] {
    auto* c = e.FindObjectOfType<Game::MainGame::MainGameController>();
    return c && c->started() ? c : nullptr;
  };
  // The managers appear with the first level scene, which has already picked its level.
  while (!controller()) e.Frame(1.0 / 60);
  Managers::ManagersContainer::Instance().levelManager->State.CurrentLevel = level;
  Tallowmere::UI::Loading::LoadingManager::Instance().Load(Constants::SceneKeys::MainSceneName);
  while (e.FindObjectOfType<Game::MainGame::MainGameController>(true)) e.Frame(1.0 / 60);
  while (!controller()) e.Frame(1.0 / 60);
  auto& bot = e.CreateObject("AutoPlayer").AddComponent<Game::MainGame::AutoPlayer>();
  bot.out = nullptr;
  bot.levelsToPlay = 1;
  return bot;
}

void BM_HeaviestLevelHeadlessFrame(benchmark::State& state) {
  engine::Log::SetStderr(false);
  engine::Engine e(Config("frame"));
  StartLevel(e, kHeaviestLevel);
  e.Frame(1.0 / 60);
  for (auto _ : state) e.Frame(1.0 / 60);
  engine::Log::SetInfoEnabled(true);
}
BENCHMARK(BM_HeaviestLevelHeadlessFrame)->Iterations(1200)->Unit(benchmark::kMicrosecond);

// Simulated seconds per real second of the heaviest level played by the bot until it wins (at
// most five attempts; a lost attempt is a level played too). Only the level's own frames count:
// from the start of play to the reload after the result, not the loading scene between attempts.
void BM_WholeLevelRealtimeFactor(benchmark::State& state) {
  engine::Log::SetStderr(false);
  double simulated = 0, real = 0, cpu = 0;
  int attempts = 0, victories = 0;
  for (auto _ : state) {
    engine::Engine e(Config("whole"));
    auto& bot = StartLevel(e, kHeaviestLevel);
    bot.levelsToPlay = 5;
    auto won = [&] {
      return !bot.lines().empty() && bot.lines().back().find("victory") != std::string::npos;
    };
    while (!won() && bot.levelsPlayed() < bot.levelsToPlay) {
      const bool playing = e.FindObjectOfType<Game::MainGame::MainGameController>() != nullptr;
      const double t0 = e.time().time();
      const auto start = std::chrono::steady_clock::now();
      const double cpu0 = ThreadCpuSeconds();
      e.Frame(1.0 / 60);
      if (!playing) continue;
      real += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      cpu += ThreadCpuSeconds() - cpu0;
      simulated += e.time().time() - t0;
    }
    attempts += bot.levelsPlayed();
    const std::string expected = fmt::format("level {}:", kHeaviestLevel + 1);
    for (const auto& line : bot.lines())
      if (line.rfind(expected, 0) != 0)
        state.SkipWithError(("another level was played: " + line).c_str());
    victories += won() ? 1 : 0;
    engine::Log::SetInfoEnabled(true);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["realtime_factor"] = simulated / real;
  // The same by the thread's processor time: what the level costs without the waits for the
  // disk (each coin is saved at once) and for other programs on the machine.
  state.counters["cpu_time_factor"] = simulated / cpu;
  state.counters["simulated_s"] = simulated / runs;
  state.counters["attempts"] = attempts / runs;
  state.counters["victories"] = victories / runs;
}
BENCHMARK(BM_WholeLevelRealtimeFactor)->Iterations(3)->Unit(benchmark::kMillisecond);

// The level's bodies, colliders and joints copied into a bare Bullet world: the same shapes
// (copied), masses, poses, velocities, collision filters and joint frames, with none of our
// layer (no callbacks, no trigger followers, no guards, no game components).
class BulletClone {
 public:
  // Shapes are copied: the level may destroy its own while the clone still steps.
  btCollisionShape* CloneShape(const btCollisionShape* shape) {
    std::unique_ptr<btCollisionShape> copy;
    switch (shape->getShapeType()) {
      case BOX_SHAPE_PROXYTYPE:
        copy = std::make_unique<btBoxShape>(
            static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
        break;
      case SPHERE_SHAPE_PROXYTYPE:
        copy =
            std::make_unique<btSphereShape>(static_cast<const btSphereShape*>(shape)->getRadius());
        break;
      case CAPSULE_SHAPE_PROXYTYPE: {
        const auto* c = static_cast<const btCapsuleShape*>(shape);
        const int axis = c->getUpAxis();
        if (axis == 0)
          copy = std::make_unique<btCapsuleShapeX>(c->getRadius(), 2 * c->getHalfHeight());
        else if (axis == 2)
          copy = std::make_unique<btCapsuleShapeZ>(c->getRadius(), 2 * c->getHalfHeight());
        else
          copy = std::make_unique<btCapsuleShape>(c->getRadius(), 2 * c->getHalfHeight());
        break;
      }
      case CYLINDER_SHAPE_PROXYTYPE: {
        const auto* c = static_cast<const btCylinderShape*>(shape);
        const btVector3 half = c->getHalfExtentsWithMargin();
        if (c->getUpAxis() == 0)
          copy = std::make_unique<btCylinderShapeX>(half);
        else if (c->getUpAxis() == 2)
          copy = std::make_unique<btCylinderShapeZ>(half);
        else
          copy = std::make_unique<btCylinderShape>(half);
        break;
      }
      case CONVEX_HULL_SHAPE_PROXYTYPE: {
        const auto* h = static_cast<const btConvexHullShape*>(shape);
        copy = std::make_unique<btConvexHullShape>(
            reinterpret_cast<const btScalar*>(h->getUnscaledPoints()), h->getNumPoints(),
            sizeof(btVector3));
        copy->setLocalScaling(h->getLocalScaling());
        break;
      }
      case COMPOUND_SHAPE_PROXYTYPE: {
        const auto* c = static_cast<const btCompoundShape*>(shape);
        auto compound = std::make_unique<btCompoundShape>();
        for (int i = 0; i < c->getNumChildShapes(); ++i)
          compound->addChildShape(c->getChildTransform(i), CloneShape(c->getChildShape(i)));
        copy = std::move(compound);
        break;
      }
      default:
        return const_cast<btCollisionShape*>(shape);  // static meshes: none in the levels
    }
    copy->setMargin(shape->getMargin());
    shapes_.push_back(std::move(copy));
    return shapes_.back().get();
  }

  explicit BulletClone(btDiscreteDynamicsWorld& source) {
    world_ =
        std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &config_);
    world_->setGravity(source.getGravity());
    engine::physics_settings::ConfigureBroadphase(broadphase_);  // as the game's world
    world_->setForceUpdateAllAabbs(false);
    world_->getSolverInfo() = source.getSolverInfo();
    std::map<const btCollisionObject*, btCollisionObject*> copies;
    auto& objects = source.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
      const btCollisionObject* o = objects[i];
      const auto* proxy = o->getBroadphaseHandle();
      const int group = proxy ? proxy->m_collisionFilterGroup : 1;
      const int mask = proxy ? proxy->m_collisionFilterMask : -1;
      if (const auto* rb = btRigidBody::upcast(o)) {
        const btScalar mass = rb->getInvMass() > 0 ? 1 / rb->getInvMass() : 0;
        const btVector3 inertia(
            rb->getInvInertiaDiagLocal().x() > 0 ? 1 / rb->getInvInertiaDiagLocal().x() : 0,
            rb->getInvInertiaDiagLocal().y() > 0 ? 1 / rb->getInvInertiaDiagLocal().y() : 0,
            rb->getInvInertiaDiagLocal().z() > 0 ? 1 / rb->getInvInertiaDiagLocal().z() : 0);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr,
                                                      CloneShape(rb->getCollisionShape()), inertia);
        info.m_startWorldTransform = rb->getWorldTransform();
        info.m_friction = rb->getFriction();
        info.m_restitution = rb->getRestitution();
        info.m_linearDamping = rb->getLinearDamping();
        info.m_angularDamping = rb->getAngularDamping();
        auto copy = std::make_unique<btRigidBody>(info);
        copy->setCollisionFlags(rb->getCollisionFlags());
        copy->setLinearVelocity(rb->getLinearVelocity());
        copy->setAngularVelocity(rb->getAngularVelocity());
        copy->setCcdMotionThreshold(rb->getCcdMotionThreshold());
        copy->setCcdSweptSphereRadius(rb->getCcdSweptSphereRadius());
        copy->setActivationState(rb->getActivationState());
        world_->addRigidBody(copy.get(), group, mask);
        copies[o] = copy.get();
        if (!rb->isStaticObject()) pairs_.emplace_back(o, copy.get());
        bodies_.push_back(std::move(copy));
      } else {
        auto copy = std::make_unique<btCollisionObject>();
        copy->setCollisionShape(CloneShape(o->getCollisionShape()));
        copy->setWorldTransform(o->getWorldTransform());
        copy->setCollisionFlags(o->getCollisionFlags());
        copy->setFriction(o->getFriction());
        copy->setRestitution(o->getRestitution());
        world_->addCollisionObject(copy.get(), group, mask);
        copy->forceActivationState(o->getActivationState());
        if (!o->isStaticObject()) pairs_.emplace_back(o, copy.get());
        objects_.push_back(std::move(copy));
      }
    }
    auto body = [&](const btRigidBody& b) -> btRigidBody& {
      auto it = copies.find(&b);
      return it != copies.end() ? *btRigidBody::upcast(it->second)
                                : btTypedConstraint::getFixedBody();
    };
    constraintCount_ = source.getNumConstraints();
    for (int i = 0; i < source.getNumConstraints(); ++i) {
      btTypedConstraint* c = source.getConstraint(i);
      std::unique_ptr<btTypedConstraint> copy;
      if (auto* cone = dynamic_cast<btConeTwistConstraint*>(c)) {
        auto made = std::make_unique<btConeTwistConstraint>(body(cone->getRigidBodyA()),
                                                            body(cone->getRigidBodyB()),
                                                            cone->getAFrame(), cone->getBFrame());
        made->setLimit(cone->getSwingSpan1(), cone->getSwingSpan2(), cone->getTwistSpan());
        copy = std::move(made);
      } else if (auto* hinge = dynamic_cast<btHingeConstraint*>(c)) {
        auto made = std::make_unique<btHingeConstraint>(body(hinge->getRigidBodyA()),
                                                        body(hinge->getRigidBodyB()),
                                                        hinge->getAFrame(), hinge->getBFrame());
        made->setLimit(hinge->getLowerLimit(), hinge->getUpperLimit());
        copy = std::move(made);
      } else if (auto* fixed = dynamic_cast<btGeneric6DofSpring2Constraint*>(c)) {
        copy = std::make_unique<btFixedConstraint>(
            body(fixed->getRigidBodyA()), body(fixed->getRigidBodyB()), fixed->getFrameOffsetA(),
            fixed->getFrameOffsetB());
      }
      if (!copy) continue;
      world_->addConstraint(copy.get(), true);
      constraints_.push_back(std::move(copy));
    }
  }
  ~BulletClone() {
    for (auto& c : constraints_) world_->removeConstraint(c.get());
    for (auto& b : bodies_) world_->removeRigidBody(b.get());
    for (auto& o : objects_) world_->removeCollisionObject(o.get());
  }
  void Step() { world_->stepSimulation(0.02f, 0); }

  // True while the source still holds exactly the objects and joints this clone was made of.
  bool Mirrors(btDiscreteDynamicsWorld& source) const {
    auto& objects = source.getCollisionObjectArray();
    if (objects.size() != static_cast<int>(bodies_.size() + objects_.size()) ||
        source.getNumConstraints() != constraintCount_)
      return false;
    size_t k = 0;
    for (int i = 0; i < objects.size() && k < pairs_.size(); ++i)
      if (objects[i] == pairs_[k].first) ++k;
    return k == pairs_.size();
  }

  struct Pose {
    btTransform transform, interpolation;
    btVector3 linear, angular;
    int activation;
    btScalar sleepTimer;
  };
  // The moving objects' state, so that both worlds can step from the same moment.
  std::vector<Pose> Snapshot() const {
    std::vector<Pose> poses;
    poses.reserve(pairs_.size());
    for (auto [from, to] : pairs_) {
      Pose p{from->getWorldTransform(),
             from->getInterpolationWorldTransform(),
             from->getInterpolationLinearVelocity(),
             from->getInterpolationAngularVelocity(),
             from->getActivationState(),
             from->getDeactivationTime()};
      if (const auto* rb = btRigidBody::upcast(from)) {
        p.linear = rb->getLinearVelocity();
        p.angular = rb->getAngularVelocity();
      }
      poses.push_back(p);
    }
    return poses;
  }
  void Apply(const std::vector<Pose>& poses) {
    for (size_t i = 0; i < pairs_.size(); ++i) {
      btCollisionObject* to = pairs_[i].second;
      const Pose& p = poses[i];
      to->setWorldTransform(p.transform);
      to->setInterpolationWorldTransform(p.interpolation);
      to->forceActivationState(p.activation);
      to->setDeactivationTime(p.sleepTimer);
      if (auto* rb = btRigidBody::upcast(to)) {
        rb->setLinearVelocity(p.linear);
        rb->setAngularVelocity(p.angular);
        rb->setInterpolationLinearVelocity(p.linear);
        rb->setInterpolationAngularVelocity(p.angular);
        rb->clearForces();
      }
      world_->updateSingleAabb(to);
    }
  }

 private:
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints_;
  std::vector<std::pair<const btCollisionObject*, btCollisionObject*>> pairs_;
  int constraintCount_ = 0;
};

// Times the fixed step alone: added last, its BeginFrame runs after every other subsystem's and
// its FixedStep after the physics world's, so the span covers every component's FixedUpdate,
// the physics step and the contact and trigger calls, and none of the per-frame work.
class FixedStepTimer : public engine::Subsystem {
 public:
  void BeginFrame() override { start_ = std::chrono::steady_clock::now(); }
  void FixedStep(float) override {
    last = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start_)
               .count();
  }
  double last = 0;

 private:
  std::chrono::steady_clock::time_point start_;
};

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// One fixed step of the heaviest level with every component, the bot playing, against the same
// bodies and joints in bare Bullet. Before each step the clone takes the moving objects' state
// from the game's world, so both step from the same moment all through the level (the clone's
// horse jumps, tumbles and lands as the game's does). The order alternates.
void BM_HeaviestLevelStep_FullVsBullet(benchmark::State& state) {
  engine::Log::SetStderr(false);
  engine::Engine e(Config("step"));
  auto& bot = StartLevel(e, kHeaviestLevel);
  bot.levelsToPlay = 1 << 20;  // keep playing (and replaying) the level for the whole run
  auto& timer = e.AddSubsystem<FixedStepTimer>();
  auto& world = engine::PhysicsWorld::Of(e).bulletWorld();
  std::unique_ptr<BulletClone> bullet;
  std::vector<double> step, frame, bare;
  int n = 0;
  auto time = [](auto&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
  };
  auto& levels = *Managers::ManagersContainer::Instance().levelManager;
  auto playing = [&] {
    auto* c = e.FindObjectOfType<Game::MainGame::MainGameController>();
    return c && c->started();
  };
  for (auto _ : state) {
    // After a victory or a defeat the level loads again: loading frames are not level steps.
    levels.State.CurrentLevel = kHeaviestLevel;
    while (!playing()) e.Frame(0.02);
    if (!bullet || !bullet->Mirrors(world)) bullet = std::make_unique<BulletClone>(world);
    const auto poses = bullet->Snapshot();
    const bool gameFirst = n++ % 2 == 0;
    if (gameFirst) frame.push_back(time([&] { e.Frame(0.02); }));
    bullet->Apply(poses);
    bare.push_back(time([&] { bullet->Step(); }));
    if (!gameFirst) frame.push_back(time([&] { e.Frame(0.02); }));
    step.push_back(timer.last);
  }
  const double sm = Percentile(step, 0.5), bm = Percentile(bare, 0.5);
  state.counters["level_step_us"] = sm;
  state.counters["level_step_p99_us"] = Percentile(step, 0.99);
  state.counters["level_frame_us"] = Percentile(frame, 0.5);
  state.counters["level_frame_p99_us"] = Percentile(frame, 0.99);
  state.counters["level_raw_bullet_step_us"] = bm;
  state.counters["level_raw_bullet_p99_us"] = Percentile(bare, 0.99);
  state.counters["level_step_ratio"] = sm / bm;
  state.counters["level_frame_ratio"] = Percentile(frame, 0.5) / bm;
  engine::Log::SetInfoEnabled(true);
}
BENCHMARK(BM_HeaviestLevelStep_FullVsBullet)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
