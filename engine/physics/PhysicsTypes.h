#pragma once
// Plain types of the physics layer: force modes, contact records and query hits.
#include <cstdint>
#include <span>

#include <glm/glm.hpp>

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// How AddForce / AddTorque read their argument:
//   Force          newton (or N·m), spread over one step, divided by mass (inertia);
//   Acceleration   m/s² (rad/s²) over one step, mass ignored;
//   Impulse        N·s, applied at once, divided by mass (inertia);
//   VelocityChange m/s (rad/s), applied at once, mass ignored.
// Everything requested between two steps is applied at the start of the next one.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Whether queries report trigger colliders.
enum class QueryTriggerInteraction { Collide, Ignore };

inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr int kLayerCount = 32;

struct ContactPoint {
  glm::vec3 point{0.0f};   // world position, halfway between the two surfaces
  glm::vec3 normal{0.0f};  // world normal pointing from the other collider towards this one
  float separation = 0;    // negative while penetrating
};

// One touching pair, seen from one side: `collider` / `rigidbody` are the other side's,
// `thisCollider` this side's. Valid only during the callback.
struct Collision {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the other collider's body; nullptr for a static collider
  Collider* thisCollider = nullptr;
  std::span<const ContactPoint> contacts;  // empty on exit
  glm::vec3 relativeVelocity{0.0f};        // other body's velocity minus this body's

  GameObject& gameObject() const;  // the other collider's object
  Transform& transform() const;
  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0;
};

}  // namespace engine
