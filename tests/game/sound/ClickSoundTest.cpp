// Presses on the game's interface click: the buttons of the popups and screens that are the
// game's own play UI_Click once per press.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Factory.h"
#include "engine/ui/PressScript.h"
#include "game/GameSetup.h"
#include "game/device/ConnectingPopup.h"
#include "game/sound/SoundManager.h"
#include "support/TestEngine.h"

namespace {

constexpr double kClickFrame = 1.0 / 60.0;

class ClickSoundTest : public ::testing::Test {
 protected:
  // Members are constructed before this body runs, so the engine already exists when the language
  // is set, but the variable is in place before RegisterContent runs.
  ClickSoundTest() {
    ::setenv("HORSEGAME_LANGUAGE", "en", 1);
    Game::RegisterContent(*e);
  }
  ~ClickSoundTest() override { ::unsetenv("HORSEGAME_LANGUAGE"); }
  void Run(double seconds) {
    // The small tolerance absorbs rounding in the summed steps, so Run(0.5) gives 30 frames and
    // not a 31st. Feed comes before Frame, so a press that is due is handed over before that frame
    // is simulated.
    for (double t = 0; t < seconds - 1e-9; t += kClickFrame) {
      presses.Feed(*e, e->time().time());
      e->Frame(kClickFrame);
    }
  }
  int Clicks() { return SoundManager::Instance().OneShotRequests(SoundType::UI_Click); }
  testing_support::TestEngine e{"click-sound"};
  engine::ui::PressScript presses;
};

TEST_F(ClickSoundTest, TheAdvertTestScreensButtonsClickOncePerPress) {
  e->scenes().LoadScene("ads-test");
  Run(0.5);
  const int before = Clicks();
  // Press times are compared with the engine's clock, which the first Run has already moved on;
  // 0.6 and 0.8 both fall within the second Run.
  presses.Add("Toast", 0.6);
  presses.Add("Toast", 0.8);
  Run(1.0);
  ASSERT_EQ(presses.outcomes().size(), 2u);
  for (const auto& o : presses.outcomes()) EXPECT_TRUE(o.pressed) << o.note;
  EXPECT_EQ(Clicks() - before, 2);
}

TEST_F(ClickSoundTest, TheConnectingPopupsTryAgainClicks) {
  e->scenes().LoadScene("ads-test");
  Run(0.5);
  auto& canvas = engine::ui::CreateCanvas(*e, "PopupCanvas", 500);
  auto& popup =
      InternetConnectionMonitoring::Scripts::Gui::ConnectingPopup::Build(canvas.transform());
  popup.gameObject().SetActive(true);
  const int before = Clicks();
  presses.Add("TryAgain", 0.7);
  Run(1.0);
  // Asserted, not expected, because the next line indexes the first outcome.
  ASSERT_EQ(presses.outcomes().size(), 1u);
  EXPECT_TRUE(presses.outcomes()[0].pressed) << presses.outcomes()[0].note;
  EXPECT_EQ(Clicks() - before, 1);
}

}  // namespace
