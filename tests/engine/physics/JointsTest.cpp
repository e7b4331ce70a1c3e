#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestScene.h"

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

}  // namespace
}  // namespace physics_test
