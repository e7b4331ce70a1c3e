#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsTestScene.h"
#include "support/LogGuard.h"

namespace physics_test {
namespace {

TEST(Joints, RuntimeFixedJointHoldsABodyWhereItIs) {
  Scene s;
  GameObject& box = s.BoxBody("Box", {0, 5, 0}, glm::vec3(0.5f));
  s.Steps(5);  // falling
  auto& joint = box.AddComponent<FixedJoint>();
  joint.SetEnablePreprocessing(false);
  s.Steps(1);
  ASSERT_TRUE(joint.built());
  const float heldAt = box.transform().position().y;
  s.Steps(100);
  EXPECT_NEAR(box.transform().position().y, heldAt, 0.05f);
  EXPECT_NEAR(glm::length(joint.currentForce()), 9.81f, 1.0f) << "it carries the weight";
  s.engine().Destroy(&joint);
  s.Steps(20);
  EXPECT_LT(box.transform().position().y, heldAt - 0.3f) << "released, it falls again";
}

TEST(Joints, FixedJointToAMovingKinematicBodyCarriesTheOtherBody) {
  Scene s;
  GameObject& vane = s.BoxBody("Vane", {0, 3, 0}, {2, 0.2f, 0.2f});
  Body(vane).SetIsKinematic(true);
  GameObject& part = s.BoxBody("Part", {1.2f, 3, 0}, glm::vec3(0.2f), 0.5f);
  auto& joint = part.AddComponent<FixedJoint>();
  joint.SetConnectedBody(&Body(vane));
  s.Steps(2);
  for (int i = 0; i < 50; ++i) {
    vane.transform().Translate({0, 0, 0.02f});
    s.Steps(1);
  }
  EXPECT_NEAR(part.transform().position().z, 1.0f, 0.1f);
  EXPECT_NEAR(part.transform().position().y, 3.0f, 0.1f);
}

// A kinematic body made this frame and joined before its first step must hold as one joined
// later: its first step is no leap from the origin to where it was placed.
TEST(Joints, KinematicBodyJoinedInItsFirstStepHoldsLikeOneJoinedLater) {
  for (int stepsBeforeJoining : {0, 1, 3}) {
    Scene s;
    GameObject& part = s.BoxBody("Part", {0, 10, 0}, glm::vec3(0.4f));
    GameObject& holder = s.BoxBody("Holder", {0, 10.5f, 0}, glm::vec3(0.2f));
    Body(holder).SetIsKinematic(true);
    s.Steps(stepsBeforeJoining);
    auto& joint = part.AddComponent<FixedJoint>();
    joint.SetConnectedBody(&Body(holder));
    float fastest = 0;
    for (int i = 0; i < 20; ++i) {
      s.Steps(1);
      fastest = std::max(fastest, glm::length(Body(part).velocity()));
      fastest = std::max(fastest, glm::length(Body(holder).velocity()));
    }
    EXPECT_LT(fastest, 1.0f) << "joined after " << stepsBeforeJoining << " steps";
    EXPECT_NEAR(part.transform().position().y, 10.0f - 0.02f * stepsBeforeJoining, 0.1f);
  }
}

// The same leap flung whatever a new kinematic body touched in its first step.
TEST(Joints, NewKinematicBodyPushesNothingInItsFirstStep) {
  Scene s;
  s.Ground();
  GameObject& box = s.BoxBody("Box", {4, 0.5f, 0});
  s.Steps(30);  // at rest on the ground
  GameObject& wall =
      s.BoxBody("Wall", {3.1f, 0.5f, 0}, {1, 1, 1});  // between the origin and the box
  Body(wall).SetIsKinematic(true);
  s.Steps(1);
  EXPECT_LT(glm::length(Body(box).velocity()), 3.0f);
  EXPECT_LT(glm::length(Body(wall).velocity()), 0.01f) << "standing where it was placed";
}

TEST(Joints, FixedJointBreaksAtItsBreakForce) {
  Scene s;
  GameObject& box = s.BoxBody("Box", {0, 5, 0}, glm::vec3(0.5f), 1.0f);
  auto& joint = box.AddComponent<FixedJoint>();
  joint.SetBreakForce(20.0f);  // twice the weight
  std::vector<float> breaks;
  joint.JointBreakEvent.Subscribe([&](float f) { breaks.push_back(f); });
  Handle<FixedJoint> handle(&joint);
  s.Steps(50);
  ASSERT_TRUE(handle) << "the weight alone does not break it";
  EXPECT_TRUE(breaks.empty());
  for (int i = 0; i < 20 && handle; ++i) {
    Body(box).AddForce({0, -15, 0});  // 9.81 + 15 > 20
    s.Steps(1);
  }
  ASSERT_EQ(breaks.size(), 1u);
  EXPECT_GT(breaks[0], 20.0f);
  EXPECT_FALSE(handle) << "a broken joint is destroyed";
  const float y = box.transform().position().y;
  s.Steps(10);
  EXPECT_LT(box.transform().position().y, y - 0.2f);
}

// Catches whatever body touches it with a fixed joint on that body, as obstacles do.
struct Catcher : Component {
  int catches = 0;
  void OnCollisionEnter(const Collision& c) override {
    if (!c.rigidbody || c.gameObject().GetComponent<FixedJoint>()) return;
    auto& j = c.gameObject().AddComponent<FixedJoint>();
    j.SetConnectedBody(GetComponent<Rigidbody>());
    j.SetEnablePreprocessing(false);
    ++catches;
  }
};

TEST(Joints, JointMadeInAContactHandlerCatchesTheBody) {
  Scene s;
  GameObject& post = s.BoxBody("Post", {0, 2, 0}, {1, 0.2f, 1});
  Body(post).SetIsKinematic(true);
  auto& catcher = post.AddComponent<Catcher>();
  GameObject& part = s.SphereBody("Part", {0, 3, 0}, 0.2f, 0.5f);
  s.Steps(100);
  EXPECT_EQ(catcher.catches, 1);
  ASSERT_NE(part.GetComponent<FixedJoint>(), nullptr);
  EXPECT_TRUE(part.GetComponent<FixedJoint>()->built());
  post.transform().SetPosition({0, 4, 0});  // carried up with the post
  s.Steps(5);
  EXPECT_GT(part.transform().position().y, 4.0f);
}

TEST(Joints, JointToADestroyedBodyHoldsNothing) {
  Scene s;
  GameObject& anchor = s.BoxBody("Anchor", {0, 5, 0});
  Body(anchor).SetIsKinematic(true);
  GameObject& box = s.BoxBody("Box", {0, 4, 0}, glm::vec3(0.5f));
  auto& joint = box.AddComponent<FixedJoint>();
  joint.SetConnectedBody(&Body(anchor));
  s.Steps(10);
  EXPECT_NEAR(box.transform().position().y, 4.0f, 0.05f);
  s.engine().DestroyImmediate(&anchor);
  s.Steps(20);
  EXPECT_FALSE(joint.built());
  EXPECT_LT(box.transform().position().y, 3.5f);
}

TEST(Joints, HingeKeepsItsBodyWithinItsLimits) {
  Scene s;
  GameObject& door = s.BoxBody("Door", {0.5f, 2, 0}, {1, 0.1f, 0.1f});
  auto& hinge = door.AddComponent<HingeJoint>();
  hinge.SetAnchor({-0.5f, 0, 0});
  hinge.SetAxis({0, 0, 1});
  hinge.SetLimits(true, -30, 30);
  s.Steps(200);
  // Hanging at the lower limit: the free end is 1 m from the pivot, 30 degrees down.
  const glm::vec3 end = door.transform().TransformPoint({0.5f, 0, 0});
  const float angle = glm::degrees(std::atan2(2.0f - end.y, end.x));
  EXPECT_NEAR(angle, 30.0f, 3.0f);
  EXPECT_NEAR(glm::length(end - glm::vec3(0, 2, 0)), 1.0f, 0.03f);
}

TEST(Joints, ConeTwistLimitsTheSwing) {
  Scene s;
  GameObject& limb = s.BoxBody("Limb", {0.5f, 2, 0}, {1, 0.1f, 0.1f});
  auto& joint = limb.AddComponent<ConeTwistJoint>();
  joint.SetAnchor({-0.5f, 0, 0});
  joint.SetAxis({1, 0, 0});
  joint.SetLimits(20, 20, 10);
  s.Steps(200);
  const glm::vec3 dir =
      glm::normalize(limb.transform().TransformPoint({0.5f, 0, 0}) - glm::vec3(0, 2, 0));
  EXPECT_NEAR(glm::degrees(std::acos(dir.x)), 20.0f, 4.0f);
}

// How well a joint holds, read from a kinematic body (which the solver cannot move) held to the
// world: built where it stands, then moved or turned by a known amount.
struct HoldCase {
  const char* name;
  std::function<Joint&(GameObject&)> make;
  glm::vec3 move;
  glm::vec3 turnAxis;
  float turnDegrees;
  float separation;  // m
  float overshoot;   // degrees
};

class JointHold : public ::testing::TestWithParam<HoldCase> {};

TEST_P(JointHold, SeparationAndLimitOvershootOfTheBodiesAsTheyAre) {
  const HoldCase& c = GetParam();
  Scene s;
  GameObject& part = s.BoxBody("Part", {1, 2, 3}, glm::vec3(0.2f));
  Body(part).SetIsKinematic(true);
  Joint& joint = c.make(part);
  EXPECT_EQ(joint.separation(), 0.0f) << "unbuilt";
  s.Steps(1);
  ASSERT_TRUE(joint.built());
  EXPECT_NEAR(joint.separation(), 0.0f, 1e-5f);
  EXPECT_NEAR(joint.limitOvershoot(), 0.0f, 1e-3f);
  part.transform().SetPosition(glm::vec3(1, 2, 3) + c.move);
  part.transform().SetRotation(glm::angleAxis(glm::radians(c.turnDegrees), c.turnAxis));
  s.Steps(1);
  EXPECT_NEAR(joint.separation(), c.separation, 1e-4f);
  EXPECT_NEAR(joint.limitOvershoot(), c.overshoot, 0.05f);
}

Joint& Hinge(GameObject& o) {
  auto& j = o.AddComponent<HingeJoint>();
  j.SetAxis({0, 0, 1});
  j.SetLimits(true, -30, 60);
  return j;
}
Joint& FreeHinge(GameObject& o) {
  auto& j = o.AddComponent<HingeJoint>();
  j.SetAxis({0, 0, 1});
  return j;
}
Joint& Cone(GameObject& o) {
  auto& j = o.AddComponent<ConeTwistJoint>();
  j.SetAxis({1, 0, 0});
  j.SetLimits(30, 20, 10);
  return j;
}
Joint& Fixed(GameObject& o) {
  return o.AddComponent<FixedJoint>();
}

const glm::vec3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

INSTANTIATE_TEST_SUITE_P(
    Joints, JointHold,
    ::testing::Values(
        // The anchor is the body's centre: a move is the separation, a turn is none.
        HoldCase{"FixedMoved", Fixed, {0.3f, 0, 0.4f}, kX, 0, 0.5f, 0},
        HoldCase{"FixedTurned", Fixed, {0, 0, 0}, kY, 12, 0, 12},
        HoldCase{"HingeWithinItsRange", Hinge, {0, 0, 0}, kZ, 45, 0, 0},
        HoldCase{"HingePastItsUpperLimit", Hinge, {0, 0, 0}, kZ, 80, 0, 20},
        HoldCase{"HingePastItsLowerLimit", Hinge, {0, 0, 0}, kZ, -50, 0, 20},
        // Nearer the upper end going back than the lower end going round.
        HoldCase{"HingeFarRound", Hinge, {0, 0, 0}, kZ, 170, 0, 110},
        HoldCase{"HingeWithoutLimits", FreeHinge, {0, 0, 0}, kZ, 120, 0, 0},
        HoldCase{"HingeMovedAlongItsAxis", Hinge, {0, 0, -0.25f}, kZ, 0, 0.25f, 0},
        // Swing1 is the limit of a swing about z, swing2 about y; twist is about the axis.
        HoldCase{"ConeSwungWithinTheCone", Cone, {0, 0, 0}, kZ, 25, 0, 0},
        HoldCase{"ConeSwungPastSwing1", Cone, {0, 0, 0}, kZ, 40, 0, 10},
        HoldCase{"ConeSwungPastSwing2", Cone, {0, 0, 0}, kY, -35, 0, 15},
        HoldCase{"ConeTwistedPastItsTwist", Cone, {0, 0, 0}, kX, 25, 0, 15},
        // Halfway between the axes the cone's edge lies between the two limits.
        HoldCase{"ConeSwungBetweenTheAxes",
                 Cone,
                 {0, 0, 0},
                 glm::normalize(glm::vec3(0, 1, 1)),
                 30,
                 0,
                 30 - 23.534f}),
    [](const auto& info) { return std::string(info.param.name); });

// A chain of light pieces hanging from a heavy one that is given a sudden velocity change, as a
// jump gives a ragdoll's torso: with the world's few passes the joints come apart, with more
// passes on the joints alone they hold.
struct ChainRun {
  float worstSeparation = 0;
  int builtPasses = 0;
};

ChainRun KickedChain(int worldPasses, int settingsJointPasses, int ownPasses) {
  PhysicsSettings settings = testing_support::ProgramPhysics();
  settings.gravity = glm::vec3(0);
  settings.solverIterations = worldPasses;
  settings.jointSolverIterations = settingsJointPasses;
  Scene s("kicked-chain", settings);
  GameObject& top = s.BoxBody("Top", {0, 5, 0}, {0.4f, 0.4f, 0.8f}, 4.0f);
  std::vector<Joint*> joints;
  GameObject* above = &top;
  for (int i = 0; i < 4; ++i) {
    GameObject& piece = s.BoxBody("Piece", {0, 4.6f - 0.3f * static_cast<float>(i) - 0.15f, 0},
                                  {0.1f, 0.3f, 0.1f}, 0.5f);
    auto& joint = piece.AddComponent<ConeTwistJoint>();
    joint.SetConnectedBody(&Body(*above));
    joint.SetAnchor({0, 0.15f, 0});
    joint.SetAxis({0, 1, 0});
    joint.SetLimits(30, 30, 10);
    if (ownPasses > 0) joint.SetSolverIterations(ownPasses);
    joints.push_back(&joint);
    above = &piece;
  }
  s.Steps(1);
  Body(top).AddForce({0, 20, -6}, ForceMode::VelocityChange);
  ChainRun run;
  run.builtPasses = s.world.bulletWorld().getConstraint(0)->getOverrideNumSolverIterations();
  for (int i = 0; i < 10; ++i) {
    s.Steps(1);
    for (Joint* j : joints) run.worstSeparation = std::max(run.worstSeparation, j->separation());
  }
  return run;
}

TEST(Joints, MoreSolverPassesOnTheJointsHoldAKickedChainTogether) {
  const ChainRun plain = KickedChain(8, 0, 0);
  EXPECT_EQ(plain.builtPasses, -1) << "the world's passes";
  EXPECT_GT(plain.worstSeparation, 0.05f) << "the kick must pull the chain apart at 8 passes";
  const ChainRun bySettings = KickedChain(8, 60, 0);
  EXPECT_EQ(bySettings.builtPasses, 60);
  EXPECT_LT(bySettings.worstSeparation, plain.worstSeparation / 2);
  const ChainRun byJoint = KickedChain(8, 2, 60);
  EXPECT_EQ(byJoint.builtPasses, 60) << "a joint's own passes win over the settings'";
  EXPECT_LT(byJoint.worstSeparation, plain.worstSeparation / 2);
}

// Two pieces joined end to end, turning together about their middle: every step each moves
// along its tangent while the joint bends the path, and the joint's correction decides where
// the gap settles (near drift / correction).
float SpinningPairGap(float correction) {
  PhysicsSettings settings = testing_support::ProgramPhysics();
  settings.gravity = glm::vec3(0);
  settings.jointErrorCorrection = correction;
  Scene s("spinning-pair", settings);
  EXPECT_FLOAT_EQ(s.world.bulletWorld().getSolverInfo().m_erp, correction);
  GameObject& a = s.BoxBody("A", {-0.3f, 5, 0}, {0.6f, 0.1f, 0.1f}, 2.0f);
  GameObject& b = s.BoxBody("B", {0.3f, 5, 0}, {0.6f, 0.1f, 0.1f}, 0.5f);
  auto& joint = b.AddComponent<ConeTwistJoint>();
  joint.SetConnectedBody(&Body(a));
  joint.SetAnchor({-0.3f, 0, 0});
  joint.SetLimits(5, 5, 5);
  s.Steps(1);
  // A rigid turn at 6 rad/s about the pair's centre of mass (x = -0.18).
  const glm::vec3 w(0, 0, 6), centre(-0.18f, 5, 0);
  for (GameObject* o : {&a, &b}) {
    Body(*o).SetAngularVelocity(w);
    Body(*o).SetVelocity(glm::cross(w, o->transform().position() - centre));
  }
  float gap = 0;
  for (int i = 0; i < 60; ++i) {
    s.Steps(1);
    if (i >= 30) gap = std::max(gap, joint.separation());  // settled
  }
  return gap;
}

TEST(Joints, AStrongerCorrectionKeepsASpinningJointCloser) {
  const float bullets = SpinningPairGap(0.2f), strong = SpinningPairGap(0.9f);
  EXPECT_GT(bullets, 0.002f) << "the turn must open the joint at Bullet's correction";
  EXPECT_LT(strong, bullets / 2);
}

TEST(Joints, SolverPassesChangedOnABuiltJointApplyAtOnce) {
  Scene s;
  GameObject& part = s.BoxBody("Part", {0, 2, 0}, glm::vec3(0.2f));
  auto& joint = part.AddComponent<HingeJoint>();
  s.Steps(1);
  ASSERT_TRUE(joint.built());
  joint.SetSolverIterations(25);
  EXPECT_EQ(s.world.bulletWorld().getConstraint(0)->getOverrideNumSolverIterations(), 25);
  testing_support::ExpectLogError("Solver passes of 'Part' refused");
  joint.SetSolverIterations(-3);
  EXPECT_EQ(joint.solverIterations(), 25);
}

// Projection: a light piece hanging from a heavy one by its top, put out of place (moved,
// turned, given a speed away), then one step.
struct ProjectCase {
  const char* name;
  std::function<Joint&(GameObject&)> make;
  bool toWorld;
  glm::vec3 move;
  glm::vec3 turnAxis;
  float turnDegrees;   // about the anchor
  glm::vec3 velocity;  // of the piece, set with the pose
  bool expectProjected;
};

struct ProjectRun {
  float separation = 0, overshoot = 0;
  std::uint64_t projections = 0;
  glm::vec3 position{0}, velocity{0};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 anchorVelocity{0};  // of the piece's anchor, relative to the other body's
  glm::vec3 gapDirection{0};    // from the piece's anchor to the other's, before the step
};

enum class Projecting { Off, Full, GapAlone };

ProjectRun RunProjection(const ProjectCase& c, Projecting projecting) {
  PhysicsSettings settings = testing_support::ProgramPhysics();
  settings.gravity = glm::vec3(0);
  Scene s("projection", settings);
  GameObject& top = s.BoxBody("Top", {0, 5, 0}, glm::vec3(0.4f), 4.0f);
  const glm::vec3 anchorAt(0, 4.8f, 0), start(0, 4.65f, 0);
  GameObject& piece = s.BoxBody("Piece", start, {0.1f, 0.3f, 0.1f}, 0.5f);
  Joint& joint = c.make(piece);
  if (!c.toWorld) joint.SetConnectedBody(&Body(top));
  joint.SetAnchor({0, 0.15f, 0});
  if (projecting == Projecting::Full) joint.SetProjection(0.01f, 5.0f);
  if (projecting == Projecting::GapAlone) joint.SetGapProjection(0.01f);
  s.Steps(1);
  const glm::quat turn = glm::angleAxis(glm::radians(c.turnDegrees), glm::normalize(c.turnAxis));
  const glm::vec3 placed = anchorAt + c.move - turn * glm::vec3(0, 0.15f, 0);
  piece.transform().SetPositionAndRotation(placed, turn);
  Body(piece).SetVelocity(c.velocity);
  ProjectRun run;
  run.gapDirection = glm::length(c.move) > 0 ? -glm::normalize(c.move) : glm::vec3(0);
  s.Steps(1);
  run.separation = joint.separation();
  run.overshoot = joint.limitOvershoot();
  run.projections = joint.projections();
  run.position = piece.transform().position();
  run.rotation = piece.transform().rotation();
  run.velocity = Body(piece).velocity();
  auto pointVelocity = [&](GameObject& o, const glm::vec3& p) {
    return Body(o).velocity() + glm::cross(Body(o).angularVelocity(), p - o.transform().position());
  };
  const glm::vec3 anchorNow = run.position + run.rotation * glm::vec3(0, 0.15f, 0);
  run.anchorVelocity =
      pointVelocity(piece, anchorNow) - (c.toWorld ? glm::vec3(0) : pointVelocity(top, anchorNow));
  return run;
}

class JointProjection : public ::testing::TestWithParam<ProjectCase> {};

TEST_P(JointProjection, PutsAStretchedOrOverbentJointBackAndLeavesAHeldOneAlone) {
  const ProjectCase& c = GetParam();
  const ProjectRun off = RunProjection(c, Projecting::Off), on = RunProjection(c, Projecting::Full);
  if (!c.expectProjected) {
    EXPECT_EQ(on.projections, 0u);
    EXPECT_EQ(on.position, off.position) << "untouched: the step as without projection";
    EXPECT_EQ(on.rotation, off.rotation);
    EXPECT_EQ(on.velocity, off.velocity);
    return;
  }
  EXPECT_TRUE(off.separation > 0.03f || off.overshoot > 10.0f)
      << "the step alone must leave the joint open: " << off.separation << " m, " << off.overshoot
      << " deg";
  EXPECT_EQ(on.projections, 1u);
  EXPECT_LT(on.separation, 1e-4f);
  EXPECT_LT(on.overshoot, 0.05f);
  // Nothing left moving the anchors apart again.
  if (glm::length(on.gapDirection) > 0) {
    EXPECT_GT(glm::dot(on.anchorVelocity, on.gapDirection), -1e-3f);
  }
}

Joint& ProjectedFixed(GameObject& o) {
  return o.AddComponent<FixedJoint>();
}
Joint& ProjectedHinge(GameObject& o) {
  auto& j = o.AddComponent<HingeJoint>();
  j.SetAxis({1, 0, 0});
  j.SetLimits(true, -10, 100);
  return j;
}
Joint& ProjectedCone(GameObject& o) {
  auto& j = o.AddComponent<ConeTwistJoint>();
  j.SetAxis({0, 1, 0});
  j.SetLimits(35, 20, 10);
  return j;
}

INSTANTIATE_TEST_SUITE_P(
    Joints, JointProjection,
    ::testing::Values(
        ProjectCase{"FixedPulledAway", ProjectedFixed, false, {0.2f, 0, 0}, kX, 0, {3, 0, 0}, true},
        ProjectCase{"FixedToTheWorldPulledAway",
                    ProjectedFixed,
                    true,
                    {0, -0.15f, 0.1f},
                    kX,
                    0,
                    {0, -4, 2},
                    true},
        ProjectCase{"HingeBentPastItsLimit", ProjectedHinge, false, {0, 0, 0}, kX, -60, {}, true},
        ProjectCase{"HingeStretchedAndBent",
                    ProjectedHinge,
                    false,
                    {0, -0.1f, 0},
                    kX,
                    150,
                    {0, -2, 0},
                    true},
        ProjectCase{"ConeSwungPastItsLimit", ProjectedCone, false, {0, 0, 0}, kZ, 75, {}, true},
        ProjectCase{"ConeTwistedPastItsLimit", ProjectedCone, false, {0, 0, 0}, kY, 45, {}, true},
        ProjectCase{
            "HingeWithinItsRange", ProjectedHinge, false, {0, 0.004f, 0}, kX, 40, {}, false},
        ProjectCase{
            "ConeWithinItsLimits", ProjectedCone, false, {0.005f, 0, 0}, kZ, 20, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Projected for its gap alone, a joint's anchors are brought together and its turn is left as the
// step made it, past its limits or not; a joint bent without opening is not touched.
TEST(Joints, GapProjectionClosesTheGapAndKeepsTheTurn) {
  const ProjectCase stretched{
      "HingeStretchedAndBent", ProjectedHinge, false, {0, -0.1f, 0}, kX, 150, {0, -2, 0}, true};
  const ProjectRun off = RunProjection(stretched, Projecting::Off),
                   gap = RunProjection(stretched, Projecting::GapAlone);
  ASSERT_GT(off.separation, 0.03f) << "the step alone must leave the joint open";
  ASSERT_GT(off.overshoot, 10.0f) << "and bent past its limit";
  EXPECT_EQ(gap.projections, 1u);
  EXPECT_LT(gap.separation, 1e-4f);
  EXPECT_EQ(gap.rotation, off.rotation) << "the piece is moved, not turned";
  EXPECT_NEAR(gap.overshoot, off.overshoot, 0.01f);
  EXPECT_GT(glm::dot(gap.anchorVelocity, gap.gapDirection), -1e-3f)
      << "nothing left moving the anchors apart";

  const ProjectCase bent{
      "HingeBentPastItsLimit", ProjectedHinge, false, {0, 0, 0}, kX, -60, {}, true};
  const ProjectRun bentOff = RunProjection(bent, Projecting::Off),
                   bentGap = RunProjection(bent, Projecting::GapAlone);
  ASSERT_GT(bentOff.overshoot, 10.0f);
  EXPECT_EQ(bentGap.projections, 0u);
  EXPECT_EQ(bentGap.position, bentOff.position);
  EXPECT_EQ(bentGap.rotation, bentOff.rotation);
  EXPECT_EQ(bentGap.velocity, bentOff.velocity);
}

// A heavy body falling fast onto a light leg that stands on the ground: the ground stops the
// leg and the falling body opens the joint.
struct FallOntoLeg {
  float worstGap = 0;
  float lowestLeg = 1;  // the leg's centre; it stands at 0.275
  std::uint64_t projections = 0;
};

FallOntoLeg RunFallOntoLeg(bool project, float heldFactor = 1.3f) {
  PhysicsSettings settings = testing_support::ProgramPhysics();
  settings.jointHeldProjectionFactor = heldFactor;
  Scene s("projection-ground", settings);
  s.Ground();
  GameObject& top = s.BoxBody("Top", {0, 0.75f, 0}, glm::vec3(0.4f), 4.0f);
  GameObject& leg = s.BoxBody("Leg", {0, 0.275f, 0}, {0.1f, 0.55f, 0.1f}, 0.5f);
  auto& joint = leg.AddComponent<ConeTwistJoint>();
  joint.SetConnectedBody(&Body(top));
  joint.SetAnchor({0, 0.275f, 0});
  joint.SetAxis({0, 1, 0});
  joint.SetLimits(20, 20, 10);
  if (project) joint.SetProjection(0.01f, 5.0f);
  s.Steps(30);  // standing
  EXPECT_LT(joint.separation(), 0.005f);
  Body(top).SetVelocity({0, -8, 0});
  FallOntoLeg run;
  for (int i = 0; i < 5; ++i) {
    s.Steps(1);
    run.worstGap = std::max(run.worstGap, joint.separation());
    run.lowestLeg = std::min(run.lowestLeg, leg.transform().position().y);
  }
  run.projections = joint.projections();
  return run;
}

TEST(Joints, ProjectionPushesALegHeldByTheGroundNoDeeperThanTheFallDoes) {
  const FallOntoLeg off = RunFallOntoLeg(false), on = RunFallOntoLeg(true);
  EXPECT_GT(off.worstGap, 0.03f) << "the fall alone must open the joint";
  EXPECT_GE(on.projections, 1u);
  // Held, it is put back to about 1.3 times the tolerance (the held share is moved by a
  // straight blend of the pose, so a turning piece lands a little short).
  EXPECT_LT(on.worstGap, 0.02f);
  // The fall alone sinks the leg some 3.5 cm; a projection of the whole gap onto the held leg
  // sank it 2.7 cm, the held share less than 2.
  EXPECT_GT(on.lowestLeg, off.lowestLeg) << "projection must not sink the leg further";
  EXPECT_GT(on.lowestLeg, 0.275f - 0.02f) << "the leg is not pushed into the ground";
}

// How far a held piece's joint may stay open is the world's: the gap left follows the factor.
TEST(Joints, AHeldPieceIsPutBackToTheWorldsFactorOfTheTolerance) {
  const FallOntoLeg tight = RunFallOntoLeg(true, 1.0f), loose = RunFallOntoLeg(true, 2.5f);
  EXPECT_GE(tight.projections, 1u);
  EXPECT_LT(tight.worstGap, 0.0135f);
  EXPECT_GT(loose.worstGap, 0.02f) << "a looser factor leaves the joint open further";
  EXPECT_LT(loose.worstGap, 0.0285f);
}

TEST(Joints, ProjectionRefusesNegativeOrEndlessTolerances) {
  Scene s;
  GameObject& part = s.BoxBody("Part", {0, 2, 0}, glm::vec3(0.2f));
  auto& joint = part.AddComponent<FixedJoint>();
  EXPECT_FALSE(joint.projects());
  testing_support::ExpectLogError("Projection of 'Part' refused");
  joint.SetProjection(-0.01f, 5.0f);
  joint.SetProjection(0.01f, std::numeric_limits<float>::infinity());
  EXPECT_FALSE(joint.projects());
  joint.SetGapProjection(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FALSE(joint.projects());
  joint.SetProjection(0.02f, 3.0f);
  EXPECT_TRUE(joint.projects());
  EXPECT_TRUE(joint.projectsTurn());
  EXPECT_FLOAT_EQ(joint.projectionDistance(), 0.02f);
  joint.SetGapProjection(0.03f);
  EXPECT_TRUE(joint.projects());
  EXPECT_FALSE(joint.projectsTurn());
  EXPECT_FLOAT_EQ(joint.projectionDistance(), 0.03f);
  joint.DisableProjection();
  EXPECT_FALSE(joint.projects());
}

// The reading made of every rig joint each step says "within the tolerance" only of a turn that
// NearestAllowed finds within it too, and says it of most turns inside the limits: else the
// quick reading would either leave overbent joints alone or save nothing.
TEST(Joints, TheQuickReadingOfATurnNeverPassesOnePastTheTolerance) {
  Scene s;
  GameObject& part = s.BoxBody("Part", {0, 0, 0}, glm::vec3(0.2f));
  auto& knee = part.AddComponent<HingeJoint>();
  knee.SetLimits(true, -10, 100);
  auto& head = part.AddComponent<HingeJoint>();
  head.SetLimits(true, -35, 35);
  auto& free = part.AddComponent<HingeJoint>();
  auto& hip = part.AddComponent<ConeTwistJoint>();
  hip.SetLimits(35, 20, 10);
  auto& tail = part.AddComponent<ConeTwistJoint>();
  tail.SetLimits(40, 40, 10);
  const float tolerance = 7.0f, cosHalf = std::cos(glm::radians(tolerance) / 2);
  std::mt19937 rng(11);
  std::normal_distribution<float> normal;
  std::uniform_real_distribution<float> degrees(0.0f, 140.0f);
  const std::pair<const char*, Joint*> joints[] = {
      {"knee", &knee}, {"head", &head}, {"free hinge", &free}, {"hip", &hip}, {"tail", &tail}};
  for (const auto& [name, joint] : joints) {
    int inside = 0, readQuickly = 0;
    for (int i = 0; i < 20000; ++i) {
      const glm::vec3 axis = glm::normalize(glm::vec3(normal(rng), normal(rng), normal(rng)));
      // Turns about the joint's own axis mostly, as a rig's joints turn, some across it.
      const glm::vec3 bent = glm::normalize(axis + glm::vec3(i % 2 ? 3.0f : 0.0f, 0, 0));
      const glm::quat q = glm::angleAxis(glm::radians(degrees(rng)), bent);
      const glm::quat allowed = joint->NearestAllowed(q);
      const float past =
          glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(q, allowed)))));
      const bool quick = joint->WithinTolerance(q, cosHalf);
      if (quick) {
        ASSERT_LE(past, tolerance + 1e-3f)
            << name << " read as held at " << glm::degrees(glm::angle(q)) << " degrees";
        ++readQuickly;
      }
      inside += past <= tolerance;
    }
    ASSERT_GT(inside, 1000);
    EXPECT_GT(readQuickly, inside / 2) << "the quick reading rarely answers";
  }
}

}  // namespace
}  // namespace physics_test
