/*
 * Drives the window, toast, bar, button and pulse widgets through a test engine frame by frame, at
 * 60 frames to the second, and reads their state back between frames. The fixture makes the tween
 * runner, the UI system and a canvas; the tests put the widgets they need on that canvas. Clicks
 * go in as pointer input at a widget's place on the screen, so they pass through the UI system and
 * not straight to a handler. The time scale test builds its own engine for every scale it tries.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Factory.h"
#include "game/core/ButtonClickSound.h"
#include "game/core/CustomToast.h"
#include "game/core/ProgressBar.h"
#include "game/core/TweenWidgets.h"
#include "game/core/WindowController.h"
#include "game/sound/SoundManager.h"
#include "support/TestEngine.h"

using namespace engine::ui;
using testing_support::TestEngine;
using UI::Common::WindowController;

namespace {

class WidgetsTest : public ::testing::Test {
 protected:
  WidgetsTest() {
    engine::TweenRunner::Of(*e);
    UiSystem::Of(*e);
    canvas = &CreateCanvas(*e, "Canvas");
  }
  WindowController& MakeWindow(bool fade, float show, float hide) {
    auto& o = CreateWidget(canvas->transform(), "Window", {0.5f, 0.5f}, {0, 0}, {600, 600});
    auto& w = o.AddComponent<WindowController>();
    w.isAlphaFade = fade;
    w.showFadeDuration = show;
    w.hideFadeDuration = hide;
    // The window starts inactive, so a first HideWindow has nothing to do and ShowWindow is the
    // call that activates it.
    o.SetActive(false);
    return w;
  }
  // Presses and releases at the middle of the component's rectangle, with a frame after each so
  // that the two arrive in different frames. The rectangle is in canvas units and the pointer in
  // screen units, hence the scale factor. The object must carry a Rect, and the callers run a
  // frame first so that its corners are laid out.
  void Click(engine::Component& c) {
    auto* r = c.GetComponent<Rect>();
    const glm::vec2 at = (r->canvasMin + r->canvasMax) * 0.5f * canvas->scaleFactor();
    e->input().PointerPress(at);
    e.Frames(1);
    e->input().PointerRelease(at);
    e.Frames(1);
  }
  TestEngine e;
  Canvas* canvas = nullptr;
};

TEST_F(WidgetsTest, ShowAndHideRaiseOnceAndFade) {
  WindowController& w = MakeWindow(true, 0.5f, 0.25f);
  int shows = 0, hides = 0, showDelegate = 0;
  w.SubscribeShow([&] { ++shows; });
  w.SubscribeHide([&] { ++hides; });
  w.WindowShowDelegate = [&] { ++showDelegate; };
  w.HideWindow();  // not active: nothing
  EXPECT_EQ(hides, 0);
  w.ShowWindow();
  // The window is already active, so this second call must raise neither the event nor the
  // delegate again.
  w.ShowWindow();
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(showDelegate, 1);
  EXPECT_TRUE(w.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(w.alpha(), 0);
  e.Frames(15);
  // 15 frames are 0.25 s, half of the 0.5 s fade; the wide bounds do not tie the test to one
  // easing curve.
  EXPECT_GT(w.alpha(), 0.3f);
  EXPECT_LT(w.alpha(), 0.95f);
  e.Frames(30);
  EXPECT_FLOAT_EQ(w.alpha(), 1);
  w.HideWindow();
  // The hide event comes with the call itself, while the object stays active for the 0.25 s of the
  // fade. The 20 frames that follow are 0.33 s, enough to end it.
  EXPECT_EQ(hides, 1);
  EXPECT_TRUE(w.gameObject().activeSelf()) << "until the fade ends";
  e.Frames(20);
  EXPECT_FALSE(w.gameObject().activeSelf());
  EXPECT_FALSE(w.IsActiveWindow());
}

// Windows open while the game stands still (a pause, a full-screen advert) or runs slowly: the
// fades and the decorations run on real time; a bar counting the game's own progress runs on
// game time.
TEST(WindowTimeTest, WindowsFadeAndTimeOnRealTimeWhateverTheTimeScale) {
  // At 0 anything on game time stands still, at 0.2 it lags visibly, and 1 is the ordinary case to
  // compare with.
  for (float scale : {0.0f, 0.2f, 1.0f}) {
    SCOPED_TRACE(scale);
    TestEngine e;
    engine::TweenRunner::Of(*e);
    UiSystem::Of(*e);
    Canvas& canvas = CreateCanvas(*e, "Canvas");
    auto& o = CreateWidget(canvas.transform(), "Window", {0.5f, 0.5f}, {0, 0}, {600, 600});
    auto& w = o.AddComponent<WindowController>();
    w.isAlphaFade = true;
    w.showFadeDuration = 0.5f;
    w.hideFadeDuration = 0.25f;
    o.SetActive(false);
    Image& fill = CreateBar(o.transform(), "bar", {0.5f, 0.5f}, {0, 0}, {400, 50});
    auto& bar = fill.transform().parent()->gameObject().AddComponent<UI::Common::ProgressBar>();
    bar.progressLine = &fill;
    auto& icon = CreateWidget(o.transform(), "icon", {0.5f, 0.2f}, {0, 0}, {100, 100});
    icon.AddComponent<Image>();
    icon.AddComponent<PulseTween>().duration = 0.5f;
    e->time().SetTimeScale(scale);
    w.ShowWindow();
    // Asks for half a bar in one second of game time. After the 60 frames below, the fill should
    // be 0, 0.1 or 0.5 for the scales 0, 0.2 and 1.
    bar.SetProgressSmooth(0.5f, 1);
    e.Frames(15);  // a quarter of a second
    EXPECT_GT(w.alpha(), 0.3f);
    EXPECT_LT(w.alpha(), 0.95f);
    EXPECT_GT(icon.transform().localScale().x, 1.05f) << "the pulse is on its way up";
    e.Frames(45);  // a second in all
    EXPECT_FLOAT_EQ(w.alpha(), 1);
    // One second of real time is `scale` seconds of game time.
    EXPECT_NEAR(fill.fillAmount, std::min(0.5f, 0.5f * scale), 0.01f);
    EXPECT_TRUE(w.IsActiveWindow());
    w.HideWindow();
    e.Frames(20);
    EXPECT_FALSE(o.activeSelf());
    EXPECT_FALSE(w.IsActiveWindow());
  }
}

// The object is deactivated at the end of the fade, so a fade of no length still has to reach its
// end, or the window would stay active for good.
TEST_F(WidgetsTest, AZeroHideFadeStillDeactivatesThroughTheFade) {
  WindowController& w = MakeWindow(true, 0, 0);
  w.ShowWindow();
  e.Frames(2);
  w.HideWindow();
  e.Frames(2);
  EXPECT_FALSE(w.gameObject().activeSelf());
}

TEST_F(WidgetsTest, ShowingDuringTheHideFadeKeepsTheWindowOpen) {
  WindowController& w = MakeWindow(true, 0.2f, 0.5f);
  w.ShowWindow();
  e.Frames(20);
  w.HideWindow();
  // Only 10 of the hide fade's 30 frames have run when the window is shown again. The end of that
  // old fade must not deactivate the window later on.
  e.Frames(10);
  w.ShowWindow();
  e.Frames(60);  // well past the end of the old hide fade
  EXPECT_TRUE(w.gameObject().activeSelf());
  EXPECT_TRUE(w.IsActiveWindow());
  EXPECT_FLOAT_EQ(w.alpha(), 1);
}

// The fades are set to a full second and no frame is run between the calls and the checks, so any
// fade in progress would show in the alpha.
TEST_F(WidgetsTest, ForcedShowAndHideSkipTheFade) {
  WindowController& w = MakeWindow(true, 1, 1);
  w.ForceShowWindow();
  EXPECT_FLOAT_EQ(w.alpha(), 1);
  w.ForceHideWindow();
  EXPECT_FALSE(w.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(w.alpha(), 0);
}

TEST_F(WidgetsTest, AQuickPressAndReleaseOfASqueezeButtonEndsAtFullSize) {
  Button& b = CreateButton(canvas->transform(), "b", "OK", {0.5f, 0.5f}, {0, 0}, {400, 150});
  auto& squeeze = b.gameObject().AddComponent<ButtonSqueezeTween>();
  e.Frames(1);
  // The middle of the canvas in canvas units, where the button is anchored.
  const glm::vec2 at = glm::vec2(540, 960) * canvas->scaleFactor();
  e->input().PointerPress(at);
  e.Frames(2);
  EXPECT_LT(b.transform().localScale().x, 1.0f);
  e->input().PointerRelease(at);
  e.Frames(1);
  // Just after the release the button may be at its squeezed size or already growing, so only a
  // lower bound is checked, with 1e-4 left for rounding.
  EXPECT_GT(b.transform().localScale().x, squeeze.squeezedScale - 1e-4f) << "squeeze completed";
  e.Frames(20);
  EXPECT_FLOAT_EQ(b.transform().localScale().x, 1);
  EXPECT_FLOAT_EQ(b.transform().localScale().y, 1);
}

TEST_F(WidgetsTest, ButtonClickSoundPlaysAndLeavesOtherListenersOnDestroy) {
  engine::AudioSystem::Of(*e);
  Button& b = CreateButton(canvas->transform(), "b", "OK", {0.5f, 0.5f}, {0, 0}, {400, 150});
  auto& sound = b.gameObject().AddComponent<UI::Common::ButtonClickSound>();
  int clicks = 0;
  b.OnClick.Subscribe([&] { ++clicks; });
  e.Frames(1);
  Click(b);
  EXPECT_EQ(SoundManager::Instance().OneShotRequests(SoundType::UI_Click), 1);
  // Removing the component must take away its own click listener only: the next click still raises
  // the count to 2 while the sound requests stay at 1.
  e->DestroyImmediate(&sound);
  Click(b);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(SoundManager::Instance().OneShotRequests(SoundType::UI_Click), 1);
}

TEST_F(WidgetsTest, BringToFrontMovesTheItemLastAmongItsSiblings) {
  // Made first, so it stands ahead of both "c" and the button and has to move to become the last
  // child.
  auto& a = CreateWidget(canvas->transform(), "a", {0.5f, 0.5f}, {0, 0}, {10, 10});
  CreateWidget(canvas->transform(), "c", {0.5f, 0.5f}, {0, 0}, {10, 10});
  Button& b = CreateButton(canvas->transform(), "b", "", {0.5f, 0.2f}, {0, 0}, {300, 100});
  b.gameObject().AddComponent<UI::ShopWindow::SetAsLastSiblingInHierarchy>().item = &a;
  e.Frames(1);
  Click(b);
  EXPECT_EQ(a.transform().GetSiblingIndex(), canvas->transform().childCount() - 1);
}

TEST_F(WidgetsTest, ToastFadesInStaysAndFadesOutOnRealTime) {
  auto& o = CreateWidget(canvas->transform(), "Toast", {0.5f, 0.8f}, {0, 0}, {600, 100});
  auto& toast = o.AddComponent<CustomToast>();
  toast.canvasGroup = &o.AddComponent<CanvasGroup>();
  toast.text = &CreateText(o.transform(), "Text", "", {0.5f, 0.5f}, {0, 0}, {600, 100});
  e->time().SetTimeScale(0);  // a paused game still shows notices
  e.Frames(1);
  EXPECT_FLOAT_EQ(toast.canvasGroup->alpha, 0);
  ToastMessage::ShowCustom("Not enough coins!");
  EXPECT_EQ(toast.text->text(), "Not enough coins!");
  e.Frames(30);  // 0.5 s: shown
  EXPECT_FLOAT_EQ(toast.canvasGroup->alpha, 1);
  // The whole notice lasts 1.2 s, or 72 frames; 30 + 45 = 75 frames have now run.
  e.Frames(45);  // past 0.2 + 0.8 + 0.2
  EXPECT_FLOAT_EQ(toast.canvasGroup->alpha, 0);
}

TEST_F(WidgetsTest, WithoutAToastNothingHappensAndAToastMadeLaterIsFound) {
  engine::LogCapture log;
  ToastMessage::ShowCustom("nobody listens");
  e.Frames(1);
  EXPECT_EQ(e->FindObjectOfType<CustomToast>(true), nullptr) << "no toast is made for it";
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.records().empty()) << log.records().front().message;
  // The next scene's toast is found: finding none the first time was not remembered.
  auto& o = CreateWidget(canvas->transform(), "Toast", {0.5f, 0.8f}, {0, 0}, {600, 100});
  auto& toast = o.AddComponent<CustomToast>();
  toast.canvasGroup = &o.AddComponent<CanvasGroup>();
  toast.text = &CreateText(o.transform(), "Text", "", {0.5f, 0.5f}, {0, 0}, {600, 100});
  e.Frames(1);
  ToastMessage::ShowCustom("somebody listens");
  EXPECT_EQ(toast.text->text(), "somebody listens");
  EXPECT_TRUE(toast.showing());
}

TEST_F(WidgetsTest, ProgressBarFillsItsImage) {
  Image& fill = CreateBar(canvas->transform(), "bar", {0.5f, 0.5f}, {0, 0}, {600, 50});
  auto& bar = fill.transform().parent()->gameObject().AddComponent<UI::Common::ProgressBar>();
  bar.progressLine = &fill;
  e.Frames(1);
  bar.SetProgressForce(0.2f);
  // Goes from 0.2 to 0.6 in 2 s, so after 60 frames it is half-way: 0.2 + 0.4 * 0.5 = 0.4.
  bar.SetProgressSmooth(0.6f, 2);
  e.Frames(60);
  EXPECT_NEAR(fill.fillAmount, 0.4f, 0.01f);
  bar.SetFull();
  EXPECT_FLOAT_EQ(fill.fillAmount, 1);
}

TEST_F(WidgetsTest, PulseAndFadePulseLoopBackAndForth) {
  auto& o = CreateWidget(canvas->transform(), "icon", {0.5f, 0.5f}, {0, 0}, {100, 100});
  auto& img = o.AddComponent<Image>();
  o.AddComponent<PulseTween>().duration = 0.5f;
  auto& fade = o.AddComponent<FadePulseTween>();
  fade.fadeValue = 0.2f;
  fade.duration = 0.5f;
  // The delay puts the fade a quarter of a second behind the pulse. At 0.5 s it has run 0.25 s of
  // its 0.5 s, so the alpha is 1 - 0.8 * 0.5 = 0.6; it reaches 0.2 at 0.75 s and is back at 0.6 at
  // 1 s.
  fade.startDelay = 0.25f;
  e.Frames(1);
  e.Frames(29);  // 0.5 s: the pulse at its largest, the fade half-way
  EXPECT_NEAR(o.transform().localScale().x, 2.0f, 0.05f);
  EXPECT_NEAR(img.color.a, 0.6f, 0.05f);
  e.Frames(15);  // 0.75 s: the fade at its end value
  EXPECT_NEAR(img.color.a, 0.2f, 0.05f);
  e.Frames(15);  // 1 s: the pulse back at its start, the fade half-way back
  EXPECT_NEAR(o.transform().localScale().x, 1.0f, 0.05f);
  EXPECT_NEAR(img.color.a, 0.6f, 0.05f);
}

}  // namespace
