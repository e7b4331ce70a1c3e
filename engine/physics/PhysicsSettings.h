#pragma once
// The numbers the physics layer runs with, in one place so that a scene built directly on Bullet
// (the benchmark's baseline) can be set up exactly alike.
#include <algorithm>

#include <btBulletDynamicsCommon.h>

namespace engine::physics_settings {

inline constexpr float kGravityY = -9.81f;
// Eight solver passes hold the horse's joints as firmly as ten did (its jumps land the same way)
// for a fifth less solver time; phone engines default to fewer still.
inline constexpr int kSolverIterations = 8;
// Bullet's defaults (0.8 m/s, 1 rad/s) put slowly sliding bodies to sleep.
inline constexpr float kLinearSleepThreshold = 0.1f;
inline constexpr float kAngularSleepThreshold = 0.1f;
// A body faster than this after a step is taken as blown up and restored.
inline constexpr float kMaxLinearSpeed = 500.0f;
inline constexpr float kMaxAngularSpeed = 1000.0f;
// Contact points closer than this count as touching (Bullet keeps points up to ~2 cm apart).
inline constexpr float kTouchDistance = 0.005f;
inline constexpr float kDefaultMaxAngularVelocity = 7.0f;

inline void ConfigureWorld(btDiscreteDynamicsWorld& world) {
  world.setGravity(btVector3(0, kGravityY, 0));
  world.getSolverInfo().m_numIterations = kSolverIterations;
  // Static objects are not re-bounded every step; a moved one is updated when it moves.
  world.setForceUpdateAllAabbs(false);
}

// A ragdoll leaves its broadphase bounds almost every step: finding the new pairs once per step
// for all moved bodies costs far less than testing each moved body against both trees at once.
inline void ConfigureBroadphase(btDbvtBroadphase& broadphase) { broadphase.m_deferedcollide = true; }

// Continuous collision for a body whose smallest half-size is innerRadius. A step shorter than
// its own thickness (2r) always leaves it overlapping anything it crossed, even a wall of no
// thickness, so the discrete test sees the contact; only longer steps sweep a sphere just inside
// it. (Sweeping from r on doubled the cost of a tumbling horse for no contact gained.)
inline void ConfigureCcd(btRigidBody& body, float innerRadius) {
  const float r = std::max(innerRadius, 0.005f);
  body.setCcdMotionThreshold(1.8f * r);
  body.setCcdSweptSphereRadius(r * 0.8f);
}

inline void ConfigureBody(btRigidBody& body) {
  body.setSleepingThresholds(kLinearSleepThreshold, kAngularSleepThreshold);
}

}  // namespace engine::physics_settings
