#pragma once
// A rigid body moved by the physics world. Its colliders are the Collider components on its own
// object and on child objects that have no body of their own. The body's centre of mass is its
// object's origin. Dynamic bodies write their pose to their Transform after every step;
// kinematic bodies follow their Transform (Bullet derives their velocity from the motion).
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

class btRigidBody;
class btCollisionShape;
class btCompoundShape;
class btEmptyShape;

namespace engine {

class PhysicsWorld;
class Collider;
class Joint;

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);  // > 0
  // Linear drag in 1/s: each step the velocity is divided by (1 + drag * dt).
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);

  // Switching to dynamic makes the body fall from where its Transform is, at rest.
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);

  // The spin is capped at this (rad/s) before and after every step; unless set, the world's
  // PhysicsSettings::defaultMaxAngularVelocity.
  float maxAngularVelocity() const;
  void SetMaxAngularVelocity(float radiansPerSecond);

  // Whether renderers get a pose blended between the last two steps.
  bool interpolate() const { return interpolate_; }
  void SetInterpolate(bool on) { interpolate_ = on; }

  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;  // world axes, rad/s
  void SetAngularVelocity(const glm::vec3& w);

  // About the centre of mass in world axes (kg m^2), from the body's shape and mass; zero for a
  // kinematic body.
  glm::mat3 inertiaTensor() const;

  // World position and rotation of the body as the physics world has it.
  glm::vec3 position() const;
  glm::quat rotation() const;

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  // Torque in the body's own axes.
  void AddRelativeTorque(const glm::vec3& localTorque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                          ForceMode mode = ForceMode::Force);
  // If the centre of mass lies within `radius` of `center`, adds force * (1 - distance/radius)
  // along the direction from (center lowered by upwardsModifier) to the centre of mass.
  void AddExplosionForce(float force, const glm::vec3& center, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  // Pose for rendering (blended between the last two steps when interpolating).
  glm::vec3 renderPosition() const { return renderPosition_; }
  glm::quat renderRotation() const { return renderRotation_; }

  const std::vector<Collider*>& attachedColliders() const { return colliders_; }
  // For tests and tools; nullptr before the body first joins a world.
  btRigidBody* bulletBody() const { return body_.get(); }
  std::uint64_t physicsId() const { return id_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;
  friend class Joint;

  bool Dynamic() const { return body_ && !isKinematic_; }
  void ApplyDamping();
  void QueueLinear(const glm::vec3& v, ForceMode mode);
  void QueueAngular(const glm::vec3& v, ForceMode mode);

  PhysicsWorld* world_ = nullptr;
  std::uint64_t id_ = 0;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_ = -1;  // below 0: the world's default, taken when the body joins it
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool interpolate_ = true;
  bool registered_ = false;
  bool inWorld_ = false;
  bool shapeDirty_ = true;
  int depth_ = 0;  // hierarchy depth: parents' poses are written before their children's

  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btEmptyShape> empty_;
  std::vector<Collider*> colliders_;  // attached, registered
  std::vector<Collider*> children_;   // compound child index -> collider (solid ones)
  Collider* single_ = nullptr;        // the one collider when no compound is needed
  float innerRadius_ = 0.05f;

  // Requested between steps: velocity changes applied directly, and impulses still to be
  // divided by the mass (linear) or multiplied by the inverse inertia (angular).
  glm::vec3 linearDv_{0.0f}, linearImpulse_{0.0f};
  glm::vec3 angularDv_{0.0f}, angularImpulse_{0.0f};
  bool hasPending_ = false;
  glm::vec3 impactVelocity_{0.0f};  // at the start of the last step: what contacts report

  unsigned long writtenVersion_ = ~0ul;  // Transform version after our own last write
  glm::vec3 prevPosition_{0.0f}, curPosition_{0.0f}, renderPosition_{0.0f};
  glm::quat prevRotation_{1, 0, 0, 0}, curRotation_{1, 0, 0, 0}, renderRotation_{1, 0, 0, 0};
  // Last state that passed the guards, restored when a step blows the body up.
  glm::vec3 goodPosition_{0.0f}, goodVelocity_{0.0f}, goodAngularVelocity_{0.0f};
  glm::quat goodRotation_{1, 0, 0, 0};
};

}  // namespace engine
