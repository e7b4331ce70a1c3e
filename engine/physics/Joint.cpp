#include "engine/physics/Joint.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/constants.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using physics_detail::Finite;
using physics_detail::ToGlm;

namespace {
bool ValidLimit(float f) {
  return !std::isnan(f) && f >= 0;
}  // infinity means unbreakable

// The turn of a rotation, in [0, pi] radians.
float TurnOf(const glm::quat& q) {
  const float w = std::min(1.0f, std::abs(q.w));
  return 2.0f * std::acos(w);
}
}  // namespace

Joint::Joint() = default;
Joint::~Joint() = default;

void Joint::OnEnable() {
  world_ = &PhysicsWorld::Of(engine());
  world_->Register(*this);
}

void Joint::OnDisable() {
  if (world_ && registered_) world_->Unregister(*this);
}

void Joint::OnDestroy() {
  OnDisable();
}

float Joint::worldErrorCorrection() const {
  return world_ ? world_->settings().jointErrorCorrection : PhysicsSettings{}.jointErrorCorrection;
}

void Joint::MarkDirty() {
  dirty_ = true;
  if (world_) world_->jointsDirty_ = true;
}

void Joint::SetConnectedBody(Rigidbody* body) {
  connected_ = body;
  hasConnected_ = body != nullptr;
  MarkDirty();
}

void Joint::SetBreakForce(float f) {
  if (!ValidLimit(f)) {
    Log::Error(fmt::format("[Physics] Break force of '{}' refused", gameObject().name()));
    return;
  }
  breakForce_ = f;
}

void Joint::SetBreakTorque(float t) {
  if (!ValidLimit(t)) {
    Log::Error(fmt::format("[Physics] Break torque of '{}' refused", gameObject().name()));
    return;
  }
  breakTorque_ = t;
}

void Joint::SetEnableCollision(bool on) {
  if (on == enableCollision_) return;
  enableCollision_ = on;
  MarkDirty();
}

void Joint::SetEnablePreprocessing(bool on) {
  enablePreprocessing_ = on;
  if (constraint_) ApplyPreprocessing(*constraint_, on);
}

void Joint::SetAnchor(const glm::vec3& a) {
  if (!Finite(a)) {
    Log::Error(fmt::format("[Physics] Joint anchor of '{}' refused", gameObject().name()));
    return;
  }
  anchor_ = a;
  MarkDirty();
}

void Joint::SetSolverIterations(int passes) {
  if (passes < 0) {
    Log::Error(fmt::format("[Physics] Solver passes of '{}' refused", gameObject().name()));
    return;
  }
  solverIterations_ = passes;
  if (world_) world_->ApplySolverIterations(*this);
}

float Joint::separation() const {
  if (!constraint_ || !own_) return 0;
  const btTransform& a = own_->body_->getWorldTransform();
  const glm::vec3 onA = ToGlm(a * physics_detail::ToBt(frameAPos_));
  glm::vec3 onB = frameBPos_;
  if (builtOther_)
    onB = ToGlm(builtOther_->body_->getWorldTransform() * physics_detail::ToBt(frameBPos_));
  return glm::length(onA - onB);
}

float Joint::limitOvershoot() const {
  if (!constraint_ || !own_) return 0;
  const glm::quat a = ToGlm(own_->body_->getWorldTransform().getRotation()) * frameARot_;
  glm::quat b = frameBRot_;
  if (builtOther_) b = ToGlm(builtOther_->body_->getWorldTransform().getRotation()) * frameBRot_;
  return std::max(0.0f, OvershootDegrees(*constraint_, glm::normalize(glm::inverse(b) * a)));
}

glm::vec3 Joint::currentForce() const {
  return constraint_ && feedback_ ? ToGlm(feedback_->m_appliedForceBodyA) : glm::vec3(0);
}

glm::vec3 Joint::currentTorque() const {
  return constraint_ && feedback_ ? ToGlm(feedback_->m_appliedTorqueBodyA) : glm::vec3(0);
}

// ---- kinds ----------------------------------------------------------------------------------

std::unique_ptr<btTypedConstraint> FixedJoint::CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                                const btTransform& frameA,
                                                                const btTransform& frameB) {
  return std::make_unique<btFixedConstraint>(a, b, frameA, frameB);
}

float FixedJoint::OvershootDegrees(btTypedConstraint& /*c*/, const glm::quat& relative) const {
  return glm::degrees(TurnOf(relative));
}

void FixedJoint::ApplyPreprocessing(btTypedConstraint& c, bool on) {
  // Bullet's defaults are the stiff solve; off trades stiffness for calm.
  const float erp = on ? 0.8f : 0.2f;
  const float cfm = on ? 0.0f : 0.001f;
  for (int axis = 0; axis < 6; ++axis) {
    c.setParam(BT_CONSTRAINT_STOP_ERP, erp, axis);
    c.setParam(BT_CONSTRAINT_STOP_CFM, cfm, axis);
  }
}

