/*
 * Checks the world's overlap, ray and sphere cast queries against colliders whose distances can be
 * worked out by hand. Most queries run before the first step, so they also show that new, moved or
 * relabelled colliders are seen without one. Expected names are listed in creation order, which
 * makes the order of the results part of what is tested.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestScene.h"

namespace physics_test {
namespace {

// Keeps the order and any duplicates, so comparing the result with a list checks both.
std::vector<std::string> Names(const std::vector<Collider*>& cs) {
  std::vector<std::string> out;
  for (const Collider* c : cs) out.push_back(c->gameObject().name());
  return out;
}

TEST(Queries, OverlapSphereFindsExactlyTheCollidersInsideInCreationOrder) {
  Scene s;
  // A probe of radius 2 at the origin; every volume is a hair inside or outside it.
  auto sphere = [&](const std::string& name, glm::vec3 pos) -> GameObject& {
    GameObject& o = s.Object(name, pos);
    o.AddComponent<SphereCollider>().SetRadius(0.5f);
    return o;
  };
  // Its nearest point is at 2.49 - 0.5 = 1.99, just inside the radius of 2; the next sphere's is
  // at 2.51 - 0.5 = 2.01, just outside.
  sphere("InsideSphere", {2.49f, 0, 0});
  sphere("OutsideSphere", {0, 2.51f, 0});
  GameObject& box = s.Object("InsideBox", {0, 0, -2.49f});
  box.AddComponent<BoxCollider>();  // its face at z = -1.99
  GameObject& farBox = s.Object("OutsideBox", {0, 0, 2.51f});
  farBox.AddComponent<BoxCollider>();
  GameObject& trigger = s.Object("Trigger", {-1, 0, 0});
  trigger.AddComponent<SphereCollider>().SetIsTrigger(true);
  GameObject& body = s.BoxBody("Body", {0, -1, 0}, glm::vec3(0.5f));
  // The child and the sensor have no Rigidbody of their own and hang under Body, yet each is
  // expected as a separate result under its own name.
  GameObject& child = s.Object("BodyChild", {0.5f, -1, 0}, &body.transform());
  child.AddComponent<BoxCollider>().SetSize(glm::vec3(0.2f));
  GameObject& sensor = s.Object("BodySensor", {0, -1.3f, 0}, &body.transform());
  auto& sensorSphere = sensor.AddComponent<SphereCollider>();
  sensorSphere.SetRadius(0.1f);
  sensorSphere.SetIsTrigger(true);
  GameObject& asleep = sphere("Inactive", {0, 0, 0});
  // This sphere sits at the probe's centre, so being inactive is the one reason for its absence
  // from the results.
  asleep.SetActive(false);
  // Kinematic, so that the step further down does not let it fall and change the count.
  Body(body).SetIsKinematic(true);

  // Before any step: queries see colliders made this frame.
  EXPECT_EQ(Names(s.world.OverlapSphere(glm::vec3(0), 2.0f)),
            (std::vector<std::string>{"InsideSphere", "InsideBox", "Trigger", "Body", "BodyChild",
                                      "BodySensor"}));
  // Ignore drops both trigger colliders, the free one and the one under the body.
  EXPECT_EQ(
      Names(s.world.OverlapSphere(glm::vec3(0), 2.0f, kAllLayers, QueryTriggerInteraction::Ignore)),
      (std::vector<std::string>{"InsideSphere", "InsideBox", "Body", "BodyChild"}));
  // The mask has just the bit of layer 3, so the other volumes are filtered out although they are
  // inside the sphere.
  box.SetLayer(3);
  EXPECT_EQ(Names(s.world.OverlapSphere(glm::vec3(0), 2.0f, 1u << 3)),
            (std::vector<std::string>{"InsideBox"}));
  // A moved static collider is found where it now is.
  farBox.transform().SetPosition({0, 0, 2.4f});
  // The box's near face is now at 2.4 - 0.5 = 1.9, which turns six results into seven even before
  // a step runs.
  EXPECT_EQ(s.world.OverlapSphere(glm::vec3(0), 2.0f).size(), 7u);
  s.Steps(1);
  EXPECT_EQ(s.world.OverlapSphere(glm::vec3(0), 2.0f).size(), 7u);
  // The sensor follows its body: moved away with it, it is no longer found.
  body.transform().SetPosition({0, -10, 0});
  // Body, BodyChild and BodySensor leave together, so 7 - 3 = 4 remain. OutsideBox entered the
  // sphere last but still comes before Trigger, as it was created first.
  EXPECT_EQ(Names(s.world.OverlapSphere(glm::vec3(0), 2.0f, kAllLayers,
                                        QueryTriggerInteraction::Collide)),
            (std::vector<std::string>{"InsideSphere", "InsideBox", "OutsideBox", "Trigger"}));
  EXPECT_TRUE(s.world.OverlapSphere({100, 0, 0}, 1.0f).empty());
}

TEST(Queries, RaycastHitsTheNearestAcceptedColliderWithItsDistanceAndNormal) {
  Scene s;
  s.Ground();
  GameObject& trigger = s.Object("Trigger", {0, 3, 0});
  trigger.AddComponent<BoxCollider>().SetIsTrigger(true);
  GameObject& box = s.Object("Box", {0, 1, 0});
  box.AddComponent<BoxCollider>();
  RaycastHit hit;
  // The trigger's top is at 3.5, so the distance is 10 - 3.5 = 6.5; with the default arguments a
  // ray stops at triggers too.
  ASSERT_TRUE(s.world.Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Trigger");
  EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
  // The direction has length 2 on purpose: the distance must still be in world units, 10 - 1.5 =
  // 8.5 down to the top of Box.
  ASSERT_TRUE(s.world.Raycast({0, 10, 0}, {0, -2, 0}, hit, 100, kAllLayers,
                              QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject().name(), "Box");
  EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-4f);
  // The nearest surface is 6.5 away, so a limit of 5 finds nothing.
  EXPECT_FALSE(s.world.Raycast({0, 10, 0}, {0, -1, 0}, hit, 5.0f)) << "beyond maxDistance";
  EXPECT_FALSE(s.world.Raycast({0, 10, 0}, {0, 1, 0}, hit));
}

TEST(Queries, SphereCastStopsWhereTheSphereFirstTouches) {
  Scene s;
  GameObject& wall = s.Object("Wall", {5, 0, 0});
  wall.AddComponent<BoxCollider>().SetSize({1, 10, 10});
  GameObject& body = s.SphereBody("Ball", {0, 3, 0}, 0.5f);
  Body(body).SetIsKinematic(true);
  RaycastHit hit;
  ASSERT_TRUE(s.world.SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, hit, 20));
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
  EXPECT_NEAR(hit.distance, 4.0f, 0.02f);  // wall face at 4.5, less the radius
  // The ball's underside is at 3 - 0.5 = 2.5; less the cast sphere's own radius that leaves 2.0.
  ASSERT_TRUE(s.world.SphereCast({0, 0, 0}, 0.5f, {0, 1, 0}, hit, 20));
  EXPECT_EQ(hit.rigidbody, &Body(body));
  EXPECT_NEAR(hit.distance, 2.0f, 0.02f);
}

}  // namespace
}  // namespace physics_test
