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

void Joint::SetProjection(float distance, float angleDegrees) {
  if (!Finite(distance) || !Finite(angleDegrees) || distance < 0 || angleDegrees < 0) {
    Log::Error(fmt::format("[Physics] Projection of '{}' refused", gameObject().name()));
    return;
  }
  projects_ = true;
  projectsTurn_ = true;
  projectionDistance_ = distance;
  projectionAngle_ = angleDegrees;
  projectionCosHalfAngle_ = std::cos(glm::radians(std::min(angleDegrees, 180.0f)) / 2);
}

void Joint::SetGapProjection(float distance) {
  if (!Finite(distance) || distance < 0) {
    Log::Error(fmt::format("[Physics] Projection of '{}' refused", gameObject().name()));
    return;
  }
  projects_ = true;
  projectsTurn_ = false;
  projectionDistance_ = distance;
  projectionAngle_ = 0;
}

void Joint::DisableProjection() {
  projects_ = false;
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

glm::quat FixedJoint::NearestAllowed(const glm::quat& /*relative*/) const {
  return glm::quat(1, 0, 0, 0);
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
  sinHalfLower_ = std::sin(glm::radians(lower) / 2);
  cosHalfLower_ = std::cos(glm::radians(lower) / 2);
  sinHalfUpper_ = std::sin(glm::radians(upper) / 2);
  cosHalfUpper_ = std::cos(glm::radians(upper) / 2);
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

bool HingeJoint::WithinTolerance(const glm::quat& relative, float cosHalfTolerance) const {
  // The turn about the axis is twice atan2(x, w) with w >= 0; it lies between the limits when
  // x / w does between the tangents of their halves (limits within half a turn either way).
  const float sign = relative.w < 0 ? -1.0f : 1.0f, w = sign * relative.w, x = sign * relative.x;
  if (useLimits_) {
    if (lower_ < -180.0f || upper_ > 180.0f) return false;
    if (x * cosHalfLower_ - w * sinHalfLower_ < 0 || x * cosHalfUpper_ - w * sinHalfUpper_ > 0)
      return false;
  }
  // Then only the bend off the axis is past the joint: cos of its half is |(w, x)|.
  return w * w + x * x >= cosHalfTolerance * cosHalfTolerance;
}

glm::quat HingeJoint::NearestAllowed(const glm::quat& relative) const {
  // The turn about the axis (x) alone, as Bullet's hinge angle reads it; any bend off the axis
  // is outside the joint.
  glm::quat twist(relative.w, relative.x, 0, 0);
  if (glm::length(twist) < 1e-6f) return glm::quat(1, 0, 0, 0);
  twist = glm::normalize(twist);
  if (!useLimits_) return twist;
  float angle = 2.0f * std::atan2(twist.x, twist.w);  // (-2pi, 2pi]
  if (angle > glm::pi<float>()) angle -= glm::two_pi<float>();
  if (angle < -glm::pi<float>()) angle += glm::two_pi<float>();
  const float lower = glm::radians(lower_), upper = glm::radians(upper_);
  if (angle < lower || angle > upper) {
    // The nearer end, going round either way.
    auto around = [](float x) {
      const float full = glm::two_pi<float>();
      x = std::fmod(x, full);
      return x < 0 ? x + full : x;
    };
    angle = around(lower - angle) < around(angle - upper) ? lower : upper;
  }
  return glm::angleAxis(angle, glm::vec3(1, 0, 0));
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
  const float swing = std::cos(glm::radians(std::min({swing1, swing2, 180.0f})) / 2);
  const float twisted = std::cos(glm::radians(std::min(twist, 180.0f)) / 2);
  cosHalfSwingSq_ = swing * swing;
  cosHalfTwistSq_ = twisted * twisted;
  swing1_ = swing1;
  swing2_ = swing2;
  twist_ = twist;
  MarkDirty();
}

namespace {
// Bullet's split of a cone joint's turn: the swing takes the axis (x) where it points, the twist
// is what is left about it.
struct SwingTwist {
  glm::quat swing, twist;
};
SwingTwist Split(const glm::quat& relative) {
  const glm::vec3 x(1, 0, 0);
  const glm::vec3 pointed = glm::normalize(relative * x);
  const glm::quat swing = glm::rotation(x, pointed);
  return {swing, glm::inverse(swing) * relative};
}
// The swing limit along the swing's axis (radians): swing1 about z, swing2 about y, an ellipse
// between.
float SwingLimit(const glm::quat& swing, float swing1, float swing2) {
  const glm::vec2 axis(swing.y, swing.z);
  if (glm::length(axis) <= 1e-6f) return swing1;
  const glm::vec2 n = glm::normalize(axis);
  const float inv =
      n.x * n.x / std::max(swing2 * swing2, 1e-12f) + n.y * n.y / std::max(swing1 * swing1, 1e-12f);
  return 1.0f / std::sqrt(inv);
}
// The rotation by at most `limit` radians in the direction of q (q's turn in [0, pi]).
glm::quat TurnAtMost(const glm::quat& q, float limit) {
  const glm::quat p = q.w < 0 ? -q : q;
  const float turn = TurnOf(p);
  if (turn <= limit) return p;
  const glm::vec3 axis(p.x, p.y, p.z);
  if (glm::length(axis) < 1e-9f) return glm::quat(1, 0, 0, 0);
  return glm::angleAxis(limit, glm::normalize(axis));
}
}  // namespace

float ConeTwistJoint::OvershootDegrees(btTypedConstraint& /*c*/, const glm::quat& relative) const {
  const auto [swing, twist] = Split(relative);
  const float swingLimit = SwingLimit(swing, glm::radians(swing1_), glm::radians(swing2_));
  return glm::degrees(std::max(TurnOf(swing) - swingLimit, TurnOf(twist) - glm::radians(twist_)));
}

bool ConeTwistJoint::WithinTolerance(const glm::quat& relative, float /*cosHalfTolerance*/) const {
  // With the swing's axis across x, relative = swing * twist has w = swing.w * twist.w and
  // x = swing.w * twist.x: cos^2 of half the swing is w^2 + x^2, of half the twist w^2 / that.
  // The smaller swing limit stands in for the ellipse's, so a turn past it is left to
  // NearestAllowed.
  const float w2 = relative.w * relative.w, swingSq = w2 + relative.x * relative.x;
  return swingSq >= cosHalfSwingSq_ && w2 >= cosHalfTwistSq_ * swingSq;
}

glm::quat ConeTwistJoint::NearestAllowed(const glm::quat& relative) const {
  const auto [swing, twist] = Split(relative);
  const float swingLimit = SwingLimit(swing, glm::radians(swing1_), glm::radians(swing2_));
  return TurnAtMost(swing, swingLimit) * TurnAtMost(twist, glm::radians(twist_));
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
