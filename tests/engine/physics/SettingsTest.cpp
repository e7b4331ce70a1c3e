// The physics world runs with the settings it was made with (EngineConfig::physics).
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestScene.h"
#include "support/LogGuard.h"

namespace physics_test {
namespace {

PhysicsSettings Weightless() {
  PhysicsSettings s;
  s.gravity = glm::vec3(0);
  return s;
}

TEST(PhysicsSettings, TheWorldIsBuiltWithThem) {
  PhysicsSettings s;
  s.gravity = {0, -2, 0};
  s.solverIterations = 3;
  Scene scene("settings-world", s);
  EXPECT_EQ(scene.world.settings().solverIterations, 3);
  EXPECT_EQ(scene.world.bulletWorld().getSolverInfo().m_numIterations, 3);
  EXPECT_EQ(scene.world.gravity(), glm::vec3(0, -2, 0));
  GameObject& box = scene.BoxBody("Box", {0, 10, 0});
  scene.Steps(50);
  EXPECT_NEAR(Body(box).velocity().y, -2.0f, 0.01f) << "one second of the world's gravity";
}

// A body gliding at 0.5 m/s falls asleep under Bullet's thresholds and keeps going under lower.
TEST(PhysicsSettings, SleepThresholdsDecideWhetherASlowBodyRests) {
  struct Case {
    float linear;
    bool sleeps;
  };
  for (const Case c : {Case{0.8f, true}, Case{0.1f, false}}) {
    PhysicsSettings s = Weightless();
    s.linearSleepThreshold = c.linear;
    s.angularSleepThreshold = c.linear;
    Scene scene("settings-sleep", s);
    GameObject& ball = scene.SphereBody("Ball", {0, 0, 0});
    Body(ball).SetVelocity({0.5f, 0, 0});
    scene.Steps(150);
    EXPECT_EQ(Body(ball).IsSleeping(), c.sleeps) << c.linear;
    const float x = ball.transform().position().x;
    if (c.sleeps)
      EXPECT_LT(x, 1.3f) << "stopped once asleep after 2 s";
    else
      EXPECT_NEAR(x, 1.5f, 0.01f) << "glided the whole 3 s";
  }
}

// The world's default spin cap reaches every body that sets none, even one that is only read
// before it wakes; a body's own cap, set before it joins the world, stays.
TEST(PhysicsSettings, DefaultSpinCapUnlessTheBodySetsItsOwn) {
  PhysicsSettings s = Weightless();
  s.defaultMaxAngularVelocity = 3;
  Scene scene("settings-spin", s);
  Rigidbody* plain = nullptr;
  Rigidbody* own = nullptr;
  {
    Engine::ActivationBatch batch(scene.engine());
    plain = &Body(scene.BoxBody("Plain", {0, 0, 0}));
    own = &Body(scene.BoxBody("Own", {5, 0, 0}));
    EXPECT_FLOAT_EQ(plain->maxAngularVelocity(), 3);
    own->SetMaxAngularVelocity(20);
  }
  scene.Steps(1);
  for (Rigidbody* b : {plain, own}) {
    b->SetAngularDrag(0);
    b->SetAngularVelocity({0, 50, 0});
  }
  scene.Steps(1);
  EXPECT_NEAR(glm::length(plain->angularVelocity()), 3, 0.01f);
  EXPECT_NEAR(glm::length(own->angularVelocity()), 20, 0.01f);
  EXPECT_FLOAT_EQ(plain->maxAngularVelocity(), 3);
  EXPECT_FLOAT_EQ(own->maxAngularVelocity(), 20);
}

TEST(PhysicsSettings, ABodyFasterThanTheLimitIsRestored) {
  struct Case {
    float limit;
    bool restored;
  };
  for (const Case c : {Case{50, true}, Case{500, false}}) {
    if (c.restored) testing_support::ExpectLogError("became too fast");
    PhysicsSettings s = Weightless();
    s.maxLinearSpeed = c.limit;
    Scene scene("settings-limit", s);
    GameObject& box = scene.BoxBody("Box", {0, 0, 0});
    scene.Steps(1);
    Body(box).SetVelocity({80, 0, 0});
    scene.Steps(1);
    EXPECT_NEAR(box.transform().position().x, c.restored ? 0.0f : 1.6f, 1e-3f) << c.limit;
  }
}

// A ball hovering 3 mm over the ground (no gravity) touches it only when the touch distance
// reaches that far.
TEST(PhysicsSettings, TouchDistanceDecidesWhatCountsAsContact) {
  for (const float touch : {0.001f, 0.005f}) {
    PhysicsSettings s = Weightless();
    s.touchDistance = touch;
    Scene scene("settings-touch", s);
    scene.Ground(0);
    GameObject& ball = scene.SphereBody("Ball", {0, 0.503f, 0});
    auto& rec = ball.AddComponent<ContactRecorder>();
    scene.Steps(3);
    EXPECT_EQ(rec.Count("CollisionEnter Ground"), touch > 0.003f ? 1 : 0) << touch;
  }
}

// A 5 cm ball at 100 m/s (2 m a step) towards a 2 cm wall: swept, it stops at the wall; with
// continuous collision put out of reach it passes straight through.
TEST(PhysicsSettings, ContinuousCollisionThresholdDecidesWhetherFastBodiesSweep) {
  for (const float threshold : {1.0f, 1e6f}) {
    PhysicsSettings s = Weightless();
    s.ccdMotionThreshold = threshold;
    Scene scene("settings-ccd", s);
    GameObject& wall = scene.Object("Wall", {3, 0, 0});
    wall.AddComponent<BoxCollider>().SetSize({0.02f, 4, 4});
    GameObject& ball = scene.SphereBody("Ball", {0, 0, 0}, 0.05f);
    scene.Steps(1);
    const float r = 0.05f;
    EXPECT_FLOAT_EQ(Body(ball).bulletBody()->getCcdMotionThreshold(), threshold * r);
    Body(ball).SetVelocity({100, 0, 0});
    scene.Steps(5);
    const bool through = ball.transform().position().x > 3;
    EXPECT_EQ(through, threshold > 100) << threshold;
  }
}

}  // namespace
}  // namespace physics_test
