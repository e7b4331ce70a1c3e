// Photos: a camera's off-screen image read back through the real renderer into a picture, kept by
// the screenshot manager for the level it was taken in, shown as a sprite and saved as a PNG.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/economy/ScreenshotManager.h"
#include "game/economy/TextureCapture.h"
#include "game/maingame/MainGameController.h"
#include "game/startup/Constants.h"
#include "support/GlContext.h"
#include "tests/game/core/GameStart.h"
#include "tests/game/maingame/LevelFixture.h"

namespace {

using engine::Color;
using engine::LogCapture;
using engine::render::Camera;
using engine::render::Image;
using engine::render::Texture2D;
using Managers::ScreenshotsSystem::ScreenshotManager;
using TextureCapture::CameraCapture;
using TextureCapture::TextureSaver;

bool Same(const Color& a, const Color& b) {
  return std::abs(a.r - b.r) <= 0.01f && std::abs(a.g - b.g) <= 0.01f &&
         std::abs(a.b - b.b) <= 0.01f;
}

// The game's services with a renderer drawing into a hidden window, and a photo camera.
class PhotoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl.ok()) << gl.error();
    game.Start();
    ASSERT_TRUE(gl.AddRenderer(game.engine()).ok());
    manager = game.managers().GetScreenshotManager();
    ASSERT_NE(manager, nullptr);
  }
  // An orthographic camera looking along +Z that shows 2 m of height, drawing into a target of
  // its own; the capture sits on the camera's object.
  CameraCapture& PhotoCamera(int width, int height, Color background = Color::Black()) {
    auto& o = game.engine().CreateObject("PhotoCamera");
    auto& cam = o.AddComponent<Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 1;
    cam.clearFlags = engine::render::ClearFlags::SolidColor;
    cam.backgroundColor = background;
    cam.targetTexture = std::make_shared<engine::render::RenderTarget>(width, height);
    camera = &cam;
    return o.AddComponent<CameraCapture>();
  }
  void Panel(Color color, glm::vec3 at, glm::vec3 size) {
    auto& o = game.engine().CreateObject("Panel");
    o.transform().SetPosition(at);
    o.AddComponent<engine::render::MeshRenderer>(engine::render::Meshes::Box(size),
                                                 engine::render::Material::Unlit(color));
  }
  std::string PhotoPath() const { return game.dir() + "/cache/Photo/photo.png"; }

  testing_support::GlContext gl{180, 320};
  game_test::GameStart game{::testing::UnitTest::GetInstance()->current_test_info()->name()};
  ScreenshotManager* manager = nullptr;
  Camera* camera = nullptr;
};

TEST_F(PhotoTest, TheCaptureReadsTheCamerasPictureTheRightWayUpAndSavesItAsAPng) {
  // 64 x 32 pixels over 4 x 2 m: red on the left, blue on the right, a yellow band over the top
  // quarter (in front of both).
  auto& capture = PhotoCamera(64, 32);
  Panel(Color::Red(), {-1, 0, 5}, {2, 2, 0.1f});
  Panel(Color::Blue(), {1, 0, 5}, {2, 2, 0.1f});
  Panel(Color::Yellow(), {0, 0.75f, 4}, {4, 0.5f, 0.1f});
  EXPECT_EQ(manager->GetCachedTexture(), nullptr) << "no photo before the first";
  game.Frames(1);
  const auto photo = capture.CameraCaptureTexture();
  ASSERT_NE(photo, nullptr);
  ASSERT_EQ(photo->width(), 64);
  ASSERT_EQ(photo->height(), 32);
  const Image& img = photo->image();
  struct Spot {
    int x, y;
    Color color;
  };
  const Spot spots[] = {
      {1, 1, Color::Yellow()}, {62, 6, Color::Yellow()}, {1, 12, Color::Red()},
      {30, 30, Color::Red()},  {33, 12, Color::Blue()},  {62, 30, Color::Blue()},
      {31, 20, Color::Red()},  {32, 20, Color::Blue()},
  };
  for (const Spot& s : spots)
    EXPECT_TRUE(Same(img.At(s.x, s.y), s.color)) << "at " << s.x << "," << s.y;

  manager->CacheTexture(photo);
  EXPECT_EQ(manager->GetCachedTexture(), photo);
  engine::Log::SetInfoEnabled(true);  // the running game mutes information lines
  LogCapture log;
  manager->SaveCachedTexture();
  const std::string folder = game.dir() + "/cache/Photo";
  ASSERT_TRUE(std::filesystem::is_regular_file(PhotoPath()));
  const auto kb = std::filesystem::file_size(PhotoPath()) / 1024;
  EXPECT_TRUE(log.Contains(std::to_string(kb) + "Kb was saved as: " + folder));
  EXPECT_TRUE(log.Contains("Saved to: " + folder));
  std::string error;
  const Image back = Image::ReadPng(PhotoPath(), &error);
  ASSERT_FALSE(back.empty()) << error;
  EXPECT_EQ(back.width(), 64);
  EXPECT_EQ(back.height(), 32);
  EXPECT_EQ(back.pixels(), img.pixels());
  EXPECT_EQ(back.At(1, 1).a, 1.0f);
}

