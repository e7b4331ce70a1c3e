// The shop drawn in English and Russian: every text fits its box, the top bar's pieces keep
// clear of each other, the slots show their skins' icons, and the preview shows a horse that
// moves. With HORSEGAME_SHOTS_DIR set, the frames are written there as PNG files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/core/CustomToast.h"
#include "support/GlContext.h"
#include "support/TextFit.h"
#include "tests/game/menus/shop/ShopFixture.h"

using namespace shop_test;

namespace {

// Shown texts under `root` whose laid-out glyphs leave their rectangle.
using testing_support::Overflowing;

// Where the glyphs of a text lie, in canvas units.
std::pair<glm::vec2, glm::vec2> InkOf(engine::Engine& e, engine::ui::Text& text) {
  auto& rect = *text.GetComponent<engine::ui::Rect>();
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const auto& g : text.Arrange(engine::ui::UiSystem::Of(e).fonts(), rect.localSize)) {
    lo = glm::min(lo, g.min);
    hi = glm::max(hi, g.max);
  }
  const glm::vec2 scale = (rect.canvasMax - rect.canvasMin) / rect.localSize;
  return {rect.canvasMin + lo * scale, rect.canvasMin + hi * scale};
}

bool Overlap(std::pair<glm::vec2, glm::vec2> a, glm::vec2 bMin, glm::vec2 bMax) {
  return a.first.x < bMax.x && bMin.x < a.second.x && a.first.y < bMax.y && bMin.y < a.second.y;
}

// The share of pixels not of the picture's corner colour (the camera's background).
double Drawn(const engine::render::Image& picture) {
  const engine::Color bg = picture.At(0, 0);
  int n = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const engine::Color c = picture.At(x, y);
      if (std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) > 0.06f) ++n;
    }
  return static_cast<double>(n) / (picture.width() * picture.height());
}

class ShopLook : public ::testing::TestWithParam<const char*> {};

TEST_P(ShopLook, TextsFitTheTopBarKeepsClearAndThePreviewShowsAMovingHorse) {
  const std::string language = GetParam();
  testing_support::GlContext gl(540, 960);
  ASSERT_TRUE(gl.ok()) << gl.error();
  ShopRun run("shop-look-" + language, {1000, {Skin::Default}, Skin::Default}, "", language);
  auto& renderer = gl.AddRenderer(run.engine());
  // The shop is drawn when it is looked at, not every frame of the run: software GL made the
  // frames most of the test's time.
  renderer.SetEnabled(false);
  ASSERT_TRUE(run.Open());
  run.Seconds(1);  // past the fade; every slot's icon asked for
  auto& window = run.window();
  const char* dir = std::getenv("HORSEGAME_SHOTS_DIR");
  auto shot = [&](const std::string& name) {
    for (const std::string& bad : Overflowing(run.engine(), window.gameObject()))
      ADD_FAILURE() << name << " (" << language << "): " << bad << " leaves its box";
    renderer.DrawFrame();
    if (dir)
      renderer.ReadScreen().WritePng(std::string(dir) + "/shop-" + name + "-" + language + ".png");
  };
  shot("idle");

  // The title's letters touch neither the exit button nor the balance.
  auto* title = window.transform().Find("Title")->gameObject().GetComponent<engine::ui::Text>();
  ASSERT_NE(title, nullptr);
  const auto ink = InkOf(run.engine(), *title);
  auto& exit = *window.exitButton->GetComponent<engine::ui::Rect>();
  auto& pill = *window.currencyText->GetComponent<engine::ui::Rect>();
  EXPECT_FALSE(Overlap(ink, exit.canvasMin, exit.canvasMax)) << language;
  EXPECT_FALSE(Overlap(ink, pill.canvasMin, pill.canvasMax)) << language;

  for (auto& slot : run.red().slots) EXPECT_TRUE(slot->hasIcon()) << slot->gameObject().name();

  auto* preview = run.engine().FindObjectOfType<UI::SkinShopWindow::ShopSkinController>();
  ASSERT_NE(preview, nullptr);
  auto target = preview->previewCamera->targetTexture;
  ASSERT_TRUE(target);
  const auto first = target->TryReadPixels();
  ASSERT_TRUE(first);
  const double drawn = Drawn(*first);
  EXPECT_GT(drawn, 0.05) << "the horse fills a good part of the picture";
  EXPECT_LT(drawn, 0.8) << "and is framed, not cut";
  run.Seconds(0.5);
  const auto later = target->TryReadPixels();
  ASSERT_TRUE(later);
  EXPECT_GT(engine::render::Compare(*first, *later, 8).differingFraction, 0.002)
      << "the preview is live";

  ASSERT_TRUE(Press(run, run.panel().purchaseButton.Get()));
  run.Seconds(1.5);
  ASSERT_TRUE(run.roulette().rolling());
  shot("roulette");
  ASSERT_TRUE(run.RunUntil([&] { return !run.roulette().rolling(); }));
  run.Seconds(1.5);
  shot("won");
  // The preview follows the winner.
  EXPECT_EQ(preview->shownSkin(), run.skins().GetEquippedSkin());

  ASSERT_TRUE(Press(run, run.panel().purchaseButton.Get()));  // no coins left
  auto* toast = run.engine().FindObjectOfType<CustomToast>();
  ASSERT_TRUE(toast && toast->showing());
  run.Seconds(0.4);
  shot("toast");
}

INSTANTIATE_TEST_SUITE_P(Languages, ShopLook, ::testing::Values("en", "ru"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
