/*
 * Checks how rigid bodies answer to forces, settings and transform changes, and how the world
 * copes with non-finite or runaway values. Tests build a Scene, act through Rigidbody, the
 * Transform or the underlying Bullet body, step, and compare with values worked out by hand.
 * Forces and transform writes take effect in the next step, so a step comes between the change and
 * the check of its result. The tests that inject bad values also capture the log, as the error
 * report is part of the expected behaviour.
 */
#include <cmath>
#include <limits>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsTestScene.h"
#include "support/LogGuard.h"

namespace physics_test {
namespace {

TEST(Rigidbody, KinematicBodyTurnedDynamicFallsAndLandsOnTheGround) {
  Scene s;
  s.Ground();
  GameObject& box = s.BoxBody("Box", {0, 3, 0});
  auto& rec = box.AddComponent<ContactRecorder>();
  Body(box).SetIsKinematic(true);
  s.Steps(20);
  EXPECT_FLOAT_EQ(box.transform().position().y, 3.0f);  // a kinematic body ignores gravity

  Body(box).SetIsKinematic(false);
  s.Steps(10);
  EXPECT_LT(box.transform().position().y, 2.9f);
  EXPECT_LT(Body(box).velocity().y, -1.0f);

  // Two more seconds, enough for the fall to end and the box to settle.
  s.Steps(100);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);  // resting on the ground's top
  // Exactly one Enter, so the long rest on the ground is not reported as new contacts.
  EXPECT_EQ(rec.Count("CollisionEnter Ground"), 1);

  // And back: kinematic again, it stays where it is put.
  Body(box).SetIsKinematic(true);
  box.transform().SetPosition({0, 5, 0});
  s.Steps(10);
  EXPECT_FLOAT_EQ(box.transform().position().y, 5.0f);
}

TEST(Rigidbody, ForceModesScaleByMassAndStepAsDocumented) {
  struct Case {
    ForceMode mode;
    float mass;
    float expected;  // velocity after one step from a push of 10 along x
  };
  // A push of 10 on 2 kg: Force uses the step and the mass, 10 * 0.02 / 2 = 0.1; Acceleration
  // leaves out the mass, 0.2; Impulse leaves out the step, 5; VelocityChange leaves out both, so
  // it gives 10 for 0.25, 2 and 50 kg alike.
  const Case cases[] = {
      {ForceMode::Force, 2.0f, 10 * 0.02f / 2},  {ForceMode::Acceleration, 2.0f, 10 * 0.02f},
      {ForceMode::Impulse, 2.0f, 10.0f / 2},     {ForceMode::VelocityChange, 2.0f, 10.0f},
      {ForceMode::VelocityChange, 0.25f, 10.0f}, {ForceMode::VelocityChange, 50.0f, 10.0f},
      {ForceMode::Impulse, 50.0f, 10.0f / 50},
  };
  for (const Case& c : cases) {
    Scene s;
    GameObject& box = s.BoxBody("Box", {0, 0, 0}, glm::vec3(1), c.mass);
    Body(box).SetUseGravity(false);
    Body(box).AddForce({10, 0, 0}, c.mode);
    EXPECT_EQ(Body(box).velocity().x, 0.0f) << "applied only in the next step";
    s.Steps(1);
    EXPECT_NEAR(Body(box).velocity().x, c.expected, 1e-4f)
        << "mode " << static_cast<int>(c.mode) << " mass " << c.mass;
  }
}

// A 2 x 1 x 0.5 m box of 12 kg: m/12 (b^2 + c^2) about each axis, in world axes as it turns.
TEST(Rigidbody, InertiaTensorIsTheShapesInWorldAxesAndZeroWhenKinematic) {
  Scene s;
  GameObject& box = s.BoxBody("Box", {0, 2, 0}, glm::vec3(2, 1, 0.5f), 12.0f);
  Body(box).SetUseGravity(false);
  s.Steps(1);
  // With 12 kg the factor m/12 is 1, which leaves 1 + 0.25, 4 + 0.25 and 4 + 1.
  const glm::vec3 own(1.25f, 4.25f, 5.0f);
  for (float degrees : {0.0f, 90.0f, 30.0f}) {
    SCOPED_TRACE(degrees);
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
    box.transform().SetRotation(turn);
    s.Steps(1);
    const glm::mat3 tensor = Body(box).inertiaTensor();
    // About any world axis n it is n . I n, the own-axes moments along the turned axes.
    for (const glm::vec3 n : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0.6f, 0.8f, 0)}) {
      // Takes the world axis into the box's own axes. At 90 degrees world x becomes (0, -1, 0)
      // there, so the moment about it is the box's y moment, 4.25.
      const glm::vec3 local = glm::inverse(turn) * n;
      EXPECT_NEAR(glm::dot(n, tensor * n), glm::dot(local * local, own), 1e-3f);
    }
    // The turns are about z, so this moment stays the same at each angle.
    EXPECT_NEAR(tensor[2][2], 5.0f, 1e-3f);
  }
  Body(box).SetIsKinematic(true);
  s.Steps(1);
  EXPECT_EQ(Body(box).inertiaTensor(), glm::mat3(0));
}

