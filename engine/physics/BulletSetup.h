#pragma once
// PhysicsSettings applied to Bullet, shared by the physics world and by scenes built directly on
// Bullet (the benchmarks' baselines), so that both are set up exactly alike.
#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsSettings.h"

namespace engine::bullet_setup {

inline void ConfigureWorld(btDiscreteDynamicsWorld& world, const PhysicsSettings& s) {
  world.setGravity(btVector3(s.gravity.x, s.gravity.y, s.gravity.z));
  world.getSolverInfo().m_numIterations = s.solverIterations;
  world.getSolverInfo().m_erp = s.jointErrorCorrection;  // joints only: contacts use m_erp2
  // Static objects are not re-bounded every step; a moved one is updated when it moves.
  world.setForceUpdateAllAabbs(false);
}

// A ragdoll leaves its broadphase bounds almost every step: finding the new pairs once per step
// for all moved bodies costs far less than testing each moved body against both trees at once.
inline void ConfigureBroadphase(btDbvtBroadphase& broadphase) {
  broadphase.m_deferedcollide = true;
}

// Continuous collision for a dynamic body whose smallest half-size is innerRadius.
inline void ConfigureCcd(btRigidBody& body, float innerRadius, const PhysicsSettings& s) {
  const float r = std::max(innerRadius, s.ccdMinRadius);
  body.setCcdMotionThreshold(s.ccdMotionThreshold * r);
  body.setCcdSweptSphereRadius(r * s.ccdSweptRadius);
}

inline void ConfigureBody(btRigidBody& body, const PhysicsSettings& s) {
  body.setSleepingThresholds(s.linearSleepThreshold, s.angularSleepThreshold);
}

}  // namespace engine::bullet_setup
