// Rendering through a real GL context on SDL's offscreen driver (EGL on Mesa): llvmpipe gives
// the same pixels run after run, so pictures can be compared with a small tolerance.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDemo.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "support/TestEngine.h"

namespace {
using namespace engine::render;
using engine::Color;
using testing_support::FreshDir;
using testing_support::TestEngine;

// A driver named in the environment wins, so the tests can be run on another one. SDL picks its
// driver during SDL_Init, so this has to be called before that.
void UseOffscreenDriver() {
  const char* set = std::getenv("SDL_VIDEODRIVER");
  if (!set || !*set) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
}

// Gives each test a hidden window with its GL context, an engine and a renderer. Tests add cameras
// and shapes, run a frame and read pixels back, either from a RenderTarget or from the screen.
class GlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseOffscreenDriver();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    WindowConfig wc;
    // The screen tests expect exactly this size back, from ReadScreen and from the overlay's
    // viewport.
    wc.width = 180;
    wc.height = 320;
    wc.hidden = true;
    wc.vsync = false;
    std::string error;
    window_ = Window::Create(wc, error);
    ASSERT_TRUE(window_) << error;
    engine_ = std::make_unique<TestEngine>("gl");
    // The window must exist by now, because the renderer needs its context. The engine keeps the
    // renderer; renderer_ only points at it and is dead once the engine is reset.
    renderer_ = &(*engine_)->AddSubsystem<Renderer>(engine_->get(), window_->gles());
    ASSERT_TRUE(renderer_->ok());
    window_->Apply(*renderer_);
  }
  // Undoes SetUp in reverse. It also runs when an ASSERT stopped SetUp early, so either pointer
  // may still be null, which reset() accepts.
  void TearDown() override {
    engine_.reset();  // GPU objects go while the context is alive
    window_.reset();
    SDL_Quit();
  }
  engine::Engine& e() { return engine_->get(); }

  // lookAt is a point and not a direction, so it must differ from at. Without a target the camera
  // draws to the screen.
  Camera& AddCamera(glm::vec3 at, glm::vec3 lookAt, RenderTargetPtr target = nullptr) {
    auto& o = e().CreateObject("cam");
    o.transform().SetPosition(at);
    o.transform().SetRotation(LookRotation(lookAt - at));
    auto& c = o.AddComponent<Camera>();
    c.targetTexture = std::move(target);
    return c;
  }
  MeshRenderer& AddShape(MeshPtr mesh, MaterialPtr mat, glm::vec3 at) {
    auto& o = e().CreateObject("shape");
    o.transform().SetPosition(at);
    return o.AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
  }
  // Alpha is not compared, so the fourth number of an expected colour has no effect. The default
  // tolerance is about 5 steps of 255.
  static bool Near(const Color& a, const Color& b, float tol = 0.02f) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
  }

  // Declared before the engine, so that even plain member destruction would let the engine go
  // first.
  std::unique_ptr<Window> window_;
  std::unique_ptr<TestEngine> engine_;
  Renderer* renderer_ = nullptr;
};

TEST_F(GlTest, OffscreenTargetReadsBackWhatTheCameraSaw) {
  auto target = std::make_shared<RenderTarget>(64, 48);
  EXPECT_EQ(target->ReadPixels().width(), 64);  // before any drawing: blank, right size
  auto& cam = AddCamera({0, 0, 0}, {0, 0, 1}, target);
  cam.clearFlags = ClearFlags::SolidColor;
  cam.backgroundColor = Color::Blue();
  AddShape(Meshes::Box(), Material::Unlit(Color::Red()), {0, 0, 5});
  AddShape(Meshes::Box({0.4f, 0.4f, 0.4f}), Material::Unlit(Color::Green()), {1.2f, 0, 5});
  AddShape(Meshes::Box({0.4f, 0.4f, 0.4f}), Material::Unlit(Color::Yellow()), {0, 1.3f, 5});
  e().Frame(1.0 / 60);
  const Image img = target->ReadPixels();
  ASSERT_EQ(img.width(), 64);
  ASSERT_EQ(img.height(), 48);
  EXPECT_TRUE(Near(img.At(32, 24), Color::Red()));
  EXPECT_TRUE(Near(img.At(1, 1), Color::Blue()));
  // +X is on the right, +Y at the top, rows top first.
  EXPECT_TRUE(Near(img.At(42, 24), Color::Green()));
  // Column 22 is as far left of the centre as the green box's column 42 is right of it. A mirrored
  // picture would show green here.
  EXPECT_TRUE(Near(img.At(22, 24), Color::Blue()));
  EXPECT_TRUE(Near(img.At(32, 13), Color::Yellow()));
  // Row 35 is row 13 reflected about the middle row 24, so a picture read bottom row first would
  // show yellow here.
  EXPECT_TRUE(Near(img.At(32, 35), Color::Blue()));
  // And it writes as a PNG that reads back the same.
  const std::string png = FreshDir("gl-png") + "/target.png";
  ASSERT_EQ(img.WritePng(png), "");
  const Image again = Image::ReadPng(png);
  // Compared with no tolerance at all: writing and reading the file must keep every channel
  // exactly.
  EXPECT_EQ(Compare(img, again, 0).maxChannelDelta, 0);
}

