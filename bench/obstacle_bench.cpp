// The heaviest obstacle level (the last farmyard: windmill, tractor, horse cart with its own horse,
// cactus and spikes) as the bot plays it: one physics step of the whole game against the same
// bodies, colliders and joints stepped in a bare Bullet world in the same run.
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
#include "game/core/DataSystem/DataManager.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/LevelManager.h"
#include "game/maingame/AutoPlayer.h"
#include "game/maingame/MainGameController.h"
#include "game/maingame/MainMapSystem/MainMapModel.h"
#include "game/startup/Constants.h"
#include "game/startup/LoadingManager.h"

namespace {

// Starts the real game headless on one chosen level, lets the bot play it, and copies the physics
// world at that moment into two bare Bullet worlds. Each iteration then times one engine frame and
// one step of each copy, and the medians and 99th percentiles become the reported counters. The
// copies differ only in their broadphase filter, so their gap shows what filtering saves. Order
// matters: the level must be playing before the copies are made, because they take its bodies,
// shapes and joints once, at construction, and step on their own afterwards.
constexpr const char* kHeaviestObstacleLevel = "Map_Farmyard_06";

// Wipes the folder before use, so a save left by an earlier run cannot change where the game
// starts. Calling it again with the same name deletes the data of an engine still using that
// folder.
engine::EngineConfig Config(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / "horsegame-obstacle-bench" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return engine::EngineConfig{dir.string(), 1, false};
}

// The catalogue index of a level by its map's name.
int LevelIndex(const std::string& map) {
  const auto all =
      Managers::DataSystem::DataManager::Instance().GetLevelsResources().GetAllLevelsInformation();
  // The first match wins, and its zero-based position is the number that CurrentLevel takes. A
  // name that is not in the catalogue gives -1, which StartLevel turns into a failure.
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].GetLevelData().modelTemplate.name == map) return static_cast<int>(i);
  return -1;
}

// Runs frames until the level scene is playing the named level with the bot: the first level
// starts, then the saved level is set and the level scene loaded again, as after a win.
bool StartLevel(engine::Engine& e, const std::string& map) {
  Game::RegisterContent(e);
  auto& bot = e.CreateObject("AutoPlayer").AddComponent<Game::MainGame::AutoPlayer>();
  bot.out = nullptr;
  bot.levelsToPlay = 1;
  e.scenes().LoadScene(0);
  // An empty name accepts whichever level is running. Otherwise the map object's name must begin
  // with the given one; a prefix test still matches when something is appended to the template's
  // name.
  auto playing = [&](const std::string& name) {
    auto* c = e.FindObjectOfType<Game::MainGame::MainGameController>();
    if (!c || !c->started() || !c->levelReady()) return false;
    auto* model = e.FindObjectOfType<Game::MainGame::MainMapSystem::MainMapModel>();
    return name.empty() || (model && model->gameObject().name().rfind(name, 0) == 0);
  };
  // The limit is 1200 frames, 20 simulated seconds. Running out is not reported here; the second
  // wait below decides whether the start succeeded.
  for (int i = 0; i < 60 * 20 && !playing(""); ++i) e.Frame(1.0 / 60);
  const int level = LevelIndex(map);
  if (level < 0) return false;
  // Set before the load is requested, so the level scene comes up with this level rather than the
  // one just started.
  Managers::ManagersContainer::Instance().levelManager->State.CurrentLevel = level;
  Tallowmere::UI::Loading::LoadingManager::Instance().Load(Constants::SceneKeys::MainSceneName);
  for (int i = 0; i < 60 * 20; ++i) {
    // A frame runs before the first check because the load has only been requested. The check goes
    // by map name, so a different level that is still up does not count as success.
    e.Frame(1.0 / 60);
    if (playing(map)) return true;
  }
  return false;
}

