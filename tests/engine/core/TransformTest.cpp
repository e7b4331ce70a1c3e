/*
 * Checks the transform hierarchy: world and local placement, reparenting, sibling order, Euler
 * conversion and the version counter. World results are compared with a tolerance, since they pass
 * through rotations and scales in floating point.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, ChildFollowsParentPositionRotationAndScale) {
  TestEngine e;
  auto& parent = e->CreateObject("p");
  auto& child = e->CreateObject("c", &parent.transform());
  child.transform().SetLocalPosition({1, 0, 0});
  parent.transform().SetPosition({0, 0, 10});
  parent.transform().SetLocalEulerAngles({0, 90, 0});  // +x turns to -z
  parent.transform().SetLocalScale(glm::vec3(2));
  // The local (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 0, -2), then moved by (0, 0, 10) to
  // give (0, 0, 8).
  ExpectNear(child.transform().position(), {0, 0, 8});
  ExpectNear(child.transform().lossyScale(), glm::vec3(2));
  ExpectNear(child.transform().InverseTransformPoint({0, 0, 8}), {0, 0, 0});
  // Going back to local, the offset from the parent is (0, 4, 0). The yaw leaves it alone and the
  // scale of 2 halves it.
  child.transform().SetPosition({0, 4, 10});
  ExpectNear(child.transform().localPosition(), {0, 2, 0});
}

TEST(TransformTest, SetParentKeepsWorldPlacementOrLocal) {
  TestEngine e;
  auto& a = e->CreateObject("a");
  a.transform().SetPosition({5, 0, 0});
  auto& b = e->CreateObject("b");
  b.transform().SetPosition({1, 2, 3});
  // With true the world position is kept, so the local x becomes 1 - 5 = -4.
  b.transform().SetParent(&a.transform(), true);
  ExpectNear(b.transform().position(), {1, 2, 3});
  ExpectNear(b.transform().localPosition(), {-4, 2, 3});
  // With false the local position is kept instead, so the object jumps to (-4, 2, 3) in the world.
  b.transform().SetParent(nullptr, false);
  ExpectNear(b.transform().position(), {-4, 2, 3});
  EXPECT_EQ(b.parent(), nullptr);
}

TEST(TransformTest, SiblingOrderAndCyclesRefused) {
  TestEngine e;
  auto& p = e->CreateObject("p");
  auto& x = e->CreateObject("x", &p.transform());
  auto& y = e->CreateObject("y", &p.transform());
  EXPECT_EQ(y.transform().GetSiblingIndex(), 1);
  y.transform().SetAsFirstSibling();
  EXPECT_EQ(&p.transform().GetChild(0), &y.transform());
  x.transform().SetSiblingIndex(0);
  EXPECT_EQ(&p.transform().GetChild(0), &x.transform());
  p.transform().SetParent(&x.transform());  // would make a cycle
  EXPECT_EQ(p.parent(), nullptr);
}

TEST(TransformTest, EulerDegreesRoundTrip) {
  const glm::vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 0}, {350, 10, 5}};
  for (const auto& c : cases) {
    const glm::quat q = engine::EulerDegrees(c);
    const glm::quat back = engine::EulerDegrees(engine::ToEulerDegrees(q));
    // Compares rotations, not angles, because different angles can describe the same rotation. The
    // absolute value is needed since q and -q are the same rotation too.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << c.x << "," << c.y << "," << c.z;
  }
  // Y then X then Z, as the level data is written: yaw 90 turns forward (+z) to +x.
  ExpectNear(engine::EulerDegrees({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
}

TEST(TransformTest, VersionChangesWithAncestors) {
  TestEngine e;
  auto& p = e->CreateObject("p");
  auto& c = e->CreateObject("c", &p.transform());
  const auto v = c.transform().version();
  p.transform().SetPosition({1, 0, 0});
  // The child itself was not touched, so cached data keyed on its version also goes stale when a
  // parent moves.
  EXPECT_NE(c.transform().version(), v);
}

}  // namespace
