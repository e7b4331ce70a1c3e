#include "engine/physics/Joint.h"

#include <cmath>

#include <fmt/format.h>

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

std::unique_ptr<btTypedConstraint> ConeTwistJoint::CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                                    const btTransform& frameA,
                                                                    const btTransform& frameB) {
  auto c = std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
  c->setLimit(glm::radians(swing1_), glm::radians(swing2_), glm::radians(twist_));
  return c;
}

}  // namespace engine
