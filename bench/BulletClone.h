/*
 * Rebuilds a running Bullet world as a second one and keeps the two comparable step by step. The
 * constructor walks the source's objects first and its joints second, since a joint's copy needs
 * the copies of the bodies it links. On the way it lists the non-static source objects beside
 * their copies in pairs_, which Mirrors, Snapshot and Apply all work through. To run both worlds
 * from one moment, check Mirrors, take a Snapshot before the source steps, then Apply it and Step.
 * The list holds raw pointers into the source, so Snapshot needs those objects alive.
 */
#pragma once
// A level's bodies, colliders and joints copied into a bare Bullet world, set up as the game's
// world is (the same PhysicsSettings through BulletSetup.h, the same pair rule), for benchmarks
// to measure our layer against.
// Snapshot/Apply let the copy step from the game's state each step, so that both worlds meet
// the same contacts all through a level.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletSetup.h"
#include "engine/physics/PhysicsSettings.h"

namespace bench {

// The level's bodies, colliders and joints copied into a bare Bullet world: the same shapes
// (copied), masses, poses, velocities, sleep thresholds, gravity, collision filters and joint
// frames, with none of our layer (no callbacks, no trigger followers, no guards, no game
// components).
class BulletClone {
 public:
  // Shapes are copied: the level may destroy its own while the clone still steps.
  btCollisionShape* CloneShape(const btCollisionShape* shape) {
    std::unique_ptr<btCollisionShape> copy;
    switch (shape->getShapeType()) {
      case BOX_SHAPE_PROXYTYPE:
        // The constructor takes the outer half extents and subtracts the margin itself; passing
        // the size without the margin would shrink the copy.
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
        // getHalfHeight() is half the distance between the cap centres, while the constructors
        // take the whole of it: 0.4 is passed as 0.8 and stored as 0.4 again.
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
        // The points are taken unscaled and the scaling is set afterwards. With scaled points it
        // would count twice: x = 1 under a scaling of 2 would end at 4, not 2. The stride is a
        // whole btVector3 because the points are stored as such, padding included.
        copy = std::make_unique<btConvexHullShape>(
            reinterpret_cast<const btScalar*>(h->getUnscaledPoints()), h->getNumPoints(),
            sizeof(btVector3));
        copy->setLocalScaling(h->getLocalScaling());
        break;
      }
      case COMPOUND_SHAPE_PROXYTYPE: {
        const auto* c = static_cast<const btCompoundShape*>(shape);
        // A btCompoundShape does not own its children. Each recursive call stores the child in
        // shapes_, which keeps it alive for the compound.
        auto compound = std::make_unique<btCompoundShape>();
        for (int i = 0; i < c->getNumChildShapes(); ++i)
          compound->addChildShape(c->getChildTransform(i), CloneShape(c->getChildShape(i)));
        copy = std::move(compound);
        break;
      }
      default:
        // This shape is borrowed, not stored in shapes_, so here the source's shape has to outlive
        // the clone.
        return const_cast<btCollisionShape*>(shape);  // static meshes: none in the levels
    }
    // For boxes and cylinders Bullet adjusts the inner dimensions when the margin changes, so the
    // outer size given above stays the same.
    copy->setMargin(shape->getMargin());
    shapes_.push_back(std::move(copy));
    return shapes_.back().get();
  }