TEST(Rigidbody, MaximumAngularVelocityCapsTheSpinInTheBodysOwnAxes) {
  Scene s;
  GameObject& part = s.BoxBody("Part", {0, 5, 0}, {0.4f, 0.4f, 1.0f});
  Rigidbody& rb = Body(part);
  rb.SetUseGravity(false);
  rb.SetMaxAngularVelocity(4.0f);
  part.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  for (int i = 0; i < 30; ++i) {
    // Each push asks for far more than the cap of 4, so the cap has to hold step after step and
    // not just once.
    rb.AddRelativeTorque({65, 0, 0}, ForceMode::VelocityChange);
    s.Steps(1);
    ASSERT_LE(glm::length(rb.angularVelocity()), 4.0f + 1e-4f) << "step " << i;
  }
  EXPECT_NEAR(glm::length(rb.angularVelocity()), 4.0f, 0.01f);  // less a step's damping
  // About the body's own x axis (which started as the world's -z), not the world's x.
  const glm::vec3 axis = glm::normalize(rb.angularVelocity());
  const glm::vec3 ownX = rb.rotation() * glm::vec3(1, 0, 0);
  // The absolute value accepts either sense of rotation; what matters is the line the axis lies
  // on.
  EXPECT_GT(std::abs(glm::dot(axis, ownX)), 0.99f);
  // A torque applied in world axes would give an x component near 1 here.
  EXPECT_LT(std::abs(axis.x), 0.1f);
}

TEST(Rigidbody, ExplosionPushesOnlyBodiesWithinTheRadiusMoreWhenCloserAndLifts) {
  Scene s;
  const glm::vec3 centre(0, 1, 0);
  GameObject& near = s.SphereBody("Near", {1, 1, 0}, 0.2f);
  GameObject& mid = s.SphereBody("Mid", {0, 1, 2}, 0.2f);
  // Near, Mid and Far lie 1, 2 and 3.5 m from the centre, against a radius of 3.
  GameObject& far = s.SphereBody("Far", {-3.5f, 1, 0}, 0.2f);
  for (GameObject* o : {&near, &mid, &far}) {
    Body(*o).SetUseGravity(false);
    Body(*o).AddExplosionForce(1000, centre, 3, 1);
  }
  s.Steps(1);
  const glm::vec3 vNear = Body(near).velocity(), vMid = Body(mid).velocity();
  EXPECT_EQ(Body(far).velocity(), glm::vec3(0)) << "beyond the radius: no push";
  EXPECT_GT(glm::length(vNear), glm::length(vMid));
  // force * (1 - d/r) over one step of a 1 kg body, from the centre lowered by 1 m.
  EXPECT_NEAR(glm::length(vNear), 1000 * (1 - 1.0f / 3) * 0.02f, 1e-3f);
  EXPECT_NEAR(glm::length(vMid), 1000 * (1 - 2.0f / 3) * 0.02f, 1e-3f);
  // Lowering the centre by 1 m puts it at the origin, and from there Near lies along (1, 1, 0).
  // The strength above still uses the distance from the centre as given, 1 and not 1.41.
  const glm::vec3 expectedDir = glm::normalize(glm::vec3(1, 1, 0));
  EXPECT_NEAR(glm::dot(glm::normalize(vNear), expectedDir), 1.0f, 1e-4f);
  EXPECT_GT(vMid.y, 0.0f) << "a body level with the centre is lifted";
}

TEST(Rigidbody, FastSmallPartDoesNotPassThroughAThinFloor) {
  for (bool continuous : {true, false}) {
    Scene s;
    // The floor fills y from -0.2 to 0. At 40 m/s the part moves 0.8 m a step, more than the floor
    // and the part are thick together, so checking end positions alone can miss it.
    s.Ground(0.0f, {20, 0.2f, 20});
    GameObject& part = s.BoxBody("Hoof", {0, 3, 0}, glm::vec3(0.1f), 0.5f);
    s.Steps(1);
    // A threshold of 0 turns Bullet's swept test off for this body. This control case shows that
    // the speed and sizes chosen do tunnel without it.
    if (!continuous) Body(part).bulletBody()->setCcdMotionThreshold(0);
    Body(part).SetVelocity({0, -40, 0});
    s.Steps(40);
    if (continuous)
      EXPECT_GT(part.transform().position().y, -0.05f) << "stopped on the floor";
    else
      EXPECT_LT(part.transform().position().y, -0.5f) << "without CCD the case tunnels";
  }
}

