// A level as the game plays it headless: the cost of one frame of the heaviest shipped level
// with every component, and how much faster than real time the bot plays a whole level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameSetup.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/LevelManager.h"
#include "game/maingame/AutoPlayer.h"
#include "game/maingame/MainGameController.h"

namespace {

constexpr int kHeaviestLevel = 7;  // the last farm level: the longest track, the most pieces

engine::EngineConfig Config(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / "horsegame-bench" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return engine::EngineConfig{dir.string(), 1, false};
}

// Runs frames until the level scene is playing the given level with the bot.
Game::MainGame::AutoPlayer& StartLevel(engine::Engine& e, int level) {
  Game::RegisterContent(e);
  auto& bot = e.CreateObject("AutoPlayer").AddComponent<Game::MainGame::AutoPlayer>();
  bot.out = nullptr;
  bot.levelsToPlay = 1;
  e.scenes().LoadScene(0);
  while (!Managers::ManagersContainer::IsAwake() ||
         !Managers::ManagersContainer::Instance().levelManager)
    e.Frame(1.0 / 60);
  Managers::ManagersContainer::Instance().levelManager->State.CurrentLevel = level;
  for (int i = 0; i < 60 * 10; ++i) {
    e.Frame(1.0 / 60);
    auto* c = e.FindObjectOfType<Game::MainGame::MainGameController>();
    if (c && c->started()) break;
  }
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

// Simulated seconds per real second over whole levels played by the bot (loading included).
void BM_WholeLevelRealtimeFactor(benchmark::State& state) {
  engine::Log::SetStderr(false);
  double simulated = 0, real = 0;
  for (auto _ : state) {
    engine::Engine e(Config("whole"));
    auto& bot = StartLevel(e, kHeaviestLevel);
    const double t0 = e.time().time();
    const auto start = std::chrono::steady_clock::now();
    while (bot.levelsPlayed() < 1 && e.time().time() - t0 < 200) e.Frame(1.0 / 60);
    real += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += e.time().time() - t0;
    engine::Log::SetInfoEnabled(true);
  }
  state.counters["realtime_factor"] = simulated / real;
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
        bodies_.push_back(std::move(copy));
      } else {
        auto copy = std::make_unique<btCollisionObject>();
        copy->setCollisionShape(CloneShape(o->getCollisionShape()));
        copy->setWorldTransform(o->getWorldTransform());
        copy->setCollisionFlags(o->getCollisionFlags());
        copy->setFriction(o->getFriction());
        copy->setRestitution(o->getRestitution());
        world_->addCollisionObject(copy.get(), group, mask);
        objects_.push_back(std::move(copy));
      }
    }
    auto body = [&](const btRigidBody& b) -> btRigidBody& {
      auto it = copies.find(&b);
      return it != copies.end() ? *btRigidBody::upcast(it->second)
                                : btTypedConstraint::getFixedBody();
    };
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
};

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// One fixed step of the heaviest level with every component (an engine frame of exactly one
// physics step, the bot playing), against the same bodies and joints stepped in bare Bullet,
// both from the same moment of the level, alternating which goes first.
void BM_HeaviestLevelStep_FullVsBullet(benchmark::State& state) {
  engine::Log::SetStderr(false);
  engine::Engine e(Config("step"));
  StartLevel(e, kHeaviestLevel);
  for (int i = 0; i < 120; ++i) e.Frame(0.02);  // the bot is jumping by now
  BulletClone bullet(engine::PhysicsWorld::Of(e).bulletWorld());
  std::vector<double> full, bare;
  int n = 0;
  auto time = [](auto&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
  };
  for (auto _ : state) {
    if (n++ % 2 == 0) {
      full.push_back(time([&] { e.Frame(0.02); }));
      bare.push_back(time([&] { bullet.Step(); }));
    } else {
      bare.push_back(time([&] { bullet.Step(); }));
      full.push_back(time([&] { e.Frame(0.02); }));
    }
  }
  const double fm = Percentile(full, 0.5), bm = Percentile(bare, 0.5);
  state.counters["level_step_us"] = fm;
  state.counters["level_step_p99_us"] = Percentile(full, 0.99);
  state.counters["level_raw_bullet_step_us"] = bm;
  state.counters["level_raw_bullet_p99_us"] = Percentile(bare, 0.99);
  state.counters["level_step_ratio"] = fm / bm;
  engine::Log::SetInfoEnabled(true);
}
BENCHMARK(BM_HeaviestLevelStep_FullVsBullet)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