  // `settings` are the ones the source world was made with (PhysicsWorld::settings()).
  BulletClone(btDiscreteDynamicsWorld& source, const engine::PhysicsSettings& settings) {
    world_ =
        std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &config_);
    engine::bullet_setup::ConfigureWorld(*world_, settings);
    engine::bullet_setup::ConfigureBroadphase(broadphase_);
    // Installed before any object is added, so that no pair is formed without it. It replaces
    // Bullet's own group and mask test, which is why Filter repeats that test.
    broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    world_->setGravity(source.getGravity());  // as it is now
    world_->getSolverInfo() = source.getSolverInfo();
    std::map<const btCollisionObject*, btCollisionObject*> copies;
    auto& objects = source.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
      const btCollisionObject* o = objects[i];
      const auto* proxy = o->getBroadphaseHandle();
      // An object without a broadphase proxy gets Bullet's defaults: group 1 and a mask with every
      // bit set.
      const int group = proxy ? proxy->m_collisionFilterGroup : 1;
      const int mask = proxy ? proxy->m_collisionFilterMask : -1;
      if (const auto* rb = btRigidBody::upcast(o)) {
        // Bullet keeps only inverses, so the mass is turned back: 0.25 becomes 4. An inverse of 0
        // means immovable, which the constructor expects as mass 0; the inertia below follows the
        // same rule for each axis.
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
        // Comes before the setters below, so that the source body's present values win over the
        // settings' defaults.
        engine::bullet_setup::ConfigureBody(*copy, settings);
        // Mass 0 alone makes the copy static, so a kinematic body is only told apart by these
        // flags. They must be set before the body is added, because Bullet and the pair filter
        // read them from then on.
        copy->setCollisionFlags(rb->getCollisionFlags());
        copy->setLinearVelocity(rb->getLinearVelocity());
        copy->setAngularVelocity(rb->getAngularVelocity());
        copy->setCcdMotionThreshold(rb->getCcdMotionThreshold());
        copy->setCcdSweptSphereRadius(rb->getCcdSweptSphereRadius());
        copy->setActivationState(rb->getActivationState());
        copy->setSleepingThresholds(rb->getLinearSleepingThreshold(),
                                    rb->getAngularSleepingThreshold());
        world_->addRigidBody(copy.get(), group, mask);
        copy->setGravity(rb->getGravity());  // after adding, which gives it the world's
        copies[o] = copy.get();
        // Kinematic bodies are listed too, as the game may move them. The list keeps the order of
        // the source's array, which Mirrors relies on.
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
    // Only rigid bodies are entered in `copies`, so the upcast cannot give null. A body that is
    // not in the map, such as the fixed one Bullet uses for a joint to the world, becomes that
    // shared fixed body.
    auto body = [&](const btRigidBody& b) -> btRigidBody& {
      auto it = copies.find(&b);
      return it != copies.end() ? *btRigidBody::upcast(it->second)
                                : btTypedConstraint::getFixedBody();
    };
    // Counts the source's joints, not the copies, so a joint of a kind skipped below does not make
    // Mirrors fail.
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
        // btFixedConstraint derives from the class tested for, and any joint of that family is
        // cloned as a fixed one.
        copy = std::make_unique<btFixedConstraint>(
            body(fixed->getRigidBodyA()), body(fixed->getRigidBodyB()), fixed->getFrameOffsetA(),
            fixed->getFrameOffsetB());
      }
      if (!copy) continue;
      copy->setOverrideNumSolverIterations(c->getOverrideNumSolverIterations());
      // The `true` stops the two linked bodies from colliding with each other.
      world_->addConstraint(copy.get(), true);
      constraints_.push_back(std::move(copy));
    }
  }
  ~BulletClone() {
    // Joints go first because they refer to the bodies. Everything is taken out by hand since
    // bodies_ and objects_ are destroyed before world_, whose destructor would otherwise visit
    // freed objects.
    for (auto& c : constraints_) world_->removeConstraint(c.get());
    for (auto& b : bodies_) world_->removeRigidBody(b.get());
    for (auto& o : objects_) world_->removeCollisionObject(o.get());
  }
  // With 0 substeps Bullet advances by exactly the time given. Its default of 1/60 s substeps
  // would simulate about 0.0167 s and carry 0.0033 s over.
  void Step() { world_->stepSimulation(0.02f, 0); }
  // Every joint back on the world's solver passes, as a baseline for joints with their own.
  void UseWorldPassesForJoints() {
    // -1 means no override. The former counts are not kept, so this cannot be undone on the same
    // clone.
    for (auto& c : constraints_) c->setOverrideNumSolverIterations(-1);
  }

  // True while the source still holds exactly the objects and joints this clone was made of.
  bool Mirrors(btDiscreteDynamicsWorld& source) const {
    auto& objects = source.getCollisionObjectArray();
    if (objects.size() != static_cast<int>(bodies_.size() + objects_.size()) ||
        source.getNumConstraints() != constraintCount_)
      return false;
    // Looks for the listed objects in order, comparing addresses without reading through them, so
    // destroyed objects do no harm here. With A and B listed, [ground, A, box, B] brings k to 2
    // and matches; [ground, B, box, A] stops at 1 and does not. Static objects and joints are
    // compared by count.
    size_t k = 0;
    for (int i = 0; i < objects.size() && k < pairs_.size(); ++i)
      if (objects[i] == pairs_[k].first) ++k;
    return k == pairs_.size();
  }

  // An entry belongs to the pair at the same index in pairs_, so a list of poses only fits the
  // clone that took it.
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
      // For rigid bodies the velocities the solver works with replace the interpolation ones read
      // above.
      if (const auto* rb = btRigidBody::upcast(from)) {
        p.linear = rb->getLinearVelocity();
        p.angular = rb->getAngularVelocity();
      }
      poses.push_back(p);
    }
    return poses;
  }
  void Apply(const std::vector<Pose>& poses) {
    // `poses` must hold an entry for every pair; its length is not checked.
    for (size_t i = 0; i < pairs_.size(); ++i) {
      btCollisionObject* to = pairs_[i].second;
      const Pose& p = poses[i];
      to->setWorldTransform(p.transform);
      // Bullet derives a kinematic body's velocity from the gap between this transform and the
      // current one: 0.1 m over a 0.02 s step gives 5 m/s. Setting both equal would lose that
      // motion.
      to->setInterpolationWorldTransform(p.interpolation);
      // The plain setter refuses to leave the states that disable sleeping or simulation; forcing
      // writes the state whatever the copy held.
      to->forceActivationState(p.activation);
      to->setDeactivationTime(p.sleepTimer);
      if (auto* rb = btRigidBody::upcast(to)) {
        rb->setLinearVelocity(p.linear);
        rb->setAngularVelocity(p.angular);
        rb->setInterpolationLinearVelocity(p.linear);
        rb->setInterpolationAngularVelocity(p.angular);
        rb->clearForces();
      }
      // Writing a transform does not move the object's box in the broadphase, so it is refreshed
      // here for the new pose.
      world_->updateSingleAabb(to);
    }
  }

 private:
  // Declared before the dispatcher, whose constructor already reads it.
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  // The rule the physics layer filters pairs by, without its bookkeeping: solid pairs need a
  // dynamic body, trigger pairs a body on either side.
  struct Filter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
          !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
      // Bullet's collision world stores the collision object itself as the proxy's client, which
      // makes this cast valid.
      const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
      const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
      auto dynamic = [](const btCollisionObject* o) {
        return btRigidBody::upcast(o) && !o->isStaticOrKinematicObject();
      };
      auto trigger = [](const btCollisionObject* o) { return !o->hasContactResponse(); };
      auto body = [](const btCollisionObject* o) { return btRigidBody::upcast(o) != nullptr; };
      // Tested before the solid rule, and any btRigidBody counts, even a static or kinematic one.
      // A kinematic body therefore pairs with a trigger, but not with a static wall.
      if (trigger(o0) || trigger(o1)) return body(o0) || body(o1);
      return dynamic(o0) || dynamic(o1);
    }
  } filter_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  // Declared ahead of the world and the bodies, so the shapes are destroyed after everything that
  // points to them.
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints_;
  std::vector<std::pair<const btCollisionObject*, btCollisionObject*>> pairs_;
  int constraintCount_ = 0;
};

}  // namespace bench