// Frames skipped before a scripted screenshot leave a target as it was; a read then draws it, so
// a picture taken meanwhile is the scene as it is, not a stale one.
TEST_F(GlTest, ReadingATargetWhileDrawingIsOffDrawsItFirst) {
  auto target = std::make_shared<RenderTarget>(32, 16);
  auto& cam = AddCamera({0, 0, 0}, {0, 0, 1}, target);
  cam.clearFlags = ClearFlags::SolidColor;
  cam.backgroundColor = Color::Red();
  e().Frame(1.0 / 60);
  // Proves that the target holds a finished red picture before drawing goes off, so a stale read
  // below would be recognised by its colour.
  ASSERT_TRUE(Near(target->ReadPixels().At(16, 8), Color::Red()));
  renderer_->SetEnabled(false);
  // Both the new background and the box come after drawing went off. The frame that follows does
  // not draw them, so they can only show if the read does.
  cam.backgroundColor = Color::Blue();
  AddShape(Meshes::Box({0.5f, 0.5f, 0.5f}), Material::Unlit(Color::Green()), {0, 0, 5});
  e().Frame(1.0 / 60);
  const auto img = target->TryReadPixels();
  ASSERT_TRUE(img.has_value());
  EXPECT_EQ(img->width(), 32);
  EXPECT_EQ(img->height(), 16);
  EXPECT_TRUE(Near(img->At(1, 1), Color::Blue()));
  EXPECT_TRUE(Near(img->At(16, 8), Color::Green()));
}

TEST_F(GlTest, EmissionShinesWithoutLightAndAlphaBlends) {
  auto target = std::make_shared<RenderTarget>(64, 64);
  auto& cam = AddCamera({0, 0, 0}, {0, 0, 1}, target);
  cam.clearFlags = ClearFlags::SolidColor;
  cam.backgroundColor = Color::Blue();
  // Fog would tint the colours with distance, and ambient light would brighten the black box, so
  // both are taken out to leave emission alone.
  RenderWorld::Of(e()).settings.fog = false;
  RenderWorld::Of(e()).settings.ambientSky = RenderWorld::Of(e()).settings.ambientGround =
      Color::Black();
  // No sun, no ambient: a black lit box shows only its emission.
  auto glow = Material::Lit(Color::Black());
  glow->SetEmission(Color::Green());
  AddShape(Meshes::Box(), glow, {-1.2f, 0, 5});
  // Half-transparent white over the blue background: one layer (its far side is not drawn).
  auto glass = Material::Unlit({1, 1, 1, 0.5f});
  glass->SetBlend(BlendMode::Alpha);
  AddShape(Meshes::Box(), glass, {1.2f, 0, 5});
  e().Frame(1.0 / 60);
  const Image img = target->ReadPixels();
  EXPECT_TRUE(Near(img.At(32 - 11, 32), Color::Green(), 0.03f));
  // Half of white plus half of blue: red and green come to 0.5 and blue stays at 1. If the box's
  // far side were drawn too, the result would be nearer to white.
  EXPECT_TRUE(Near(img.At(32 + 11, 32), {0.5f, 0.5f, 1, 1}, 0.03f));
  EXPECT_TRUE(Near(img.At(32, 5), Color::Blue()));
}