// The level's bodies, colliders and joints copied into a bare Bullet world: the same shapes
// (copied), masses, poses, velocities, collision filters and joint frames, with none of our
// layer (no callbacks, no trigger followers, no guards, no game components).
class BulletClone {
 public:
  // Shapes are copied: the level may destroy its own while the clone still steps.
  btCollisionShape* CloneShape(const btCollisionShape* shape) {
    // The copy is owned here until it moves into shapes_; callers get a plain pointer that stays
    // valid as long as the clone does.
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
        // Bullet's capsule height is the distance between the two cap centres, without the caps,
        // hence twice the half height. Radius 0.5 and half height 1 give height 2, and a capsule 3
        // long overall.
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
        // Takes the unscaled points and applies the scaling afterwards. Starting from scaled
        // points would apply it twice: a point at 1 with scale 2 would end at 4 instead of 2. The
        // stride is a whole btVector3, which carries a fourth, unused component.
        copy = std::make_unique<btConvexHullShape>(
            reinterpret_cast<const btScalar*>(h->getUnscaledPoints()), h->getNumPoints(),
            sizeof(btVector3));
        copy->setLocalScaling(h->getLocalScaling());
        break;
      }
      case COMPOUND_SHAPE_PROXYTYPE: {
        const auto* c = static_cast<const btCompoundShape*>(shape);
        auto compound = std::make_unique<btCompoundShape>();
        // Children are cloned recursively and land in shapes_ before their parent. The compound
        // only points at them, so shapes_ has to keep them alive.
        for (int i = 0; i < c->getNumChildShapes(); ++i)
          compound->addChildShape(c->getChildTransform(i), CloneShape(c->getChildShape(i)));
        copy = std::move(compound);
        break;
      }
      default:
        // Returns early, so shapes_ does not take ownership of a shape that belongs to the source.
        return const_cast<btCollisionShape*>(shape);  // static meshes: none in the levels
    }
    copy->setMargin(shape->getMargin());
    shapes_.push_back(std::move(copy));
    return shapes_.back().get();
  }

  // `filtered`: the broadphase skips pairs that can neither respond nor report (two static or
  // kinematic solids), the standard filter of any Bullet game and the one our layer uses.
  explicit BulletClone(btDiscreteDynamicsWorld& source, bool filtered = false) {
    // Installed before any object is added, because Bullet asks the filter when a pair first
    // overlaps, not again for pairs already in the cache.
    if (filtered) broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    world_ =
        std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &config_);
    world_->setGravity(source.getGravity());
    // Copies the solver settings, such as the iteration count, so both worlds do the same amount
    // of solving per step.
    world_->getSolverInfo() = source.getSolverInfo();
    // Maps each source body to its clone, so the joints below can be attached to the copies.
    std::map<const btCollisionObject*, btCollisionObject*> copies;
    auto& objects = source.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
      const btCollisionObject* o = objects[i];
      const auto* proxy = o->getBroadphaseHandle();
      // An object without a broadphase proxy gets group 1 and a mask of -1, which has every bit
      // set.
      const int group = proxy ? proxy->m_collisionFilterGroup : 1;
      const int mask = proxy ? proxy->m_collisionFilterMask : -1;
      if (const auto* rb = btRigidBody::upcast(o)) {
        // Bullet stores inverse mass, so an inverse of 0.25 becomes mass 4. An inverse of 0 means
        // immovable and stays 0 instead of being divided; the inertia below is treated the same
        // way on each axis.
        const btScalar mass = rb->getInvMass() > 0 ? 1 / rb->getInvMass() : 0;
        const btVector3 inertia(
            rb->getInvInertiaDiagLocal().x() > 0 ? 1 / rb->getInvInertiaDiagLocal().x() : 0,
            rb->getInvInertiaDiagLocal().y() > 0 ? 1 / rb->getInvInertiaDiagLocal().y() : 0,
            rb->getInvInertiaDiagLocal().z() > 0 ? 1 / rb->getInvInertiaDiagLocal().z() : 0);
        // With no motion state, the pose comes from the start transform below and stepping the
        // clone writes nothing back to game objects.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr,
                                                      CloneShape(rb->getCollisionShape()), inertia);
        info.m_startWorldTransform = rb->getWorldTransform();
        info.m_friction = rb->getFriction();
        info.m_restitution = rb->getRestitution();
        info.m_linearDamping = rb->getLinearDamping();
        info.m_angularDamping = rb->getAngularDamping();
        auto copy = std::make_unique<btRigidBody>(info);
        // Set after construction, which derives the static flag from the mass, and before the body
        // joins the world: the filter reads these flags to recognise static, kinematic and trigger
        // objects.
        copy->setCollisionFlags(rb->getCollisionFlags());
        copy->setLinearVelocity(rb->getLinearVelocity());
        copy->setAngularVelocity(rb->getAngularVelocity());
        copy->setCcdMotionThreshold(rb->getCcdMotionThreshold());
        copy->setCcdSweptSphereRadius(rb->getCcdSweptSphereRadius());
        // A body asleep in the game starts asleep here too, so the clone does not pay for bodies
        // the game is not simulating.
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
    // A joint side with no cloned body, such as one anchored to the world, is attached to Bullet's
    // shared fixed body.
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
        // A hinge without limits has its lower limit above its upper one, and that pair passes
        // through unchanged.
        made->setLimit(hinge->getLowerLimit(), hinge->getUpperLimit());
        copy = std::move(made);
      } else if (auto* fixed = dynamic_cast<btGeneric6DofSpring2Constraint*>(c)) {
        // btFixedConstraint derives from this type, so the cast finds the fixed joints, and
        // whatever matches is rebuilt as fully fixed.
        copy = std::make_unique<btFixedConstraint>(
            body(fixed->getRigidBodyA()), body(fixed->getRigidBodyB()), fixed->getFrameOffsetA(),
            fixed->getFrameOffsetB());
      }
      if (!copy) continue;
      // True turns off collision between the two bodies the joint links.
      world_->addConstraint(copy.get(), true);
      constraints_.push_back(std::move(copy));
    }
  }
  ~BulletClone() {
    // Joints go first, since removing one updates the bodies it links. Everything must leave the
    // world before the members are destroyed, because the vectors of joints, objects and bodies
    // are freed before world_, whose destructor still visits what it contains.
    for (auto& c : constraints_) world_->removeConstraint(c.get());
    for (auto& b : bodies_) world_->removeRigidBody(b.get());
    for (auto& o : objects_) world_->removeCollisionObject(o.get());
  }
  // Zero substeps makes Bullet take a single step of exactly 0.02 s. With one substep allowed and
  // the default 1/60 s step, it would advance only about 0.0167 s and drop the rest.
  void Step() { world_->stepSimulation(0.02f, 0); }

 private:
  // Declaration order matters: members are destroyed in reverse, so the shapes, solver,
  // broadphase, filter and dispatcher all outlive the world that points at them.
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  struct Filter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      // A custom callback replaces Bullet's own group and mask test, so it is repeated here; both
      // sides must accept each other.
      if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
          !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
      const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
      const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
      auto dynamic = [](const btCollisionObject* o) {
        return btRigidBody::upcast(o) && !o->isStaticOrKinematicObject();
      };
      auto trigger = [](const btCollisionObject* o) { return !o->hasContactResponse(); };
      auto body = [](const btCollisionObject* o) { return btRigidBody::upcast(o) != nullptr; };
      // A trigger pair is kept if at least one side is a rigid body, even a static one.
      if (trigger(o0) || trigger(o1)) return body(o0) || body(o1);
      // A solid pair needs a dynamic side: a dynamic body against static ground is kept, two
      // static or kinematic solids are dropped.
      return dynamic(o0) || dynamic(o1);
    }
  } filter_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints_;
};

