// The interface drawn through a real GL context: a sprite over a picture made elsewhere (a photo
// read back from a render target) shows that picture, follows a new one, and its GPU copy goes
// with the picture.
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRenderer.h"
#include "support/GlContext.h"
#include "support/TestEngine.h"

namespace {
using engine::Color;
using engine::render::Texture2D;

// Red on the left, blue on the right, a yellow band over the top quarter; rows top first.
std::shared_ptr<Texture2D> Layout(int w, int h) {
  auto t = std::make_shared<Texture2D>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t->image().Set(x, y, y < h / 4 ? Color::Yellow() : x < w / 2 ? Color::Red() : Color::Blue());
  t->Apply();
  return t;
}

bool Near(const Color& a, const Color& b) {
  return std::abs(a.r - b.r) <= 0.02f && std::abs(a.g - b.g) <= 0.02f &&
         std::abs(a.b - b.b) <= 0.02f;
}

TEST(UiGlTest, ASpriteOverAPictureShowsItFollowsANewOneAndFreesTheOld) {
  testing_support::GlContext gl(180, 320);
  ASSERT_TRUE(gl.ok()) << gl.error();
  auto engine = std::make_unique<testing_support::TestEngine>("ui-gl");
  engine::Engine& e = engine->get();
  auto& renderer = gl.AddRenderer(e);
  ASSERT_TRUE(renderer.ok());
  auto& ui = engine::ui::UiSystem::Of(e);  // before any canvas, as the program makes it
  auto& canvas = engine::ui::CreateCanvas(e, "Canvas");
  auto& photo =
      engine::ui::CreateStretched(canvas.transform(), "Photo").AddComponent<engine::ui::Image>();
  std::weak_ptr<Texture2D> first = [&] {
    auto t = Layout(36, 64);
    photo.sprite = std::make_shared<engine::ui::Sprite>("photo", t);
    return t;
  }();
  engine->Frames(2);
  const auto* drawn = ui.uiRenderer();
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->spriteTextureCount(), 1u);
  auto shot = renderer.ReadScreen();
  EXPECT_TRUE(Near(shot.At(90, 20), Color::Yellow()));
  EXPECT_TRUE(Near(shot.At(40, 200), Color::Red()));
  EXPECT_TRUE(Near(shot.At(140, 200), Color::Blue()));
  EXPECT_TRUE(Near(shot.At(140, 300), Color::Blue()));

  // A new photo in the same widget: shown at once; the old picture and its GPU copy are gone.
  auto green = std::make_shared<Texture2D>(engine::render::Image(8, 8, Color::Green()));
  photo.sprite = std::make_shared<engine::ui::Sprite>("photo", green);
  engine->Frames(1);
  EXPECT_TRUE(first.expired());
  EXPECT_EQ(drawn->spriteTextureCount(), 1u);
  shot = renderer.ReadScreen();
  EXPECT_TRUE(Near(shot.At(40, 200), Color::Green()));
  EXPECT_TRUE(Near(shot.At(90, 20), Color::Green()));

  // Pixels changed in place reach the screen after Apply.
  green->image() = engine::render::Image(8, 8, Color::Blue());
  green->Apply();
  engine->Frames(1);
  EXPECT_TRUE(Near(renderer.ReadScreen().At(40, 200), Color::Blue()));

  photo.sprite.reset();
  green.reset();
  engine->Frames(1);
  EXPECT_EQ(drawn->spriteTextureCount(), 0u);
  engine.reset();  // GPU objects go while the context lives
}

}  // namespace