void HingeJoint::SetAxis(const glm::vec3& axis) {
  if (!Finite(axis) || glm::length(axis) < 1e-6f) {
    Log::Error(fmt::format("[Physics] Hinge axis of '{}' refused", gameObject().name()));
    return;
  }
  axis_ = glm::normalize(axis);
  MarkDirty();
}

void HingeJoint::SetLimits(bool use, float lower, float upper) {
  if (!Finite(lower) || !Finite(upper) || lower > upper) {
    Log::Error(fmt::format("[Physics] Hinge limits of '{}' refused", gameObject().name()));
    return;
  }
  useLimits_ = use;
  lower_ = lower;
  upper_ = upper;
  MarkDirty();
}

std::unique_ptr<btTypedConstraint> HingeJoint::CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                                const btTransform& frameA,
                                                                const btTransform& frameB) {
  // Bullet's hinge turns about the frames' z axis; ours is their x axis.
  const btTransform toZ(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
  auto hinge = std::make_unique<btHingeConstraint>(a, b, frameA * toZ, frameB * toZ);
  if (useLimits_) hinge->setLimit(glm::radians(lower_), glm::radians(upper_));
  return hinge;
}

float HingeJoint::OvershootDegrees(btTypedConstraint& c, const glm::quat& /*relative*/) const {
  if (!useLimits_) return 0;
  // Bullet's own reading of the angle, the one its limit acts on.
  auto& hinge = static_cast<btHingeConstraint&>(c);
  const float angle = hinge.getHingeAngle(hinge.getRigidBodyA().getCenterOfMassTransform(),
                                          hinge.getRigidBodyB().getCenterOfMassTransform());
  const float lower = glm::radians(lower_), upper = glm::radians(upper_);
  if (angle >= lower && angle <= upper) return 0;
  // Outside the range the nearer end counts, going round either way.
  auto around = [](float x) {
    const float full = glm::two_pi<float>();
    x = std::fmod(x, full);
    return x < 0 ? x + full : x;
  };
  return glm::degrees(std::min(around(lower - angle), around(angle - upper)));
}

void ConeTwistJoint::SetAxis(const glm::vec3& axis) {
  if (!Finite(axis) || glm::length(axis) < 1e-6f) {
    Log::Error(fmt::format("[Physics] Joint axis of '{}' refused", gameObject().name()));
    return;
  }
  axis_ = glm::normalize(axis);
  MarkDirty();
}

void ConeTwistJoint::SetLimits(float swing1, float swing2, float twist) {
  if (!Finite(swing1) || !Finite(swing2) || !Finite(twist) || swing1 < 0 || swing2 < 0 ||
      twist < 0) {
    Log::Error(fmt::format("[Physics] Joint limits of '{}' refused", gameObject().name()));
    return;
  }
  swing1_ = swing1;
  swing2_ = swing2;
  twist_ = twist;
  MarkDirty();
}

float ConeTwistJoint::OvershootDegrees(btTypedConstraint& /*c*/, const glm::quat& relative) const {
  // Bullet's split: the swing takes the axis (x) where it points, the twist is what is left.
  const glm::vec3 x(1, 0, 0);
  const glm::vec3 pointed = glm::normalize(relative * x);
  const glm::quat swing = glm::rotation(x, pointed);
  const glm::quat twist = glm::inverse(swing) * relative;
  const float swingAngle = TurnOf(swing);
  // The swing limit along the swing's axis: swing1 about z, swing2 about y, an ellipse between.
  float swingLimit = glm::radians(swing1_);
  const glm::vec2 axis(swing.y, swing.z);
  if (glm::length(axis) > 1e-6f) {
    const glm::vec2 n = glm::normalize(axis);
    const float s1 = glm::radians(swing1_), s2 = glm::radians(swing2_);
    const float inv = n.x * n.x / std::max(s2 * s2, 1e-12f) + n.y * n.y / std::max(s1 * s1, 1e-12f);
    swingLimit = 1.0f / std::sqrt(inv);
  }
  const float twistAngle = TurnOf(twist);
  return glm::degrees(std::max(swingAngle - swingLimit, twistAngle - glm::radians(twist_)));
}

std::unique_ptr<btTypedConstraint> ConeTwistJoint::CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                                    const btTransform& frameA,
                                                                    const btTransform& frameB) {
  auto c = std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
  // Bullet corrects a cone's limits by its own 0.3; the world's joint correction, as the hinge's
  // limits and every joint's anchors take it.
  const float correction = worldErrorCorrection();
  c->setLimit(glm::radians(swing1_), glm::radians(swing2_), glm::radians(twist_), 1.0f, correction);
  return c;
}

}  // namespace engine
