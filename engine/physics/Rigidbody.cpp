/*
 * Wraps one Bullet body as a component and holds the settings, queued pushes and pose queries that
 * go with it. The body exists from construction, so damping and velocity can be set before
 * OnEnable registers the component with its PhysicsWorld. Velocities are written straight into
 * Bullet, while forces and torques add up in pending fields between steps. Changes of mass,
 * gravity use or kinematic state are reported to the world through BodyChanged. The numeric
 * setters and Add calls check for finite input first and leave the old state in place when they
 * refuse it.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::Finite;
using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace {

bool Refuse(const Component& c, const char* what) {
  // The name is read only while the component is alive; otherwise the message shows "?" in its
  // place.
  Log::Error(fmt::format("[Physics] {} of '{}' refused: not a finite value", what,
                         c.IsAlive() ? c.gameObject().name() : std::string("?")));
  return true;
}

// Drag per second as a divisor per step (v /= 1 + drag * dt) turned into Bullet's damping
// factor, which scales velocity by (1 - damping)^dt.
float BulletDamping(float drag) {
  const double dt = Time::kDefaultFixedDelta;
  // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With dt = 0.02 and drag = 1, d is 1 - 1.02^-50,
  // about 0.63, and 0.37^0.02 gives back 1 / 1.02. The match is exact for steps of the default
  // length.
  const double d = 1.0 - std::pow(1.0 + drag * dt, -1.0 / dt);
  return static_cast<float>(std::clamp(d, 0.0, 1.0));
}

}  // namespace

Rigidbody::Rigidbody() {
  // Bullet keeps a raw pointer to its shape, so the component has to own this one.
  empty_ = std::make_unique<btEmptyShape>();
  // No motion state is given, so poses are read from the body's world transform instead.
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, empty_.get(), btVector3(0, 0, 0));
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserPointer(this);
  ApplyDamping();
}

// Defined here because unique_ptr needs the complete Bullet types to delete them, and the header
// only forward-declares them.
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
  world_ = &PhysicsWorld::Of(engine());
  world_->Register(*this);
}

void Rigidbody::OnDisable() {
  if (world_ && registered_) world_->Unregister(*this);
}

void Rigidbody::OnDestroy() {
  OnDisable();
}

void Rigidbody::ApplyDamping() {
  body_->setDamping(BulletDamping(drag_), BulletDamping(angularDrag_));
}

void Rigidbody::SetMass(float mass) {
  // NaN fails every ordered comparison, so the range test alone would let it through. Zero is
  // refused because Bullet takes a mass of 0 to mean a static body.
  if (!Finite(mass) || mass <= 0) {
    Log::Error(fmt::format("[Physics] Mass {} of '{}' refused: it must be a finite value above 0",
                           mass, gameObject().name()));
    return;
  }
  mass_ = mass;
  // While the body is kinematic or outside the world, the new mass is just stored in mass_.
  if (world_ && inWorld_ && !isKinematic_) world_->BodyChanged(*this);
}

void Rigidbody::SetDrag(float drag) {
  if (!Finite(drag) || drag < 0) {
    Refuse(*this, "Drag");
    return;
  }
  drag_ = drag;
  ApplyDamping();
}

void Rigidbody::SetAngularDrag(float drag) {
  if (!Finite(drag) || drag < 0) {
    Refuse(*this, "Angular drag");
    return;
  }
  angularDrag_ = drag;
  ApplyDamping();
}

void Rigidbody::SetUseGravity(bool use) {
  if (use == useGravity_) return;
  useGravity_ = use;
  if (world_ && inWorld_) world_->BodyChanged(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  // Setting the current value again must not reach the code below, which would stop a moving body.
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  // A body let go starts at rest from where its Transform is.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  // Drops pushes queued before the switch, which would otherwise set the body moving right after
  // it was put at rest.
  linearDv_ = linearImpulse_ = angularDv_ = angularImpulse_ = glm::vec3(0);
  hasPending_ = false;
  if (world_ && registered_) world_->BodyChanged(*this);
}

// Looks for the limit in order: the body's own value, the settings of its world, those of the
// engine's PhysicsWorld if there is one, and last the engine's configuration.
float Rigidbody::maxAngularVelocity() const {
  if (maxAngularVelocity_ >= 0) return maxAngularVelocity_;
  const PhysicsWorld* w = world_ ? world_ : engine().GetSubsystem<PhysicsWorld>();
  return (w ? w->settings() : engine().config().physics).defaultMaxAngularVelocity;
}

void Rigidbody::SetMaxAngularVelocity(float w) {
  if (!Finite(w) || w < 0) {
    Refuse(*this, "Maximum angular velocity");
    return;
  }
  maxAngularVelocity_ = w;
}

glm::vec3 Rigidbody::velocity() const {
  return isKinematic_ && !inWorld_ ? glm::vec3(0) : ToGlm(body_->getLinearVelocity());
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
  if (!Finite(v)) {
    Refuse(*this, "Velocity");
    return;
  }
  // A kinematic body gets its velocity from the motion of its Transform, so a value set here is
  // ignored without a message.
  if (isKinematic_) return;
  body_->setLinearVelocity(ToBt(v));
  // Bullet does not move a sleeping body, so without this the new velocity would have no effect
  // until something else woke it.
  body_->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
  return ToGlm(body_->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  if (!Finite(w)) {
    Refuse(*this, "Angular velocity");
    return;
  }
  if (isKinematic_) return;
  glm::vec3 capped = w;
  const float len = glm::length(w);
  if (len > maxAngularVelocity_) capped *= maxAngularVelocity_ / len;
  body_->setAngularVelocity(ToBt(capped));
  body_->activate(true);
}

// Outside the world the Bullet body's pose may be stale, so the Transform answers instead;
// rotation() does the same.
glm::vec3 Rigidbody::position() const {
  if (!inWorld_) return transform().position();
  return ToGlm(body_->getWorldTransform().getOrigin());
}

glm::mat3 Rigidbody::inertiaTensor() const {
  const btVector3 local = body_->getLocalInertia();
  if (isKinematic_ || local.isZero()) return glm::mat3(0);
  const glm::mat3 r = glm::mat3_cast(rotation());
  const glm::mat3 diagonal(glm::vec3(local.x(), 0, 0), glm::vec3(0, local.y(), 0),
                           glm::vec3(0, 0, local.z()));
  // Bullet stores the moments along the body's own axes, and R * D * R^T turns them to world axes.
  // Moments (1, 2, 3) on a body turned 90 degrees about Z come out as (2, 1, 3) on the diagonal.
  return r * diagonal * glm::transpose(r);
}

glm::quat Rigidbody::rotation() const {
  if (!inWorld_) return transform().rotation();
  return ToGlm(body_->getWorldTransform().getRotation());
}

// Sorts a push by whether the mass still matters: impulses go to linearImpulse_, plain velocity
// changes to linearDv_. The continuous modes are multiplied by the step length first, so two
// forces of 10 at dt = 0.02 add up to an impulse of 0.4.
void Rigidbody::QueueLinear(const glm::vec3& v, ForceMode mode) {
  const float dt = engine().time().fixedDeltaTime();
  switch (mode) {
    case ForceMode::Force:
      linearImpulse_ += v * dt;
      break;
    case ForceMode::Acceleration:
      linearDv_ += v * dt;
      break;
    case ForceMode::Impulse:
      linearImpulse_ += v;
      break;
    case ForceMode::VelocityChange:
      linearDv_ += v;
      break;
  }
  hasPending_ = true;
}

void Rigidbody::QueueAngular(const glm::vec3& v, ForceMode mode) {
  const float dt = engine().time().fixedDeltaTime();
  switch (mode) {
    case ForceMode::Force:
      angularImpulse_ += v * dt;
      break;
    case ForceMode::Acceleration:
      angularDv_ += v * dt;
      break;
    case ForceMode::Impulse:
      angularImpulse_ += v;
      break;
    case ForceMode::VelocityChange:
      angularDv_ += v;
      break;
  }
  hasPending_ = true;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!Finite(force)) {
    Refuse(*this, "Force");
    return;
  }
  if (isKinematic_) return;
  QueueLinear(force, mode);
}

void Rigidbody::AddRelativeForce(const glm::vec3& localForce, ForceMode mode) {
  if (!Finite(localForce)) {
    Refuse(*this, "Force");
    return;
  }
  // Turned to world axes with the rotation at the time of the call; turning the body later does
  // not redirect the queued push. AddForce does the kinematic check.
  AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (!Finite(torque)) {
    Refuse(*this, "Torque");
    return;
  }
  if (isKinematic_) return;
  QueueAngular(torque, mode);
}

void Rigidbody::AddRelativeTorque(const glm::vec3& localTorque, ForceMode mode) {
  if (!Finite(localTorque)) {
    Refuse(*this, "Torque");
    return;
  }
  AddTorque(rotation() * localTorque, mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& point, ForceMode mode) {
  if (!Finite(force) || !Finite(point)) {
    Refuse(*this, "Force");
    return;
  }
  if (isKinematic_) return;
  QueueLinear(force, mode);
  // The lever arm starts at position() because the centre of mass is the object's origin. A push
  // through that point gives a zero cross product and no spin.
  QueueAngular(glm::cross(point - position(), force), mode);
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& center, float radius,
                                  float upwardsModifier, ForceMode mode) {
  if (!Finite(force) || !Finite(center) || !Finite(radius) || !Finite(upwardsModifier)) {
    Refuse(*this, "Explosion force");
    return;
  }
  // Returning on a radius of 0 or less also keeps the falloff below from dividing by zero.
  if (isKinematic_ || radius <= 0) return;
  const glm::vec3 com = position();
  const float distance = glm::length(com - center);
  if (distance >= radius) return;
  // Lowering the centre tilts the push upwards but does not change the distance used for the
  // falloff. For a body 4 to the side with modifier 3, the direction is (0.8, 0.6, 0); force 100
  // and radius 10 then give 100 * (1 - 0.4) = 60, so (48, 36, 0).
  glm::vec3 dir = com - (center - glm::vec3(0, upwardsModifier, 0));
  const float len = glm::length(dir);
  // A body right at the lowered centre has no direction to be pushed in, so it goes straight up.
  dir = len > 1e-6f ? dir / len : glm::vec3(0, 1, 0);
  QueueLinear(dir * (force * (1.0f - distance / radius)), mode);
}

bool Rigidbody::IsSleeping() const {
  return inWorld_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
  if (!inWorld_ || isKinematic_) return;
  // Cleared so that the body does not resume its old motion when it wakes.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (inWorld_ && !isKinematic_) body_->activate(true);
}

}  // namespace engine
