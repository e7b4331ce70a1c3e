#pragma once
// Joints between the Rigidbody on their own object and `connectedBody` (or the world when it is
// unset). The joint is built at the start of the next step from the bodies' poses at that time,
// so a joint added at run time holds the bodies where they are. A joint whose force or torque
// exceeds its break limit breaks: JointBreakEvent is raised and the component is destroyed.
#include <cstdint>
#include <limits>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

class btTypedConstraint;
class btRigidBody;
class btTransform;
struct btJointFeedback;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Joint : public Component {
 public:
  Joint();
  ~Joint() override;

  Rigidbody* connectedBody() const { return connected_.Get(); }
  void SetConnectedBody(Rigidbody* body);

  float breakForce() const { return breakForce_; }
  void SetBreakForce(float f);
  float breakTorque() const { return breakTorque_; }
  void SetBreakTorque(float t);
  // Whether the two joined bodies still collide with each other (default no).
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool on);
  // Off makes the joint softer (lower error correction, some constraint mixing), which keeps
  // several catches on one moving body from fighting each other. Fixed joints use it.
  bool enablePreprocessing() const { return enablePreprocessing_; }
  void SetEnablePreprocessing(bool on);

  // The joint's anchor in its own object's local space.
  const glm::vec3& anchor() const { return anchor_; }
  void SetAnchor(const glm::vec3& a);

  // Solver passes over this joint's rows each step (contacts keep the world's passes): a chain
  // of bodies under a sudden load holds together with more. 0 takes the world's
  // PhysicsSettings::jointSolverIterations.
  int solverIterations() const { return solverIterations_; }
  void SetSolverIterations(int passes);

  // How well the joint holds the bodies as they are now (after the last step); 0 while unbuilt.
  // The distance between its anchor on its own body and the same anchor on the connected body
  // (or in the world), in metres.
  float separation() const;
  // Degrees the bodies are turned past the joint's limits (a fixed joint's limit is no turn).
  float limitOvershoot() const;

  // Projection, off by default: after each step, a joint whose anchors are more than
  // `distance` metres apart, or whose bodies are turned more than `angleDegrees` past its
  // limits, is put right by moving and turning its own body (the lighter piece of a chain) so
  // the anchors meet at the nearest allowed turn; the body's velocity away from there is dropped,
  // so the correction pumps nothing into the chain. Where that would push the own body deeper
  // into something static or kinematic it touches (a hoof on the ground), it moves only past
  // PhysicsSettings::jointHeldProjectionFactor times the tolerances and the connected body stops
  // moving away instead. A catch that must stay soft simply does not project.
  void SetProjection(float distance, float angleDegrees);
  // Projection of the gap alone: past `distance` the own body is moved so the anchors meet, its
  // turn kept; limits are left to the solver.
  void SetGapProjection(float distance);
  void DisableProjection();
  bool projects() const { return projects_; }
  bool projectsTurn() const { return projects_ && projectsTurn_; }
  float projectionDistance() const { return projectionDistance_; }
  float projectionAngle() const { return projectionAngle_; }
  // Times the joint was projected since it was made.
  std::uint64_t projections() const { return projections_; }

  // Force and torque the joint applied to its own body in the last step.
  glm::vec3 currentForce() const;
  glm::vec3 currentTorque() const;
  bool broken() const { return broken_; }
  bool built() const { return constraint_ != nullptr; }

  Event<float> JointBreakEvent;  // the force (or torque) that broke it

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The rotation within the joint's limits nearest to `relative`, the joint's frame on its own
  // body relative to its frame on the connected body (x is the joint's axis).
  virtual glm::quat NearestAllowed(const glm::quat& relative) const = 0;
  // A cheap test, read every step, that `relative` is turned at most the angle whose half has
  // cosine `cosHalfTolerance` past the limits; false when not sure (NearestAllowed then tells).
  virtual bool WithinTolerance(const glm::quat& /*relative*/, float /*cosHalfTolerance*/) const {
    return false;
  }

 protected:
  // Frames are in each body's centre-of-mass space (b is the world's fixed body when unset).
  virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                              const btTransform& frameA,
                                                              const btTransform& frameB) = 0;
  // The frame's axes in the own body's space; fixed joints leave it as is.
  virtual glm::vec3 jointAxis() const { return glm::vec3(1, 0, 0); }
  virtual void ApplyPreprocessing(btTypedConstraint& /*c*/, bool /*on*/) {}
  // Degrees past the limits, from the built constraint and the rotation of the joint's frame on
  // its own body relative to its frame on the connected body (both in world space).
  virtual float OvershootDegrees(btTypedConstraint& c, const glm::quat& relative) const = 0;
  void MarkDirty();
  // The world's share of a joint's error corrected each step (PhysicsSettings).
  float worldErrorCorrection() const;

 private:
  friend class PhysicsWorld;

  PhysicsWorld* world_ = nullptr;
  Handle<Rigidbody> connected_;
  bool hasConnected_ = false;        // set to a body (which may since have gone)
  Rigidbody* own_ = nullptr;         // the body the constraint was built on
  Rigidbody* builtOther_ = nullptr;  // nullptr: the world
  float breakForce_ = std::numeric_limits<float>::infinity();
  float breakTorque_ = std::numeric_limits<float>::infinity();
  bool enableCollision_ = false;
  bool enablePreprocessing_ = true;
  int solverIterations_ = 0;
  bool projects_ = false, projectsTurn_ = true;
  float projectionDistance_ = 0, projectionAngle_ = 0;
  float projectionCosHalfAngle_ = 1;  // cos(projectionAngle_ / 2), for the reading each step
  std::uint64_t projections_ = 0;
  glm::vec3 anchor_{0.0f};
  bool registered_ = false;
  bool dirty_ = true;
  bool broken_ = false;
  std::unique_ptr<btTypedConstraint> constraint_;
  std::unique_ptr<btJointFeedback> feedback_;
  // The frames the constraint was built with, in each body's centre-of-mass space (B's in the
  // world when it holds to the world); x is the joint's axis.
  glm::vec3 frameAPos_{0.0f}, frameBPos_{0.0f};
  glm::quat frameARot_{1, 0, 0, 0}, frameBRot_{1, 0, 0, 0};
};