TEST_F(GlTest, OrthographicCameraKeepsSizeWithDistance) {
  auto target = std::make_shared<RenderTarget>(64, 64);
  auto& cam = AddCamera({0, 0, 0}, {0, 0, 1}, target);
  cam.orthographic = true;
  // This is half the height of the view, so 4 m fill 64 pixels, 16 pixels to a metre. The boxes at
  // x = 1.5 and -1.5 then have their centres at columns 32 + 24 = 56 and 32 - 24 = 8.
  cam.orthographicSize = 2;
  cam.clearFlags = ClearFlags::SolidColor;
  cam.backgroundColor = Color::Black();
  // Far away but still 3/4 of the way to the right edge, as it would be up close.
  AddShape(Meshes::Box({0.5f, 0.5f, 0.5f}), Material::Unlit(Color::Green()), {1.5f, 0, 40});
  AddShape(Meshes::Box({0.5f, 0.5f, 0.5f}), Material::Unlit(Color::Red()), {-1.5f, 0, 3});
  e().Frame(1.0 / 60);
  const Image img = target->ReadPixels();
  EXPECT_TRUE(Near(img.At(56, 32), Color::Green()));
  EXPECT_TRUE(Near(img.At(8, 32), Color::Red()));
  // Guards against a perspective picture. In a 60 degree view, for example, the box 40 m away
  // would shrink towards the centre, to about column 34.
  EXPECT_TRUE(Near(img.At(34, 32), Color::Black()));
}

TEST_F(GlTest, RenderTargetShownAsAScreenImage) {
  auto target = std::make_shared<RenderTarget>(64, 64);
  auto& preview = AddCamera({0, 0, 0}, {0, 0, 1}, target);
  preview.clearFlags = ClearFlags::SolidColor;
  preview.backgroundColor = Color::Blue();
  AddShape(Meshes::Box({0.6f, 0.6f, 0.6f}), Material::Unlit(Color::Yellow()), {0, 1.2f, 5});
  // The screen camera looks away from the yellow box. Whatever yellow appears on the screen must
  // therefore have come through the image of the target.
  auto& screen = AddCamera({0, 0, -100}, {0, 0, -200});
  screen.clearFlags = ClearFlags::SolidColor;
  screen.backgroundColor = Color::Black();
  auto& img = e().CreateObject("ui").AddComponent<RenderTargetImage>();
  img.target = target;
  // The rectangle is in fractions of the screen: here 90 x 160 pixels from the top left, with its
  // centre at column 45 and row 80. The square target is stretched to fill it.
  img.rect = {0, 0, 0.5f, 0.5f};  // the top left quarter
  int overlays = 0;
  renderer_->overlays.Subscribe([&](const Viewport& v) {
    ++overlays;
    EXPECT_EQ(v.width, 180);
    EXPECT_EQ(v.height, 320);
  });
  e().Frame(1.0 / 60);
  // Overlays are called once for the frame, not once for each of the two cameras.
  EXPECT_EQ(overlays, 1);
  // GL never gives out 0 as the name of a texture, so this says that the target has one by now.
  EXPECT_NE(renderer_->TextureOf(*target), 0u);
  const Image shot = renderer_->ReadScreen();
  ASSERT_EQ(shot.width(), 180);
  ASSERT_EQ(shot.height(), 320);
  // The preview's top part (where the yellow box is) lands in the top part of the quarter.
  EXPECT_TRUE(Near(shot.At(45, 10), Color::Blue()));
  EXPECT_TRUE(Near(shot.At(45, 36), Color::Yellow(), 0.05f));
  // Row 120 is row 40 reflected about the quarter's middle row 80. An image shown upside down
  // would have the yellow box here.
  EXPECT_TRUE(Near(shot.At(45, 120), Color::Blue()));
  EXPECT_TRUE(Near(shot.At(135, 240), Color::Black()));
}

TEST_F(GlTest, SunCastsShadowsOnTheGround) {
  auto target = std::make_shared<RenderTarget>(64, 64);
  // The eye is a hair off the vertical. Looking exactly along the up axis would leave the
  // picture's turn about that axis undefined; the sun's direction below has a small z for the same
  // reason.
  AddCamera({0, 10, -0.01f}, {0, 0, 0}, target);
  auto& sunObj = e().CreateObject("sun");
  sunObj.transform().SetRotation(LookRotation({0, -1, 0.001f}));
  auto& sun = sunObj.AddComponent<DirectionalLight>();
  RenderWorld::Of(e()).settings.fog = false;
  // Grey, so that full sunlight does not saturate and hide the difference.
  const Color grey{0.4f, 0.4f, 0.4f, 1};
  auto& ground = AddShape(Meshes::Plane(40, 40), Material::Lit(grey), {0, 0, 0});
  // Leaves the box as the only thing that can cast a shadow.
  ground.castShadows = false;
  // The box is nearer to the eye than the ground, so its inner edge shows further from the centre
  // than the edge of its shadow. That leaves a strip of shadowed ground in sight, where the test
  // samples.
  AddShape(Meshes::Box({2, 0.2f, 2}), Material::Lit(grey), {3, 3, 0});
  e().Frame(1.0 / 60);
  Image lit = target->ReadPixels();
  // The box hangs over +X (the right of the picture); its shadow falls straight below it.
  const Color shadowed = lit.At(32 + 12, 32), open = lit.At(32 - 12, 32);
  EXPECT_LT(shadowed.r, open.r - 0.1f) << shadowed.r << " vs " << open.r;
  // The same two points must match once shadows are off. This shows that the difference came from
  // the shadow and not from where the points lie in the picture.
  sun.shadows = false;
  e().Frame(1.0 / 60);
  Image flat = target->ReadPixels();
  EXPECT_NEAR(flat.At(32 + 12, 32).r, flat.At(32 - 12, 32).r, 0.01f);
}