TEST(Rigidbody, SettersRefuseNonFiniteValues) {
  testing_support::ExpectLogError("refused");
  Scene s;
  GameObject& box = s.BoxBody("Box", {0, 2, 0});
  Rigidbody& rb = Body(box);
  s.Steps(1);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Capturing starts after the setup, so the records counted below come from the refused calls.
  LogCapture log;
  rb.SetVelocity({nan, 0, 0});
  rb.SetAngularVelocity({0, inf, 0});
  rb.AddForce({0, nan, 0});
  rb.AddTorque({inf, 0, 0}, ForceMode::Impulse);
  rb.AddExplosionForce(nan, glm::vec3(0), 5);
  rb.SetMass(nan);
  rb.SetMass(-1);
  rb.SetDrag(inf);
  // Eight bad calls and eight records: each refusal logs one error, neither silent nor repeated.
  EXPECT_EQ(log.records().size(), 8u);
  for (const auto& r : log.records()) EXPECT_EQ(r.level, LogLevel::Error);
  EXPECT_EQ(rb.mass(), 1.0f);
  // A bad force would reach the position only when a step integrates it, so the finite check has
  // to come after some steps.
  s.Steps(5);
  const glm::vec3 p = box.transform().position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST(Rigidbody, InjectedNaNOrRunawaySpeedIsRestoredAndLogged) {
  testing_support::ExpectLogError("restored to its last good state");
  struct Case {
    btVector3 velocity;
    const char* word;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Case& c :
       {Case{btVector3(nan, 0, 0), "non-finite"}, Case{btVector3(0, 0, 1e6f), "too fast"}}) {
    Scene s;
    s.Ground();
    GameObject& box = s.BoxBody("Box", {0, 2, 0});
    GameObject& other = s.BoxBody("Other", {3, 2, 0});
    // Lets the box pick up speed first, so that the state to be restored has a velocity other than
    // zero.
    s.Steps(10);
    const glm::vec3 before = box.transform().position();
    const glm::vec3 vBefore = Body(box).velocity();
    LogCapture log;
    // Written straight to the Bullet body, because SetVelocity refuses a non-finite value before
    // it gets there.
    Body(box).bulletBody()->setLinearVelocity(c.velocity);
    s.Steps(1);
    EXPECT_TRUE(log.Contains(c.word, LogLevel::Error)) << c.word;
    // Exact equality is meant: the body goes back to the state it had before the bad step, with no
    // movement from that step.
    EXPECT_EQ(box.transform().position(), before);
    EXPECT_EQ(Body(box).velocity(), vBefore);
    s.Steps(100);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f) << "it carries on normally";
    // The neighbour lands as usual, so the recovery does not disturb other bodies.
    EXPECT_NEAR(other.transform().position().y, 0.5f, 0.03f);
  }
}

TEST(Rigidbody, NonFiniteTransformIsNotHandedToBullet) {
  testing_support::ExpectLogError("non-finite");
  Scene s;
  s.Ground();
  GameObject& pusher = s.BoxBody("Pusher", {0, 0.5f, 0});
  Body(pusher).SetIsKinematic(true);
  GameObject& box = s.BoxBody("Box", {3, 0.5f, 0});
  s.Steps(5);
  LogCapture log;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // One kinematic and one dynamic body, so that a bad transform is tried on both kinds.
  pusher.transform().SetPosition({nan, 0, 0});
  box.transform().SetPosition({0, nan, 0});
  s.Steps(5);
  EXPECT_TRUE(log.Contains("non-finite", LogLevel::Error));
  EXPECT_EQ(Body(pusher).position(), glm::vec3(0, 0.5f, 0)) << "the body keeps its last pose";
  const glm::vec3 p = Body(box).position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  // A non-finite pose in Bullet's collision structures could upset searches as well, so a ray is
  // cast down at the pusher.
  RaycastHit hit;
  EXPECT_TRUE(s.world.Raycast({0, 5, 0}, {0, -1, 0}, hit)) << "queries still work";
}

