/*
 * Plays the demo scene through pointer taps and reads back its texts, sounds, toggle and window,
 * then checks the look of the scene against a stored picture. The fixture registers the game's
 * content, loads the scene by name and finds the demo object, through which the tests reach the
 * widgets. Tests that tap first run 40 frames so that the window has finished fading in. The
 * picture test does without the fixture and runs the whole application instead.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/app/App.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Image.h"
#include "game/GameConfig.h"
#include "game/GameSetup.h"
#include "game/demo/UiDemo.h"
#include "game/sound/SoundManager.h"
#include "support/TestEngine.h"

using engine::ui::Rect;
using testing_support::TestEngine;

namespace {

// Plays the demo with a scripted pointer, as a player would.
class UiDemoTest : public ::testing::Test {
 protected:
  UiDemoTest() {
    Game::RegisterContent(*e);
    e->scenes().LoadScene("ui-demo");
    e.Frames(2);
    demo = e->FindObjectOfType<Game::UiDemo>();
  }
  // Taps the middle of a widget, with a frame after the press and another after the release. A
  // failed ASSERT leaves only this helper, not the test that called it. A hidden widget can be
  // tapped too: the pointer then goes to the place its rectangle holds.
  void Tap(const engine::Component& widget) {
    auto* r = widget.GetComponent<Rect>();
    ASSERT_NE(r, nullptr);
    const glm::vec2 at = (r->canvasMin + r->canvasMax) * 0.5f * demo->canvas->scaleFactor();
    e->input().PointerPress(at);
    e.Frames(1);
    e->input().PointerRelease(at);
    e.Frames(1);
  }
  // Finds the title by object names, so renaming "TitleRibbon" or "Title" in the demo breaks this
  // lookup.
  std::string TitleText() {
    return demo->window->transform()
        .Find("TitleRibbon")
        ->Find("Title")
        ->gameObject()
        .GetComponent<engine::ui::Text>()
        ->text();
  }
  TestEngine e;
  Game::UiDemo* demo = nullptr;
};

TEST_F(UiDemoTest, TheWindowFadesInAndTheMusicPlays) {
  ASSERT_NE(demo, nullptr);
  EXPECT_TRUE(demo->window->IsActiveWindow());
  // Only the fixture's two frames have run, so the fade has barely begun.
  EXPECT_LT(demo->window->alpha(), 0.5f);
  e.Frames(40);
  EXPECT_FLOAT_EQ(demo->window->alpha(), 1);
  EXPECT_TRUE(SoundManager::Instance().IsBackMusicEnable());
  EXPECT_TRUE(SoundManager::Instance().SourceOf(SoundType::BackMusic)->isPlaying());
  EXPECT_EQ(demo->levelLabel->text(), "Level 7");
  EXPECT_EQ(TitleText(), "Horse & Friends");
}

TEST_F(UiDemoTest, ButtonsClickSwitchTheLanguageLiveAndMoveTheBar) {
  e.Frames(40);
  Tap(*demo->languageButton);
  EXPECT_EQ(TitleText(), "Лошадь и друзья");
  EXPECT_EQ(demo->levelLabel->text(), "Уровень 7");
  EXPECT_EQ(SoundManager::Instance().OneShotRequests(SoundType::UI_Click), 1);
  Tap(*demo->languageButton);
  EXPECT_EQ(TitleText(), "Horse & Friends");
  const float before = demo->progress->fillAmount();
  Tap(*demo->progressButton);
  e.Frames(60);
  EXPECT_NEAR(demo->progress->fillAmount(), before + 0.25f, 1e-4);
  Tap(*demo->toastButton);
  e.Frames(15);
  EXPECT_GT(demo->toast->canvasGroup->alpha, 0.9f);
  EXPECT_EQ(demo->toast->text->text(), "Not enough coins!");
  // One click sound for each tap so far: two on the language button, one on the progress button
  // and one on the toast button.
  EXPECT_EQ(SoundManager::Instance().OneShotRequests(SoundType::UI_Click), 4);
}

TEST_F(UiDemoTest, TheSoundToggleMutesAndTheWindowClosesAndOpens) {
  e.Frames(40);
  auto* audio = e->GetSubsystem<engine::AudioSystem>();
  Tap(*demo->soundToggle);
  EXPECT_FALSE(demo->soundToggle->isOn());
  EXPECT_FLOAT_EQ(audio->listenerVolume(), 0);
  Tap(*demo->closeButton);
  e.Frames(30);
  EXPECT_FALSE(demo->window->gameObject().activeSelf());
  Tap(*demo->soundToggle);  // hidden now: the tap reaches nothing
  // Had the tap reached the hidden toggle, it would have switched back on.
  EXPECT_FALSE(demo->soundToggle->isOn());
  Tap(*demo->openButton);
  e.Frames(40);
  EXPECT_TRUE(demo->window->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(demo->window->alpha(), 1);
}

// The picture of the demo, drawn off-screen, against the reference in data/.
TEST(UiDemoPictureTest, MatchesTheReferencePicture) {
  // A video driver already named in the environment is kept; otherwise the test asks for one that
  // needs no display.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver || !*driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  const std::string dir = testing_support::FreshDir("ui-demo-shot");
  engine::AppOptions o;
  o.scene = "ui-demo";
  o.dataDir = dir;
  // The fixed seed and the fixed moment of the picture keep one run comparable with the next.
  o.seed = 3;
  o.screenshotPath = dir + "/ui-demo.png";
  o.screenshotAt = 1.5;
  engine::AppConfig app = Game::AppConfig();
  app.setup = [](engine::Engine& en) { Game::RegisterContent(en); };
  ASSERT_EQ(engine::RunApp(o, app), 0);
  std::string error;
  const auto shot = engine::render::Image::ReadPng(o.screenshotPath, &error);
  ASSERT_FALSE(shot.empty()) << error;
  // The path comes from this source file's own location at build time, so the source tree must
  // still be there when the test runs.
  const std::string reference =
      (std::filesystem::path(__FILE__).parent_path() / "data" / "ui-demo.png").string();
  // With this variable set, the new picture replaces the reference and the test counts as skipped,
  // since nothing was compared. WritePng returns an empty string on success.
  if (std::getenv("HORSEGAME_UPDATE_REFERENCE")) {
    ASSERT_EQ(shot.WritePng(reference), "");
    GTEST_SKIP() << "wrote " << reference;
  }
  const auto ref = engine::render::Image::ReadPng(reference, &error);
  ASSERT_FALSE(ref.empty()) << error;
  const auto d = engine::render::Compare(shot, ref, 8);
  EXPECT_TRUE(d.sameSize);
  // The first bound limits how much of the picture may differ, under 0.2 %; the second catches a
  // slight change spread over all of it.
  EXPECT_LT(d.differingFraction, 0.002) << "see " << o.screenshotPath;
  EXPECT_LT(d.meanAbsoluteDelta, 0.5) << "see " << o.screenshotPath;
}

}  // namespace
