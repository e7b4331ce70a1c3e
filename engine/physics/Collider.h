#pragma once
// Collision volumes. A collider belongs to the nearest Rigidbody on its object or above it;
// without one it is static. Size, trigger flag and material changes take effect before the
// next step or query. The object's scale is read when the collider is (re)built.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  // A trigger reports overlaps (OnTrigger*) and does not push anything. A trigger on a rigid
  // body is a separate Bullet object that follows the body, so the body's other colliders
  // still collide. Switching takes effect from the next step.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);

  // Bullet multiplies the two colliders' values of a contact.
  float friction() const { return friction_; }
  void SetFriction(float friction);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  // Offset of the volume in the object's local space.
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& c);

  // The body this collider moves with, or nullptr when static (or not registered).
  Rigidbody* attachedRigidbody() const { return body_; }
  std::uint64_t physicsId() const { return id_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // The shape in the object's local axes, scaled by `scale`, centred on the collider's centre.
  virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const = 0;
  // Triangle meshes cannot move under dynamics.
  virtual bool staticOnly() const { return false; }
  void MarkDirty();

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;

  PhysicsWorld* world_ = nullptr;
  std::uint64_t id_ = 0;
  bool isTrigger_ = false;
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;
  glm::vec3 center_{0.0f};

  bool registered_ = false;
  bool dirty_ = true;          // shape or placement must be rebuilt
  bool builtTrigger_ = false;  // trigger flag the current build has
  Rigidbody* body_ = nullptr;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // own Bullet object: static or trigger follower
  bool objectInWorld_ = false;
  glm::vec3 builtScale_{1.0f};
  unsigned long syncedVersion_ = ~0ul;
  glm::vec3 localPosition_{0.0f};  // placement in the body's frame (when attached)
  glm::quat localRotation_{1, 0, 0, 0};
  bool inCompound_ = false;
};

class BoxCollider final : public Collider {
 public:
  const glm::vec3& size() const { return size_; }
  void SetSize(const glm::vec3& size);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

 private:
  glm::vec3 size_{1.0f};
};

class SphereCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

 private:
  float radius_ = 0.5f;
};

// Axis: 0 = x, 1 = y, 2 = z. Height is the full length, caps included.
class CapsuleCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  float height() const { return height_; }
  int direction() const { return direction_; }
  void SetRadius(float r);
  void SetHeight(float h);
  void SetDirection(int axis);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

class CylinderCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  float height() const { return height_; }
  int direction() const { return direction_; }
  void SetRadius(float r);
  void SetHeight(float h);
  void SetDirection(int axis);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// The convex hull of points given in the object's local space.
class ConvexHullCollider final : public Collider {
 public:
  const std::vector<glm::vec3>& points() const { return points_; }
  void SetPoints(std::vector<glm::vec3> points);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

 private:
  std::vector<glm::vec3> points_;
};

// A triangle mesh for static (or kinematic) geometry; ignored on a dynamic body.
class MeshCollider final : public Collider {
 public:
  void SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
  const std::vector<glm::vec3>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
  bool staticOnly() const override { return true; }

 private:
  std::vector<glm::vec3> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace engine