TEST(Rigidbody, RenderPoseIsBlendedBetweenTheLastTwoSteps) {
  Scene s;
  GameObject& box = s.BoxBody("Box", {0, 0, 0});
  Body(box).SetUseGravity(false);
  Body(box).SetVelocity({1, 0, 0});
  s.Steps(3);
  const float current = box.transform().position().x;
  // 0.03 s is one step of 0.02 plus 0.01 left over, so the blend factor is 0.01 / 0.02 = 0.5. The
  // transform already shows the new step, 0.02 m on, while the render pose is half way there, at
  // 0.01 m.
  s.engine().Frame(0.03);  // one more step and half a step left over
  const float next = box.transform().position().x;
  EXPECT_NEAR(next - current, 0.02f, 1e-5f);
  EXPECT_NEAR(Body(box).renderPosition().x, current + 0.01f, 1e-4f);
  // Column 3 of the matrix is the translation, which must agree with the blended position.
  const glm::mat4 m = s.world.RenderMatrix(box.transform());
  EXPECT_NEAR(m[3].x, current + 0.01f, 1e-4f);
}

TEST(Rigidbody, SettingTheTransformOfADynamicBodyTeleportsIt) {
  Scene s;
  s.Ground();
  GameObject& box = s.BoxBody("Box", {0, 0.5f, 0});
  s.Steps(5);
  box.transform().SetPosition({5, 4, 0});
  s.Steps(1);
  EXPECT_NEAR(box.transform().position().x, 5.0f, 1e-4f);
  // Gravity acts during the one step, so the height gets a loose bound where x gets a tight one.
  EXPECT_GT(box.transform().position().y, 3.9f);
}

TEST(Rigidbody, BodyNestedUnderAnotherBodyKeepsItsOwnSimulatedPose) {
  Scene s;
  s.Ground();
  GameObject& parent = s.BoxBody("Parent", {0, 3, 0});
  GameObject& child = s.Object("Child", {4, 1, 0}, &parent.transform());
  child.AddComponent<SphereCollider>().SetRadius(0.5f);
  // Its own Rigidbody makes the child a separate body instead of one more shape of the parent's.
  child.AddComponent<Rigidbody>();
  Body(parent).SetVelocity({0, 0, -2});
  s.Steps(150);
  // Each rests on the ground where its own motion took it; the parent's slide did not carry
  // the child along, nor did writing the child disturb the parent.
  EXPECT_NEAR(parent.transform().position().y, 0.5f, 0.03f);
  EXPECT_LT(parent.transform().position().z, -0.3f);
  EXPECT_NEAR(child.transform().position().y, 0.5f, 0.03f);
  // Its x and z stay at the starting values; a child carried along by the parent would have moved
  // in z with it.
  EXPECT_NEAR(child.transform().position().x, 4.0f, 0.05f);
  EXPECT_NEAR(child.transform().position().z, 0.0f, 0.05f);
  // The collider belongs to the body on its own object, not to the one further up the hierarchy.
  EXPECT_EQ(child.GetComponent<Collider>()->attachedRigidbody(), &Body(child));
}

TEST(Rigidbody, KinematicBodyMovedByItsTransformPushesDynamicBodies) {
  Scene s;
  s.Ground();
  GameObject& pusher = s.BoxBody("Pusher", {-2, 0.5f, 0});
  Body(pusher).SetIsKinematic(true);
  GameObject& box = s.BoxBody("Box", {0, 0.5f, 0});
  s.Steps(5);
  for (int i = 0; i < 100; ++i) {
    // Small moves of 0.03 m a step, or 1.5 m/s, let the contact push the box along; a hundred of
    // them take the pusher from -2 to exactly 1.
    pusher.transform().Translate({0.03f, 0, 0});
    s.Steps(1);
  }
  // A loose bound: the pusher's front face ends at 1.5, so a box in front of it has its centre
  // well past 1.
  EXPECT_GT(box.transform().position().x, 1.0f);
  EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-4f);
}

TEST(Rigidbody, BodyAtRestFallsAsleepAndWakesWhenPushed) {
  Scene s;
  s.Ground();
  GameObject& box = s.BoxBody("Box", {0, 0.5f, 0});
  // Four seconds, well over the two that Bullet by default wants a body to stay slow before it
  // sleeps.
  s.Steps(200);
  EXPECT_TRUE(Body(box).IsSleeping());
  Body(box).AddForce({0, 5, 0}, ForceMode::VelocityChange);
  s.Steps(2);
  EXPECT_FALSE(Body(box).IsSleeping());
  // Two steps at 5 m/s lift the box by nearly 0.2 m, so passing 0.55 shows that it really moves
  // again and is not merely flagged awake.
  EXPECT_GT(box.transform().position().y, 0.55f);
}

}  // namespace
}  // namespace physics_test