TEST_F(PhotoTest, AWideCaptureKeepsItsSizeAndItsSpriteMeasuresOneUnitPerHundredPixels) {
  auto& capture = PhotoCamera(1280, 720, Color::Green());
  game.Frames(1);
  const auto photo = capture.CameraCaptureTexture();
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->width(), 1280);
  EXPECT_EQ(photo->height(), 720);
  EXPECT_TRUE(Same(photo->image().At(1279, 719), Color::Green()));
  const auto sprite = TextureSaver::TextureConvertToSprite(photo);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->texture(), photo) << "the sprite shows the picture, not a copy";
  EXPECT_FLOAT_EQ(sprite->size().x, 12.8f);
  EXPECT_FLOAT_EQ(sprite->size().y, 7.2f);
  EXPECT_EQ(sprite->pivot(), glm::vec2(0.5f, 0.5f));
  EXPECT_EQ(TextureSaver::TextureConvertToSprite(nullptr), nullptr);
}

TEST_F(PhotoTest, TheSecondPhotoOfALevelReplacesTheFirstInMemoryAndOnDisk) {
  auto& capture = PhotoCamera(16, 16, Color::Red());
  game.Frames(1);
  std::weak_ptr<Texture2D> first = capture.CameraCaptureTexture();
  manager->CacheTexture(first.lock());
  manager->SaveCachedTexture();
  camera->backgroundColor = Color::Blue();
  game.Frames(1);
  manager->CacheTexture(capture.CameraCaptureTexture());
  EXPECT_TRUE(first.expired()) << "the first photo is let go";
  ASSERT_NE(manager->GetCachedTexture(), nullptr);
  EXPECT_TRUE(Same(manager->GetCachedTexture()->image().At(8, 8), Color::Blue()));
  manager->SaveCachedTexture();
  const Image back = Image::ReadPng(PhotoPath());
  ASSERT_FALSE(back.empty());
  EXPECT_TRUE(Same(back.At(8, 8), Color::Blue()));
}

// A photo belongs to the level it was taken in: loading the level scene lets it go, other scenes
// keep it.
TEST(PhotoCacheTest, OnlyTheLevelSceneClearsThePhoto) {
  game_test::GameStart game("photo-scenes");
  game.Start();
  auto* manager = game.managers().GetScreenshotManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetCachedTexture(), nullptr);
  // Only the manager holds the photo; `taken` names it, `photo` sees it go.
  std::weak_ptr<Texture2D> photo;
  const Texture2D* taken = nullptr;
  {
    auto t = std::make_shared<Texture2D>(4, 4);
    photo = t;
    taken = t.get();
    manager->CacheTexture(t);
  }
  game.engine().scenes().LoadScene("ui-demo");
  game.Frames(2);
  EXPECT_EQ(manager->GetCachedTexture().get(), taken);
  game.engine().scenes().LoadScene(Constants::SceneKeys::MainSceneName);
  game.Frames(1);
  EXPECT_EQ(manager->GetCachedTexture(), nullptr);
  EXPECT_TRUE(photo.expired());
}

