// Windows over a running level: the top one takes the press, nothing beneath it hears it, the
// horse's jump included; a press on no window is the jump.
#include <gtest/gtest.h>

#include "engine/ui/Factory.h"
#include "game/core/EventsContainer.h"
#include "game/core/WindowController.h"
#include "game/maingame/MainGameInputController.h"
#include "game/maingame/MainGamePlayerControl.h"
#include "tests/game/maingame/LevelFixture.h"

using namespace engine::ui;
using game_test::LevelRun;
using UI::Common::WindowController;

namespace {

struct TestWindow {
  WindowController* window = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

// A window: a panel with a button at the bottom, fading in and out.
void MakeWindow(Canvas& canvas, const char* name, glm::vec2 offset, TestWindow& out) {
  Image& panel = CreatePanel(canvas.transform(), name, {0.5f, 0.5f}, offset, {700, 700});
  auto& w = panel.gameObject().AddComponent<WindowController>();
  w.isAlphaFade = true;
  w.showFadeDuration = 0.2f;
  w.hideFadeDuration = 0.2f;
  out.button = &CreateButton(panel.transform(), "Button", name, {0.5f, 1}, {0, -120}, {400, 160});
  out.button->OnClick.Subscribe([&out] { ++out.clicks; });
  panel.gameObject().SetActive(false);
  out.window = &w;
}

glm::vec2 Centre(const engine::Component& c) {
  const Rect* r = c.GetComponent<Rect>();
  return (r->canvasMin + r->canvasMax) * 0.5f;
}

TEST(WindowInputTest, TheTopWindowTakesThePressAndTheHorseJumpsOnlyOnAPressOnNoWindow) {
  LevelRun run("window-input");
  run.Start(1, false);
  Game::MainGame::MainGameController* c = run.RunUntilLevel();
  ASSERT_NE(c, nullptr);
  auto* input = c->playerControl->mainGameInputController.Get();
  ASSERT_NE(input, nullptr);
  int requests = 0, starts = 0;
  input->JumpEvent.Subscribe([&] { ++requests; });
  Managers::EventsContainer::Instance().StartGameEvent.Subscribe([&] { ++starts; });

  Canvas& canvas = CreateCanvas(run.engine(), "Windows", 10);
  TestWindow lower, upper;
  MakeWindow(canvas, "Lower", {0, 0}, lower);
  MakeWindow(canvas, "Upper", {0, 200}, upper);  // over the lower one's button
  lower.window->ShowWindow();
  upper.window->ShowWindow();
  run.Frames(20);
  ASSERT_FLOAT_EQ(upper.window->alpha(), 1);
  const glm::vec2 lowerButton = Centre(*lower.button);
  ASSERT_TRUE(upper.window->GetComponent<Rect>()->Contains(lowerButton));
  const float k = canvas.scaleFactor();
  auto tap = [&](glm::vec2 at) {
    run.engine().input().PointerPress(at * k);
    run.Frames(1);
    run.engine().input().PointerRelease(at * k);
    run.Frames(1);
  };
  auto key = [&](engine::Key which) {
    run.engine().input().PressKey(which);
    run.Frames(1);
    run.engine().input().ReleaseKey(which);
    run.Frames(1);
  };

  tap(Centre(*upper.button));
  EXPECT_EQ(upper.clicks, 1);
  EXPECT_EQ(lower.clicks, 0);
  tap(lowerButton);  // covered by the upper window's panel
  EXPECT_EQ(lower.clicks, 0);
  tap(Centre(*lower.window) - glm::vec2(0, 300));  // the lower window's own panel
  EXPECT_EQ(requests, 0);
  EXPECT_FALSE(c->isGameStart());

  upper.window->HideWindow();
  run.Frames(20);
  ASSERT_FALSE(upper.window->gameObject().activeSelf());
  tap(lowerButton);
  EXPECT_EQ(lower.clicks, 1);
  key(engine::Key::GamepadSouth);  // confirms the focused button instead of jumping
  EXPECT_EQ(lower.clicks, 2);
  EXPECT_EQ(requests, 0);
  EXPECT_FALSE(c->isGameStart());

  key(engine::Key::Space);  // never a confirm key: the jump
  EXPECT_EQ(lower.clicks, 2);
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(starts, 1);
  lower.window->HideWindow();
  run.Frames(60);
  tap({540, 1700});  // below where the windows were: nothing there but the level
  EXPECT_EQ(requests, 2);
}

}  // namespace
