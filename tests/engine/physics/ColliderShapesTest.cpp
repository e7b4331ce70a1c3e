/*
 * Drops each collider shape on the ground and checks that it settles at the height its dimensions
 * give. The same scene is then used for triangle meshes, which work as static ground but not on
 * moving bodies, and for sizes that must be refused. Steps advances fixed steps of 0.02 s, and the
 * ground's surface lies at y = 0.
 */
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsTestScene.h"
#include "support/LogGuard.h"

namespace physics_test {
namespace {

// Each shape, dropped flat on the ground, comes to rest with its centre at its half-height.
TEST(ColliderShapes, EachShapeRestsAtItsOwnHalfHeight) {
  struct Case {
    const char* name;
    std::function<void(GameObject&)> make;
    // Height of the object's origin at rest, which differs from the shape's half-height when the
    // collider is offset.
    float restingY;
  };
  const Case cases[] = {
      {"box",
       [](GameObject& o) {
         o.AddComponent<BoxCollider>().SetSize({1, 0.4f, 1});
       },
       0.2f},
      {"scaled box",
       [](GameObject& o) {
         o.transform().SetLocalScale({2, 2, 2});
         // The default box is 1 on each side, so the scale of 2 gives a half-height of 1.
         o.AddComponent<BoxCollider>();
       },
       1.0f},
      {"sphere", [](GameObject& o) { o.AddComponent<SphereCollider>().SetRadius(0.3f); }, 0.3f},
      {"upright capsule",
       [](GameObject& o) {
         auto& c = o.AddComponent<CapsuleCollider>();
         c.SetRadius(0.25f);
         // The height includes the round caps, so the upright capsule rests at 1.5 / 2 = 0.75.
         c.SetHeight(1.5f);
       },
       0.75f},
      {"lying capsule",
       [](GameObject& o) {
         auto& c = o.AddComponent<CapsuleCollider>();
         c.SetRadius(0.25f);
         c.SetHeight(1.5f);
         // Direction 0 lays the capsule along x, so it rests on its side at its radius.
         c.SetDirection(0);
       },
       0.25f},
      {"cylinder",
       [](GameObject& o) {
         auto& c = o.AddComponent<CylinderCollider>();
         c.SetRadius(0.5f);
         c.SetHeight(0.6f);
       },
       0.3f},
      {"hull",
       [](GameObject& o) {
         std::vector<glm::vec3> pts;
         // The eight corners of a flat box 0.2 high, hence a resting height of 0.1.
         for (float x : {-0.5f, 0.5f})
           for (float y : {-0.1f, 0.1f})
             for (float z : {-0.5f, 0.5f}) pts.push_back({x, y, z});
         o.AddComponent<ConvexHullCollider>().SetPoints(pts);
       },
       0.1f},
      {"offset box",
       [](GameObject& o) {
         auto& b = o.AddComponent<BoxCollider>();
         b.SetSize({1, 0.4f, 1});
         // The box's underside is at -0.3 - 0.2 = -0.5 from the origin, so the origin rests at
         // 0.5.
         b.SetCenter({0, -0.3f, 0});
       },
       0.5f},
  };
  for (const Case& c : cases) {
    Scene s;
    s.Ground();
    GameObject& o = s.Object(c.name, {0, 1.5f, 0});
    c.make(o);
    o.AddComponent<Rigidbody>();
    // 150 steps are 3 s, enough to fall from 1.5 and settle.
    s.Steps(150);
    EXPECT_NEAR(o.transform().position().y, c.restingY, 0.03f) << c.name;
  }
}

TEST(ColliderShapes, StaticTriangleMeshCatchesBodiesAndIsLeftOutOfDynamicOnes) {
  Scene s;
  GameObject& floor = s.Object("Floor", {0, 0, 0});
  // Two triangles form a 10 by 10 square at y = 0; their index order sets which way each one
  // faces.
  floor.AddComponent<MeshCollider>().SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
                                             {0, 2, 1, 0, 3, 2});
  GameObject& ball = s.SphereBody("Ball", {0, 2, 0}, 0.25f);
  LogCapture log;
  // Placed above the floor, so it would land there if its mesh gave it a shape.
  GameObject& rock = s.Object("Rock", {3, 2, 0});
  rock.AddComponent<MeshCollider>().SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
  rock.AddComponent<Rigidbody>();
  s.Steps(100);
  EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.03f);
  EXPECT_TRUE(log.Contains("mesh collider", LogLevel::Warning));
  EXPECT_LT(rock.transform().position().y, -1.0f) << "it has no shape to land with";
}

TEST(ColliderShapes, BadSizesAreRefusedAndTheOldSizeKept) {
  testing_support::ExpectLogError("refused");
  Scene s;
  GameObject& o = s.Object("Box");
  auto& box = o.AddComponent<BoxCollider>();
  LogCapture log;
  box.SetSize({1, -2, 1});
  // NaN needs its own case because ordinary comparisons with it are false, so a plain "not above
  // zero" test could let it through.
  box.SetSize({1, std::numeric_limits<float>::quiet_NaN(), 1});
  EXPECT_EQ(box.size(), glm::vec3(1));
  // One record for each refused call, counted before the sphere adds its own.
  EXPECT_EQ(log.records().size(), 2u);
  auto& sphere = o.AddComponent<SphereCollider>();
  sphere.SetRadius(0);
  EXPECT_EQ(sphere.radius(), 0.5f);
}

}  // namespace
}  // namespace physics_test