// The real flow: a photo taken during a level is there when the level is won (for its victory
// window) and gone when the next level starts.
TEST(PhotoCacheTest, APhotoLastsUntilTheNextLevelStarts) {
  game_test::LevelRun run("photo-levels");
  auto& bot = run.Start(2);
  ASSERT_NE(run.RunUntilLevel(), nullptr);
  auto* manager = Managers::ManagersContainer::Instance().GetScreenshotManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetCachedTexture(), nullptr);
  // Only the manager holds the photo; `taken` names it, `photo` sees it go.
  std::weak_ptr<Texture2D> photo;
  const Texture2D* taken = nullptr;
  {
    auto t = std::make_shared<Texture2D>(4, 4);
    photo = t;
    taken = t.get();
    manager->CacheTexture(t);
  }
  engine::Engine& e = run.engine();
  const engine::Scene level = e.scenes().activeScene();
  for (int i = 0; i < 60 * 120 && bot.levelsPlayed() < 1; ++i) run.Frames(1);
  ASSERT_EQ(bot.levelsPlayed(), 1);
  EXPECT_EQ(e.scenes().activeScene().handle, level.handle) << "still the level just won";
  EXPECT_EQ(manager->GetCachedTexture().get(), taken);
  // The loading scene comes between the levels; it leaves the photo alone.
  auto nextLevel = [&] {
    const engine::Scene& now = e.scenes().activeScene();
    return now.handle != level.handle && now.name == Constants::SceneKeys::MainSceneName;
  };
  bool keptBetweenLevels = true;
  for (int i = 0; i < 60 * 20 && !nextLevel(); ++i) {
    if (e.scenes().activeScene().name != Constants::SceneKeys::MainSceneName)
      keptBetweenLevels = keptBetweenLevels && manager->GetCachedTexture().get() == taken;
    run.Frames(1);
  }
  EXPECT_TRUE(keptBetweenLevels);
  ASSERT_TRUE(nextLevel());
  EXPECT_EQ(manager->GetCachedTexture(), nullptr);
  EXPECT_TRUE(photo.expired());
}

// Without a renderer (headless) there is nothing to read: no photo, a warning, nothing saved.
TEST(PhotoCacheTest, HeadlessCapturesGiveNoPhotoAndSaveNothing) {
  game_test::GameStart game("photo-headless");
  game.Start();
  auto* manager = game.managers().GetScreenshotManager();
  ASSERT_NE(manager, nullptr);
  auto& o = game.engine().CreateObject("PhotoCamera");
  o.AddComponent<Camera>().targetTexture = std::make_shared<engine::render::RenderTarget>(8, 8);
  auto& capture = o.AddComponent<CameraCapture>();
  auto& screenOnly = game.engine().CreateObject("ScreenCamera");
  auto& screenCapture = screenOnly.AddComponent<CameraCapture>();
  screenCapture.captureCamera = &screenOnly.AddComponent<Camera>();
  game.Frames(1);
  LogCapture log;
  EXPECT_EQ(capture.CameraCaptureTexture(), nullptr);
  EXPECT_TRUE(log.Contains("Nothing is drawn in this run", engine::LogLevel::Warning));
  EXPECT_EQ(screenCapture.CameraCaptureTexture(), nullptr);
  EXPECT_TRUE(log.Contains("No off-screen camera", engine::LogLevel::Warning));
  manager->CacheTexture(capture.CameraCaptureTexture());
  manager->SaveCachedTexture();
  EXPECT_FALSE(std::filesystem::exists(game.dir() + "/cache/Photo"));
}

}  // namespace
