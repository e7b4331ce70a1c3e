/*
 * Converts vectors, rotations and placements between glm and Bullet, and tests values of both for
 * NaN and infinity.
 */
#pragma once
// Conversions between glm (the engine's maths) and Bullet's types.
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::physics_detail {

inline btVector3 ToBt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
// Bullet's constructor takes w last, while glm's takes it first, so the order changes in both
// directions.
inline btQuaternion ToBt(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}
// Carries no scale; that has to go into the collision shape.
inline btTransform ToBt(const glm::vec3& p, const glm::quat& q) {
  return btTransform(ToBt(q), ToBt(p));
}
inline glm::vec3 ToGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline glm::quat ToGlm(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}

inline bool Finite(float f) {
  return std::isfinite(f);
}
inline bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool Finite(const glm::quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
inline bool Finite(const btVector3& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}
// Bullet stores the rotation as a matrix, so it is tested through the quaternion derived from it.
inline bool Finite(const btTransform& t) {
  const btQuaternion q = t.getRotation();
  return Finite(t.getOrigin()) && std::isfinite(q.x()) && std::isfinite(q.y()) &&
         std::isfinite(q.z()) && std::isfinite(q.w());
}

}  // namespace engine::physics_detail
