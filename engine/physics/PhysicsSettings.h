#pragma once
// What a physics world is made with (EngineConfig::physics, or PhysicsWorld's constructor). The
// defaults are generic, close to Bullet's own; a game passes the values its bodies are tuned to.
// engine/physics/BulletSetup.h applies them to Bullet, so a bare Bullet world can be set up alike.
#include <glm/glm.hpp>

namespace engine {

struct PhysicsSettings {
  // m/s²; standard gravity, y up.
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  // Constraint solver passes per step; more hold joints stiffer for more solver time (Bullet: 10).
  int solverIterations = 10;
  // Passes over the joints' rows alone (contacts keep solverIterations), for jointed bodies that
  // must hold together under sudden loads; 0 takes solverIterations. A joint may set its own.
  int jointSolverIterations = 0;
  // The share of a joint's position error its solve corrects each step (Bullet's 0.2). A chain
  // spinning or swinging drifts at its joints every step; the error settles near drift / share.
  float jointErrorCorrection = 0.2f;
  // A projected joint whose own body presses on something static or kinematic is put back only
  // for what it is open past this many times its tolerances: the contact pushes the body out
  // again, so a full move would fight it every step.
  float jointHeldProjectionFactor = 1.3f;
  // m/s and rad/s; a body slower than both for 2 s falls asleep (Bullet's defaults).
  float linearSleepThreshold = 0.8f;
  float angularSleepThreshold = 1.0f;
  // m/s and rad/s; a body faster than this after a step is taken as blown up and restored.
  float maxLinearSpeed = 500.0f;
  float maxAngularSpeed = 1000.0f;
  // m; contact points closer than this count as touching (Bullet keeps points up to ~2 cm apart).
  float touchDistance = 0.005f;
  // rad/s; a new body's spin cap (Rigidbody::SetMaxAngularVelocity): a quarter turn per 0.02 s
  // step, past which one step's rotation is no longer resolved.
  float defaultMaxAngularVelocity = 39.27f;
  // Continuous collision, in multiples of a body's smallest half-size r: a step that moves the
  // body further than ccdMotionThreshold * r sweeps a sphere of ccdSweptRadius * r, just inside
  // the body. Bullet's own examples sweep from r; a step shorter than the body's thickness (2r)
  // still leaves it overlapping anything it crossed, so a game may start later and sweep less.
  float ccdMotionThreshold = 1.0f;
  float ccdSweptRadius = 0.8f;
  // m; the smallest r continuous collision assumes, so thin bodies still sweep a real sphere.
  float ccdMinRadius = 0.005f;
};

}  // namespace engine
