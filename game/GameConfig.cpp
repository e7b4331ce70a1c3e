#include "game/GameConfig.h"

namespace Game {

engine::PhysicsSettings PhysicsTuning() {
  engine::PhysicsSettings s;
  s.gravity = {0.0f, -9.81f, 0.0f};
  // Eight solver passes hold the horse's joints as firmly as ten did (its jumps land the same
  // way) for a fifth less solver time; phone engines default to fewer still.
  s.solverIterations = 8;
  // The horse's joints get two passes more than its contacts: a fifth less gap at its joints on
  // average for a twentieth more step time; past that each pass costs as much and gains little,
  // since what still opens a joint is a light piece stopped short by an impact.
  s.jointSolverIterations = 10;
  // A spinning horse drifts at its joints every step (a piece moves along the tangent while its
  // joint turns it); the gap settles near drift / correction, about two millimetres at 0.9 where
  // Bullet's 0.2 left about ten. At 1 the bot needed more attempts to win the heavy levels.
  s.jointErrorCorrection = 0.9f;
  // A horse's piece pressed on the ground keeps its joint open up to 1.3 times the tolerance
  // (Bullet's contact pushes it out again the next step). At 1 the heavy levels' worst gap is
  // 15.6 mm in place of 19.9 and the worst bend 7.0 degrees in place of 9.1, but a jump from
  // standing comes down on its back and the scripted first levels collect other coins.
  s.jointHeldProjectionFactor = 1.3f;
  // Bullet's 0.8 m/s and 1 rad/s put slowly sliding bodies to sleep.
  s.linearSleepThreshold = 0.1f;
  s.angularSleepThreshold = 0.1f;
  s.maxLinearSpeed = 500.0f;
  s.maxAngularSpeed = 1000.0f;
  s.touchDistance = 0.005f;
  // The spin cap the horse's somersaults are tuned to.
  s.defaultMaxAngularVelocity = 7.0f;
  // A step shorter than a body's thickness (2r) always leaves it overlapping anything it
  // crossed, so only longer steps sweep; sweeping from r on doubled the cost of a tumbling horse
  // for no contact gained.
  s.ccdMotionThreshold = 1.8f;
  s.ccdSweptRadius = 0.8f;
  s.ccdMinRadius = 0.005f;
  return s;
}

engine::AppConfig AppConfig() {
  engine::AppConfig app;
  app.title = "Horse Game";
  app.name = "horsegame";
  app.physics = PhysicsTuning();
  return app;
}

}  // namespace Game