// Takes a copy because it sorts. The index is p times the count, rounded down and capped at the
// last element: with 400 samples, 0.5 reads index 200, 0.99 reads 396 and 1.0 reads 399. The
// samples must not be empty, or size() - 1 wraps around.
double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// One engine frame of exactly one physics step with every component (the bot playing), against
// the clone stepped alone, both from the same moment of the level, alternating which goes first.
void BM_HeaviestObstacleLevelStep_FullVsBullet(benchmark::State& state) {
  engine::Log::SetStderr(false);
  engine::Engine e(Config("step"));
  if (!StartLevel(e, kHeaviestObstacleLevel)) {
    state.SkipWithError("the level did not start");
    return;
  }
  // 120 frames of 0.02 s are 2.4 simulated seconds.
  for (int i = 0; i < 120; ++i) e.Frame(0.02);  // the bot is jumping by now
  auto& world = engine::PhysicsWorld::Of(e).bulletWorld();
  state.counters["bullet_objects"] = world.getNumCollisionObjects();
  state.counters["joints"] = world.getNumConstraints();
  // Both clones are built with no frame in between, so they start from the same state.
  BulletClone bullet(world, true);
  BulletClone plain(world);
  std::vector<double> full, bare, unfiltered;
  int n = 0;
  auto time = [](auto&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
  };
  for (auto _ : state) {
    // Odd iterations run the three in reverse, so the game and the unfiltered clone each go first
    // half the time and the filtered one stays in the middle.
    if (n++ % 2 == 0) {
      full.push_back(time([&] { e.Frame(0.02); }));
      bare.push_back(time([&] { bullet.Step(); }));
      unfiltered.push_back(time([&] { plain.Step(); }));
    } else {
      unfiltered.push_back(time([&] { plain.Step(); }));
      bare.push_back(time([&] { bullet.Step(); }));
      full.push_back(time([&] { e.Frame(0.02); }));
    }
  }
  const double fm = Percentile(full, 0.5), bm = Percentile(bare, 0.5);
  // The median of whole engine frames, so it includes the per-frame work around the physics step.
  state.counters["step_us"] = fm;
  state.counters["step_p99_us"] = Percentile(full, 0.99);
  state.counters["raw_bullet_step_us"] = bm;
  state.counters["raw_bullet_p99_us"] = Percentile(bare, 0.99);
  state.counters["step_ratio"] = fm / bm;
  state.counters["unfiltered_bullet_step_us"] = Percentile(unfiltered, 0.5);
  // The ratio of the two 99th percentiles, not a percentile of per-iteration ratios.
  state.counters["p99_ratio"] = Percentile(full, 0.99) / Percentile(bare, 0.99);
  // Still on the level when the measuring ended (the bot has not finished it).
  state.counters["level_still_playing"] =
      Managers::ManagersContainer::Instance().levelManager->State.CurrentLevel ==
      LevelIndex(kHeaviestObstacleLevel);
  engine::Log::SetInfoEnabled(true);
}
// The fixed count limits the measured play to 8 simulated seconds (400 times 0.02). The library's
// own time column covers all three timed calls together, so compare the counters instead.
BENCHMARK(BM_HeaviestObstacleLevelStep_FullVsBullet)
    ->Iterations(400)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