TEST_F(GlTest, DrawCallsStayNearTheNumberOfMeshMaterialPairs) {
  std::vector<MeshPtr> meshes = {Meshes::Box(),     Meshes::Sphere(),   Meshes::Cone(),
                                 Meshes::Capsule(), Meshes::Cylinder(), Meshes::RoundedBox()};
  std::vector<MaterialPtr> mats;
  // Five colours by six meshes are 30 pairs, and the way they are dealt out meets each of them
  // within the first 30 shapes.
  for (int i = 0; i < 5; ++i) mats.push_back(Material::Lit({0.2f * i, 0.6f, 0.4f, 1}));
  for (int i = 0; i < 300; ++i)
    AddShape(meshes[i % 6], mats[(i / 6) % 5],
             {static_cast<float>(i % 15) - 7, 0.5f, static_cast<float>(i / 15) * 1.5f});
  AddCamera({0, 12, -12}, {0, 0, 10});
  e().CreateObject("sun").AddComponent<DirectionalLight>().transform().SetRotation(
      LookRotation({-0.3f, -1, 0.4f}));
  for (int i = 0; i < 5; ++i) {
    ParticleSettings s;
    // Systems 0, 2 and 4 blend by alpha, 1 and 3 additively. Five systems with only two blend
    // modes are expected to cost two draw calls.
    s.blend = i % 2 ? BlendMode::Additive : BlendMode::Alpha;
    e().CreateObject("fx").AddComponent<ParticleSystem>(s);
  }
  // A long step, so that the particle systems have something to draw within this single frame.
  e().Frame(0.2);
  const RenderStats& st = renderer_->stats();
  EXPECT_EQ(st.distinctPairs, 30);
  EXPECT_GT(st.particles, 0);
  // Colour batches + one shadow batch per mesh + the sky + two particle batches.
  EXPECT_LE(st.drawCalls, st.distinctPairs + 6 + 1 + 2);
  EXPECT_GE(st.drawCalls, st.distinctPairs);
}

// The whole program's --screenshot path on the demo scene, against the checked-in picture.
class DemoPictureTest : public ::testing::TestWithParam<bool> {};

// Runs once for each kind of context. There is no fixture here: RunApp makes its own window and
// engine, so the driver has to be chosen before it is called.
TEST_P(DemoPictureTest, MatchesTheReferencePicture) {
  UseOffscreenDriver();
  const bool gles = GetParam();
  // Each kind of context writes to its own folder, so neither run can read the other's picture.
  const std::string dir = FreshDir(gles ? "demo-gles" : "demo-gl");
  engine::AppOptions o;
  o.scene = "render-demo";
  o.dataDir = dir;
  // A fixed seed and a fixed time for the picture make the run repeatable. Changing either one
  // calls for a new reference picture.
  o.seed = 7;
  o.screenshotPath = dir + "/demo.png";
  o.screenshotAt = 2.3;
  o.gles = gles;
  engine::AppConfig app;
  // The reference picture's bodies fell and tumbled with these.
  app.physics.solverIterations = 8;
  app.physics.defaultMaxAngularVelocity = 7;
  // The scene is registered under the same name that o.scene asks for, and the two must stay
  // equal.
  app.setup = [](engine::Engine& e) { e.scenes().Register("render-demo", BuildRenderDemo); };
  ASSERT_EQ(engine::RunApp(o, app), 0);
  std::string error;
  const Image shot = Image::ReadPng(o.screenshotPath, &error);
  ASSERT_FALSE(shot.empty()) << error;
  EXPECT_EQ(shot.width(), 720);
  EXPECT_EQ(shot.height(), 1280);
  const std::string reference =
      (std::filesystem::path(__FILE__).parent_path() / "data" / "render-demo.png").string();
  // With this variable set the desktop GL run writes the reference and skips the comparison. The
  // GLES run never writes; it is compared with whatever picture is on disk.
  if (std::getenv("HORSEGAME_UPDATE_REFERENCE") && !gles) {
    ASSERT_EQ(shot.WritePng(reference), "");
    GTEST_SKIP() << "wrote " << reference;
  }
  const Image ref = Image::ReadPng(reference, &error);
  ASSERT_FALSE(ref.empty()) << error;
  const ImageDifference d = Compare(shot, ref, 8);
  EXPECT_TRUE(d.sameSize);
  // Of the 921,600 pixels in a 720 x 1280 picture, fewer than about 1,843 may count as different.
  EXPECT_LT(d.differingFraction, 0.002) << "see " << o.screenshotPath;
  EXPECT_LT(d.meanAbsoluteDelta, 0.5) << "see " << o.screenshotPath;
}

