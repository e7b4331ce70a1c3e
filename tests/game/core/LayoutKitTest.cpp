// The layout kit's windows: where the dimmed backdrop sits decides whether a press on the panel
// reaches a handler on the backdrop (the prize skin's full-window close area hears it; the
// menu's windows close only on a press beside the panel).
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Factory.h"
#include "game/core/LayoutKit.h"
#include "game/core/WindowController.h"
#include "support/TestEngine.h"

// Named, not anonymous: the test program compiles its files in batches.
namespace layout_kit_test {

using Game::LayoutKit::Backdrop;
using testing_support::TestEngine;

struct BackdropCase {
  const char* name;
  Backdrop where;
  bool panelPressHeard;
};

class LayoutKitWindow : public ::testing::TestWithParam<BackdropCase> {};

TEST_P(LayoutKitWindow, APressOnThePanelReachesTheBackdropOnlyWhenThePanelIsItsChild) {
  const BackdropCase& c = GetParam();
  TestEngine e(std::string("layout-kit-") + c.name);
  engine::ui::UiSystem::Of(*e);
  engine::ui::Canvas& canvas = engine::ui::CreateCanvas(*e, "Canvas", 0, Game::Theme::Style());
  canvas.SetScreenSize({540, 960});
  engine::ui::Image* panel = nullptr;
  engine::ui::Image* backdrop = nullptr;
  Game::LayoutKit::MakeWindow<UI::Common::WindowController>(
      canvas.transform(), "Window", {600, 400}, {c.where, 0.3f, 0.2f}, panel, &backdrop);
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->color, Game::Theme::kBackdrop);
  int heard = 0;
  backdrop->gameObject().AddComponent<engine::ui::Button>().OnClick.Subscribe([&] { ++heard; });
  e.Frames(1);

  auto tap = [&](glm::vec2 at) {
    const glm::vec2 screen = at * canvas.scaleFactor();
    e->input().PointerPress(screen);
    e.Frames(1);
    e->input().PointerRelease(screen);
    e.Frames(1);
  };
  const auto* rect = panel->GetComponent<engine::ui::Rect>();
  tap((rect->canvasMin + rect->canvasMax) * 0.5f);
  EXPECT_EQ(heard, c.panelPressHeard ? 1 : 0) << "a press on the panel's middle";
  tap({60, 60});
  EXPECT_EQ(heard, c.panelPressHeard ? 2 : 1) << "a press on the backdrop beside the panel";
}

INSTANTIATE_TEST_SUITE_P(Places, LayoutKitWindow,
                         ::testing::Values(BackdropCase{"on_root", Backdrop::OnRoot, true},
                                           BackdropCase{"beside_panel", Backdrop::BesidePanel,
                                                        false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace layout_kit_test
