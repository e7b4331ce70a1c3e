#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"

namespace {
using namespace engine::render;

// Signed volume by the divergence theorem: positive only when every triangle winds
// counter-clockwise seen from outside, and equal to the shape's volume when it is closed.
double Volume(const Mesh& m) {
  double v = 0;
  const auto& idx = m.indices();
  const auto& vs = m.vertices();
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    const glm::dvec3 a = vs[idx[t]].position, b = vs[idx[t + 1]].position,
                     c = vs[idx[t + 2]].position;
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return v;
}

// Share of triangles whose face normal disagrees with their vertex normals.
double MisorientedShare(const Mesh& m) {
  const auto& idx = m.indices();
  const auto& vs = m.vertices();
  int bad = 0, total = 0;
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    const auto &a = vs[idx[t]], &b = vs[idx[t + 1]], &c = vs[idx[t + 2]];
    const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::length(n) < 1e-9f) continue;  // the poles of a sphere have empty triangles
    ++total;
    if (glm::dot(n, a.normal + b.normal + c.normal) <= 0) ++bad;
  }
  return total ? static_cast<double>(bad) / total : 1.0;
}

struct ShapeCase {
  const char* name;
  MeshPtr mesh;
  double volume;     // of the ideal shape
  double tolerance;  // relative: faceting makes the mesh a little smaller
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, IsClosedOutwardAndHasTheShapesVolume) {
  const ShapeCase& c = GetParam();
  const Mesh& m = *c.mesh;
  ASSERT_FALSE(m.indices().empty());
  ASSERT_EQ(m.indices().size() % 3, 0u);
  for (auto i : m.indices()) ASSERT_LT(i, m.vertices().size());
  for (const auto& v : m.vertices()) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << c.name;
  EXPECT_EQ(MisorientedShare(m), 0.0) << c.name;
  EXPECT_NEAR(Volume(m), c.volume, c.volume * c.tolerance) << c.name;
}

const double kPi = glm::pi<double>();

INSTANTIATE_TEST_SUITE_P(
    Procedural, ShapeTest,
    ::testing::Values(
        ShapeCase{"box", Meshes::Box({1, 2, 3}), 6.0, 1e-6},
        // A rounded box loses its edges and corners: 2x2x2 with r=0.25 is 8 minus what
        // the rounding cuts away (box edges and corners replaced by quarter cylinders and spheres).
        ShapeCase{"rounded box", Meshes::RoundedBox({2, 2, 2}, 0.25f, 6),
                  1.5 * 1.5 * 1.5 + 3 * (1.5 * 1.5 * 0.5) + 3 * (kPi * 0.0625 * 1.5) +
                      4.0 / 3 * kPi * 0.015625,
                  0.01},
        ShapeCase{"sphere", Meshes::Sphere(1.0f, 48, 32), 4.0 / 3 * kPi, 0.01},
        ShapeCase{"capsule", Meshes::Capsule(0.5f, 3.0f, 48, 16),
                  kPi * 0.25 * 2.0 + 4.0 / 3 * kPi * 0.125, 0.01},
        ShapeCase{"cylinder", Meshes::Cylinder(1.0f, 2.0f, 64), 2 * kPi, 0.01},
        ShapeCase{"cone", Meshes::Cone(1.0f, 3.0f, 64), kPi, 0.01}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST(MeshTest, PlaneFacesUpAndHasItsSize) {
  auto p = Meshes::Plane(4, 6, 3);
  EXPECT_EQ(MisorientedShare(*p), 0.0);
  EXPECT_EQ(p->vertices().size(), 16u);
  EXPECT_EQ(p->indices().size(), 9u * 6);
  EXPECT_EQ(p->bounds().min, glm::vec3(-2, 0, -3));
  EXPECT_EQ(p->bounds().max, glm::vec3(2, 0, 3));
  for (size_t t = 0; t + 2 < p->indices().size(); t += 3) {
    const auto& v = p->vertices();
    const glm::vec3 n = glm::cross(v[p->indices()[t + 1]].position - v[p->indices()[t]].position,
                                   v[p->indices()[t + 2]].position - v[p->indices()[t]].position);
    EXPECT_GT(n.y, 0);
  }
}

TEST(MeshTest, CombinedPartsKeepTheirPlaceColourAndOutsideEvenWhenMirrored) {
  auto cube = Meshes::Box({1, 1, 1});
  const glm::mat4 up = glm::translate(glm::mat4(1), {0, 3, 0});
  // A mirroring placement (negative x scale) must not turn the part inside out.
  const glm::mat4 mirrored = glm::scale(glm::translate(glm::mat4(1), {5, 0, 0}), {-2, 1, 1});
  auto m =
      Meshes::Combine({{cube, up, engine::Color::Red()}, {cube, mirrored, engine::Color::Blue()}});
  ASSERT_EQ(m->vertices().size(), 2 * cube->vertices().size());
  EXPECT_EQ(MisorientedShare(*m), 0.0);
  EXPECT_NEAR(Volume(*m), 1.0 + 2.0, 1e-5);
  EXPECT_EQ(m->bounds().min, glm::vec3(-0.5f, -0.5f, -0.5f));
  EXPECT_EQ(m->bounds().max, glm::vec3(6.0f, 3.5f, 0.5f));
  EXPECT_EQ(m->vertices().front().color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(m->vertices().back().color, glm::vec4(0, 0, 1, 1));
}

TEST(MeshTest, FlattenGivesEachTriangleItsFaceNormalAndKeepsTheVolume) {
  auto s = Meshes::Sphere(1.0f, 8, 6);
  const double before = Volume(*s);
  const auto version = s->version();
  s->Flatten();
  EXPECT_GT(s->version(), version);
  EXPECT_NEAR(Volume(*s), before, 1e-5);
  const auto& v = s->vertices();
  for (size_t t = 0; t + 2 < s->indices().size(); t += 3) {
    EXPECT_EQ(v[t].normal, v[t + 1].normal);
    EXPECT_EQ(v[t].normal, v[t + 2].normal);
  }
}

TEST(MeshTest, MeshesHaveDistinctIds) {
  EXPECT_NE(Meshes::Box()->id(), Meshes::Box()->id());
}

}  // namespace