// The values run in this order, desktop GL first. The generated names may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Contexts, DemoPictureTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "GLES3" : "GL33"; });

}  // namespace

namespace {

TEST(RenderTargetTest, NothingToReadWithoutARenderer) {
  TestEngine e("no-renderer");
  auto target = std::make_shared<RenderTarget>(40, 30);
  // The empty optional tells a caller that nothing could be read. ReadPixels hides that case
  // behind a transparent picture of the target's size.
  EXPECT_FALSE(target->TryReadPixels().has_value());
  const Image blank = target->ReadPixels();
  EXPECT_EQ(blank.width(), 40);
  EXPECT_EQ(blank.height(), 30);
  EXPECT_EQ(blank.At(20, 15).a, 0);
}

TEST(FitAspectTest, KeepsNineBySixteenWithBars) {
  struct Case {
    int w, h;
    Viewport want;
  };
  const Case cases[] = {
      {720, 1280, {0, 0, 720, 1280}},     // exact
      {1920, 1080, {656, 0, 608, 1080}},  // wide screen: bars left and right
      {720, 2000, {0, 360, 720, 1280}},   // tall: bars above and below
      {1440, 2560, {0, 0, 1440, 2560}},   // high DPI, same shape
  };
  for (const Case& c : cases) {
    // For 1920 x 1080 the height decides: 1080 * 9/16 = 607.5, rounded to 608, and the rest is
    // split as (1920 - 608) / 2 = 656 on each side. For 720 x 2000 the width decides, which gives
    // 1280 rows and bars of 360.
    const Viewport v = FitAspect(c.w, c.h, 9.0f / 16.0f);
    EXPECT_EQ(v.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_EQ(v.y, c.want.y) << c.w << "x" << c.h;
    EXPECT_EQ(v.width, c.want.width) << c.w << "x" << c.h;
    EXPECT_EQ(v.height, c.want.height) << c.w << "x" << c.h;
  }
}

}  // namespace

namespace {

TEST(ScreenshotFolderTest, PicturesFolderWhenThereIsOneElseTheDataFolder) {
  const std::string home = FreshDir("shots-home");
  const std::string data = FreshDir("shots-data");
  const char* oldHome = std::getenv("HOME");
  // Copied at once, because the text getenv points to may change or go away when setenv is called.
  const std::string savedHome = oldHome ? oldHome : "";
  const char* oldXdg = std::getenv("XDG_PICTURES_DIR");
  const std::string savedXdg = oldXdg ? oldXdg : "";
  ::setenv("HOME", home.c_str(), 1);
  ::unsetenv("XDG_PICTURES_DIR");
  // The home folder has no Pictures folder yet, so the data folder is the answer. The checks are
  // EXPECT and not ASSERT, so a failure still reaches the lines that put the environment back.
  EXPECT_EQ(ScreenshotFolder(data), data);
  std::filesystem::create_directories(home + "/Pictures");
  EXPECT_EQ(ScreenshotFolder(data), home + "/Pictures");
  ::setenv("XDG_PICTURES_DIR", data.c_str(), 1);
  // An existing folder in XDG_PICTURES_DIR comes before the Pictures folder at home. When it names
  // a folder that does not exist, it is passed over, as the next check shows.
  EXPECT_EQ(ScreenshotFolder("/elsewhere"), data);
  ::setenv("XDG_PICTURES_DIR", "/no/such/folder", 1);
  EXPECT_EQ(ScreenshotFolder(data), home + "/Pictures");
  if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
  // The environment is shared by the whole test process. A variable that was not set before is
  // removed again and not left empty.
  if (oldXdg)
    ::setenv("XDG_PICTURES_DIR", savedXdg.c_str(), 1);
  else
    ::unsetenv("XDG_PICTURES_DIR");
}

}  // namespace