class FixedJoint final : public Joint {
 protected:
  std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                      const btTransform& frameA,
                                                      const btTransform& frameB) override;
  void ApplyPreprocessing(btTypedConstraint& c, bool on) override;
  float OvershootDegrees(btTypedConstraint& c, const glm::quat& relative) const override;
  glm::quat NearestAllowed(const glm::quat& relative) const override;
};

// Turns about `axis` (own local space), optionally within [lowerLimit, upperLimit] degrees.
class HingeJoint final : public Joint {
 public:
  const glm::vec3& axis() const { return axis_; }
  void SetAxis(const glm::vec3& axis);
  bool useLimits() const { return useLimits_; }
  float lowerLimit() const { return lower_; }
  float upperLimit() const { return upper_; }
  void SetLimits(bool use, float lowerDegrees, float upperDegrees);

 protected:
  std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                      const btTransform& frameA,
                                                      const btTransform& frameB) override;
  glm::vec3 jointAxis() const override { return axis_; }
  float OvershootDegrees(btTypedConstraint& c, const glm::quat& relative) const override;
  glm::quat NearestAllowed(const glm::quat& relative) const override;
  bool WithinTolerance(const glm::quat& relative, float cosHalfTolerance) const override;

 private:
  glm::vec3 axis_{1, 0, 0};
  bool useLimits_ = false;
  float lower_ = -90.0f, upper_ = 90.0f;
  // Sine and cosine of half of each limit, for the reading each step.
  float sinHalfLower_ = -0.70711f, cosHalfLower_ = 0.70711f;
  float sinHalfUpper_ = 0.70711f, cosHalfUpper_ = 0.70711f;
};

// A ragdoll joint: twist about `axis` within +-twistLimit, swing away from it within the two
// swing limits (degrees).
class ConeTwistJoint final : public Joint {
 public:
  const glm::vec3& axis() const { return axis_; }
  void SetAxis(const glm::vec3& axis);
  void SetLimits(float swing1Degrees, float swing2Degrees, float twistDegrees);
  float swing1Limit() const { return swing1_; }
  float swing2Limit() const { return swing2_; }
  float twistLimit() const { return twist_; }

 protected:
  std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                      const btTransform& frameA,
                                                      const btTransform& frameB) override;
  glm::vec3 jointAxis() const override { return axis_; }
  float OvershootDegrees(btTypedConstraint& c, const glm::quat& relative) const override;
  glm::quat NearestAllowed(const glm::quat& relative) const override;
  bool WithinTolerance(const glm::quat& relative, float cosHalfTolerance) const override;

 private:
  glm::vec3 axis_{1, 0, 0};
  float swing1_ = 30.0f, swing2_ = 30.0f, twist_ = 20.0f;
  // Squared cosines of half the smaller swing limit and of half the twist limit.
  float cosHalfSwingSq_ = 0.96985f, cosHalfTwistSq_ = 0.99240f;  // cos^2(15 and 5 degrees)
};

}  // namespace engine
