/*
 * Checks the parts of rendering that need no GL context: material copies, which renderers the
 * world lists, how a draw list culls, batches and sorts them, and the camera's matrices. Each test
 * starts its own engine, so its world holds only what that test added. The draw list tests place
 * objects, then pass the world's renderers, a fixed view and an eye at the origin to Build, and
 * read the counts, batches and instances it leaves.
 */
#include <gtest/gtest.h>

#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "support/TestEngine.h"

namespace {
using namespace engine::render;
using testing_support::TestEngine;

// A camera at the origin looking along +Z.
Frustum ForwardView() {
  // glm::perspective looks along -Z, so the view flips z to bring objects at positive z in front.
  // X is left alone, which keeps +X on the right.
  const glm::mat4 view = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));
  return Frustum::FromMatrix(glm::perspective(glm::radians(60.0f), 1.0f, 0.3f, 100.0f) * view);
}

// The reference returned lets a test change the renderer after it is placed, as the castShadows
// and scale cases do.
MeshRenderer& Add(engine::Engine& e, MeshPtr mesh, MaterialPtr mat, glm::vec3 at) {
  auto& o = e.CreateObject("r");
  o.transform().SetPosition(at);
  return o.AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
}

TEST(MaterialTest, ColourPropertiesByNameAndClonesAreSeparate) {
  auto m = Material::Lit(engine::Color::Red());
  m->SetColor("_BaseColor", {0.1f, 0.2f, 0.3f, 0.4f});
  m->SetColor("_Tint", engine::Color::Green());
  EXPECT_EQ(m->color(), (engine::Color{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(m->GetColor("_Tint"), engine::Color::Green());
  EXPECT_FALSE(m->HasProperty("_Missing"));
  // The clone starts with the same colours under a new id. Changing it afterwards must not reach
  // the material it came from.
  auto c = m->Clone();
  EXPECT_NE(c->id(), m->id());
  EXPECT_EQ(c->GetColor("_BaseColor"), m->color());
  c->SetColor(engine::Color::Blue());
  EXPECT_EQ(m->color(), (engine::Color{0.1f, 0.2f, 0.3f, 0.4f}));
}

TEST(MeshRendererTest, OwnMaterialIsCopiedOnceAndLeavesTheSharedOneAlone) {
  TestEngine e;
  auto shared = Material::Lit(engine::Color::White());
  auto& a = Add(*e, Meshes::Box(), shared, {0, 0, 5});
  auto& b = Add(*e, Meshes::Box(), shared, {0, 0, 5});
  // The first call to material() gives this renderer its own copy, and later calls return that
  // same copy. From then on sharedMaterial() of this renderer also yields the copy, while b still
  // holds the original.
  a.material().SetColor("_BaseColor", engine::Color::Red());
  Material* first = &a.material();
  EXPECT_EQ(&a.material(), first);
  EXPECT_EQ(shared->color(), engine::Color::White());
  EXPECT_EQ(b.sharedMaterial(), shared);
  EXPECT_EQ(a.sharedMaterial()->color(), engine::Color::Red());
}

TEST(MeshRendererTest, OnlyEnabledRenderersOnActiveObjectsAreInTheWorld) {
  TestEngine e;
  auto& r = Add(*e, Meshes::Box(), Material::Lit(engine::Color::White()), {0, 0, 5});
  // This reference is kept through all the changes below. No frame runs in between, so the list
  // has to be updated by the change itself.
  auto& world = RenderWorld::Of(*e);
  EXPECT_EQ(world.renderers.size(), 1u);
  r.SetEnabled(false);
  EXPECT_TRUE(world.renderers.empty());
  r.SetEnabled(true);
  r.gameObject().SetActive(false);
  EXPECT_TRUE(world.renderers.empty());
  r.gameObject().SetActive(true);
  EXPECT_EQ(world.renderers.size(), 1u);
  // Destroying the object takes its renderer along, so r must not be used after this.
  e->DestroyImmediate(&r.gameObject());
  EXPECT_TRUE(world.renderers.empty());
}

TEST(DrawListTest, BatchesOncePerMeshAndMaterialSortedByState) {
  TestEngine e;
  std::vector<MeshPtr> meshes = {Meshes::Box(),     Meshes::Sphere(),   Meshes::Cone(),
                                 Meshes::Capsule(), Meshes::Cylinder(), Meshes::RoundedBox()};
  std::vector<MaterialPtr> mats;
  // Four lit colours and one unlit material with six meshes make 30 pairs. Every run of 7
  // renderers shares a material and meets all six meshes, so the first 35 already cover each pair.
  for (int i = 0; i < 4; ++i) mats.push_back(Material::Lit({0.2f * i, 0.5f, 0.5f, 1}));
  mats.push_back(Material::Unlit(engine::Color::White()));
  // 300 renderers dealt out in an order that interleaves every pair.
  for (int i = 0; i < 300; ++i)
    Add(*e, meshes[i % meshes.size()], mats[(i / 7) % mats.size()],
        {static_cast<float>(i % 10) - 5, static_cast<float>(i % 7) - 3, 20 + (i % 13)});
  DrawList list;
  list.Build(RenderWorld::Of(*e).renderers, ForwardView(), glm::vec3(0), DrawList::Mode::Color);
  EXPECT_EQ(list.visible, 300);
  EXPECT_EQ(list.instances.size(), 300u);
  EXPECT_EQ(list.distinctPairs, 30);
  ASSERT_EQ(list.opaque.size(), 30u);
  std::set<std::pair<const Mesh*, const Material*>> seen;
  std::uint32_t covered = 0;
  for (size_t i = 0; i < list.opaque.size(); ++i) {
    const Batch& b = list.opaque[i];
    EXPECT_TRUE(seen.insert({b.mesh->get(), b.material}).second) << "a pair split in two";
    // Batches lie end to end in the instance array: each starts where the one before stopped, the
    // first at 0, and together they cover all 300.
    EXPECT_EQ(b.first, covered);
    covered += b.count;
    if (i > 0) {
      // Shader changes happen once: lit batches all come before unlit ones.
      EXPECT_LE(list.opaque[i - 1].material->shader(), b.material->shader());
    }
  }
  EXPECT_EQ(covered, 300u);
}

TEST(DrawListTest, CullsWhatTheViewCannotSee) {
  TestEngine e;
  auto mat = Material::Lit(engine::Color::White());
  Add(*e, Meshes::Box(), mat, {0, 0, 10});              // ahead
  Add(*e, Meshes::Box(), mat, {0, 0, -10});             // behind
  Add(*e, Meshes::Box(), mat, {200, 0, 10});            // far to the side
  Add(*e, Meshes::Box(), mat, {0, 0, 500});             // past the far plane
  auto& big = Add(*e, Meshes::Box(), mat, {0, 0, -3});  // behind, but large enough to reach in
  big.transform().SetLocalScale(glm::vec3(10));
  DrawList list;
  list.Build(RenderWorld::Of(*e).renderers, ForwardView(), glm::vec3(0), DrawList::Mode::Color);
  // Visible are the box ahead and the enlarged one. At 10 m the 60 degree view reaches only 10 *
  // tan(30), about 5.8 m, sideways, so x = 200 is well outside.
  EXPECT_EQ(list.visible, 2);
  EXPECT_EQ(list.culled, 3);
}

TEST(DrawListTest, TransparentItemsComeFarthestFirstAndShadowsSkipThem) {
  TestEngine e;
  auto glass = Material::Lit({1, 1, 1, 0.5f});
  glass->SetBlend(BlendMode::Alpha);
  auto solid = Material::Lit(engine::Color::White());
  auto mesh = Meshes::Box();
  // The distances go in as 10, 30, 20, so neither the order of adding nor its reverse would pass
  // for farthest first.
  Add(*e, mesh, glass, {0, 0, 10});
  Add(*e, mesh, glass, {0, 0, 30});
  Add(*e, mesh, glass, {0, 0, 20});
  Add(*e, mesh, solid, {0, 0, 15});
  Add(*e, mesh, solid, {0, 0, 16}).castShadows = false;
  DrawList list;
  list.Build(RenderWorld::Of(*e).renderers, ForwardView(), glm::vec3(0), DrawList::Mode::Color);
  ASSERT_EQ(list.transparent.size(), 1u);  // same pair, so the three stay one batch
  ASSERT_EQ(list.transparent[0].count, 3u);
  const std::uint32_t f = list.transparent[0].first;
  // Column 3 of the model matrix is the translation, so its z is the distance from the eye at the
  // origin.
  EXPECT_FLOAT_EQ(list.instances[f].model[3].z, 30);
  EXPECT_FLOAT_EQ(list.instances[f + 1].model[3].z, 20);
  EXPECT_FLOAT_EQ(list.instances[f + 2].model[3].z, 10);

  DrawList shadows;
  shadows.Build(RenderWorld::Of(*e).renderers, ForwardView(), glm::vec3(0),
                DrawList::Mode::ShadowCasters);
  // Three of the five are transparent and one has castShadows off, which leaves a single caster.
  EXPECT_EQ(shadows.visible, 1);
  ASSERT_EQ(shadows.opaque.size(), 1u);
  // Shadow batches carry no material, so code that walks them must not dereference this pointer.
  EXPECT_EQ(shadows.opaque[0].material, nullptr);
}

TEST(DrawListTest, PlacementFollowsTheTransformAndItsParent) {
  TestEngine e;
  auto& parent = e->CreateObject("p");
  auto& child = e->CreateObject("c", &parent.transform());
  auto& r = child.AddComponent<MeshRenderer>(Meshes::Box({2, 2, 2}), Material::Lit({}));
  child.transform().SetLocalPosition({1, 0, 0});
  EXPECT_FLOAT_EQ(r.placement().center.x, 1);
  // Only the parent changes here, after the placement has been read once. A placement kept from
  // that first read would fail the checks below.
  parent.transform().SetPosition({0, 0, 7});
  parent.transform().SetLocalScale(glm::vec3(3));
  EXPECT_FLOAT_EQ(r.placement().center.z, 7);
  EXPECT_FLOAT_EQ(r.placement().center.x, 3);
  // A 2 m cube has a half diagonal of sqrt(3), and the parent's scale of 3 multiplies it to about
  // 5.2.
  EXPECT_NEAR(r.placement().radius, std::sqrt(3.0f) * 3, 1e-4f);
}

TEST(CameraTest, LooksAlongItsForwardWithPlusXOnTheRight) {
  TestEngine e;
  auto& o = e->CreateObject("cam");
  auto& cam = o.AddComponent<Camera>();
  o.transform().SetPosition({0, 0, -5});
  const glm::mat4 vp = cam.ProjectionMatrix(1.0f) * cam.ViewMatrix();
  auto ndc = [&](glm::vec3 p) {
    const glm::vec4 c = vp * glm::vec4(p, 1);
    return glm::vec3(c) / c.w;
  };
  EXPECT_NEAR(ndc({0, 0, 5}).x, 0, 1e-5f);
  EXPECT_GT(ndc({1, 0, 5}).x, 0);  // +X shows on the right
  EXPECT_GT(ndc({0, 1, 5}).y, 0);  // +Y shows at the top
  EXPECT_LT(ndc({0, 0, 5}).z, 1);
  // A turned camera: LookRotation points +Z where asked.
  o.transform().SetRotation(LookRotation({1, 0, 0}));
  EXPECT_NEAR(glm::length(o.transform().forward() - glm::vec3(1, 0, 0)), 0, 1e-5f);
  EXPECT_NEAR(o.transform().up().y, 1, 1e-5f);
  // main() is asked without naming an engine and finds the only camera there is.
  EXPECT_EQ(Camera::main(), &cam);
}

TEST(CameraTest, WorldToScreenPointPutsPointsWhereTheyShow) {
  TestEngine e;
  auto& o = e->CreateObject("cam");
  auto& cam = o.AddComponent<Camera>();
  cam.fieldOfView = 90;
  o.transform().SetPosition({0, 0, -10});
  // 90 degrees: at 10 m ahead the picture spans 10 m up and down (and 5 m sideways at 1:2).
  const glm::vec3 centre = cam.WorldToScreenPoint({0, 0, 0}, 100, 200);
  EXPECT_NEAR(centre.x, 50, 1e-3f);
  EXPECT_NEAR(centre.y, 100, 1e-3f);
  EXPECT_NEAR(centre.z, 10, 1e-4f);
  // Half the width is 5 m and half the height 10 m at this distance, so (5, 10) is the top right
  // corner. Screen y grows upwards here, unlike image rows.
  const glm::vec3 corner = cam.WorldToScreenPoint({5, 10, 0}, 100, 200);
  EXPECT_NEAR(corner.x, 100, 1e-3f);
  EXPECT_NEAR(corner.y, 200, 1e-3f);
  EXPECT_LT(cam.WorldToScreenPoint({0, 0, -20}, 100, 200).z, 0);  // behind
  cam.orthographic = true;
  cam.orthographicSize = 4;
  // An orthographic size of 4 is half the height, and the aspect of 0.5 makes half the width 2. So
  // x = 1 gives 0.5 + 1/4 = 0.75 and y = -2 gives 0.5 - 2/8 = 0.25, whatever the depth.
  const glm::vec3 v = cam.WorldToViewportPoint({1, -2, 50}, 0.5f);
  EXPECT_NEAR(v.x, 0.5f + 1.0f / 4.0f, 1e-5f);
  EXPECT_NEAR(v.y, 0.25f, 1e-5f);
}

}  // namespace
