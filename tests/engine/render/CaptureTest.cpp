// Renderer::Capture through a real GL context: pictures of renderers kept out of the scene,
// drawn by a camera that is not part of it, read back at once.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "support/GlContext.h"
#include "support/TestEngine.h"

namespace {
using namespace engine::render;
using engine::Color;

bool Near(const Color& a, const Color& b, float tol = 0.02f) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
         std::abs(a.a - b.a) <= tol;
}

class CaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl.ok()) << gl.error();
    RenderWorld::Of(e());
    renderer = &gl.AddRenderer(e());
    ASSERT_TRUE(renderer->ok());
    // The scene: a screen camera and a red box in front of it, both where the capture camera
    // looks too.
    auto& screenEye = e().CreateObject("ScreenCamera");
    auto& screen = screenEye.AddComponent<Camera>();
    screen.clearFlags = ClearFlags::SolidColor;
    screen.backgroundColor = Color::Black();
    scene = &AddBox("SceneBox", Color::Red(), {0, 0, 5}, 1.0f, e().CreateObject("Scene"));
    // Kept out of the scene: an inactive object with a green box over the top half of the view
    // and a yellow one at the bottom left, and the capture camera (never enabled).
    auto& hidden = e().CreateObject("Kept");
    hidden.SetActive(false);
    kept = {&AddBox("Top", Color::Green(), {0, 1.0f, 5}, 0.8f, hidden),
            &AddBox("BottomLeft", Color::Yellow(), {-1.2f, -1.2f, 5}, 0.5f, hidden)};
    auto& eye = e().CreateObject("CaptureCamera", &hidden.transform());
    camera = &eye.AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 2;
    camera->clearFlags = ClearFlags::SolidColor;
    camera->backgroundColor = Color::Clear();
    camera->targetTexture = std::make_shared<RenderTarget>(64, 64);
  }
  engine::Engine& e() { return engine.get(); }
  MeshRenderer& AddBox(const std::string& name, Color color, glm::vec3 at, float size,
                       engine::GameObject& parent) {
    auto& o = e().CreateObject(name, &parent.transform());
    o.transform().SetPosition(at);
    return o.AddComponent<MeshRenderer>(Meshes::Box(glm::vec3(size)), Material::Unlit(color));
  }

  testing_support::GlContext gl{180, 320};
  testing_support::TestEngine engine{"capture"};
  Renderer* renderer = nullptr;
  MeshRenderer* scene = nullptr;
  std::vector<MeshRenderer*> kept;
  Camera* camera = nullptr;
};

TEST_F(CaptureTest, DrawsTheGivenRenderersAloneTheRightWayUpOverAClearBackground) {
  e().Frame(1.0 / 60);
  const Image img = renderer->Capture(*camera, kept);
  ASSERT_EQ(img.width(), 64);
  ASSERT_EQ(img.height(), 64);
  // 4 m over 64 pixels: the green box's centre is 1 m up (row 16), the yellow one's bottom left.
  EXPECT_TRUE(Near(img.At(32, 16), Color::Green())) << "top row first";
  EXPECT_TRUE(Near(img.At(13, 51), Color::Yellow())) << "+x on the right";
  // The scene's red box in the middle is not the capture's; the background stays transparent.
  EXPECT_TRUE(Near(img.At(32, 36), Color::Clear()));
  EXPECT_TRUE(Near(img.At(60, 60), Color::Clear()));
  // The camera was not made part of the scene, and the kept renderers stay out of it.
  EXPECT_EQ(RenderWorld::Of(e()).cameras.size(), 1u);
  for (auto* r : kept)
    EXPECT_EQ(
        std::count(RenderWorld::Of(e()).renderers.begin(), RenderWorld::Of(e()).renderers.end(), r),
        0);
}

TEST_F(CaptureTest, TheFramesAroundACaptureDrawTheSceneAsBefore) {
  e().Frame(1.0 / 60);
  const Image before = renderer->ReadScreen();
  ASSERT_TRUE(Near(before.At(90, 160), Color::Red()));
  ASSERT_FALSE(renderer->Capture(*camera, kept).empty());
  e().Frame(1.0 / 60);
  const Image after = renderer->ReadScreen();
  EXPECT_EQ(Compare(before, after, 0).maxChannelDelta, 0);
}

// While drawing is off (the frames before a scripted screenshot) a read of a target draws the
// scene's cameras on it first. A capture must still show its own renderers only, even when a
// scene camera draws into the same target.
TEST_F(CaptureTest, WithDrawingOffACameraOfTheSceneOnTheSameTargetDoesNotDrawOverIt) {
  auto& other = e().CreateObject("SceneCameraOnTarget");
  auto& onTarget = other.AddComponent<Camera>();
  onTarget.clearFlags = ClearFlags::SolidColor;
  onTarget.backgroundColor = Color::Blue();
  onTarget.targetTexture = camera->targetTexture;
  renderer->SetEnabled(false);
  e().Frame(1.0 / 60);
  const Image img = renderer->Capture(*camera, kept);
  ASSERT_EQ(img.width(), 64);
  EXPECT_TRUE(Near(img.At(32, 16), Color::Green()));
  EXPECT_TRUE(Near(img.At(60, 60), Color::Clear()));
  EXPECT_TRUE(Near(img.At(32, 36), Color::Clear()));
}

TEST_F(CaptureTest, ACameraWithoutATargetGivesNoPicture) {
  auto& eye = e().CreateObject("NoTarget");
  auto& plain = eye.AddComponent<Camera>();
  EXPECT_TRUE(renderer->Capture(plain, kept).empty());
  // And drawing nothing is a picture of the background alone.
  const Image none = renderer->Capture(*camera, {});
  ASSERT_EQ(none.width(), 64);
  EXPECT_TRUE(Near(none.At(32, 16), Color::Clear()));
}

}  // namespace
