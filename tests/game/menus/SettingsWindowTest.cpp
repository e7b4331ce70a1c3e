// The settings window from the menu: the switches saved at once, the games service's sign-in
// swapped for its achievements in the frame the service answers, the privacy page recorded in
// place of a browser, and its ways to close.
#include <gtest/gtest.h>

#include "game/core/GameSettings/GameSettingsManager.h"
#include "game/gameservice/GameServiceManager.h"
#include "game/menus/MainMenuLayout.h"
#include "game/menus/SettingsWindow.h"
#include "game/sound/SoundManager.h"
#include "support/LogGuard.h"
#include "tests/game/menus/MenuFixture.h"

using menu_test::MenuRun;

namespace {

using GameServices::GameServiceManager;
using Tallowmere::Managers::GameSettingsSystem::GameSettingsManager;

// Taps the menu's own button, then waits 0.4 s so the window has finished opening before a test
// presses anything in it. It checks with EXPECT because gtest's ASSERT macros need a void function
// and this one returns the window.
UI::Settings::SettingsWindow& OpenSettings(MenuRun& m) {
  m.Tap(*m.menu().settingsButton);
  m.run().Seconds(0.4);
  auto& settings = *m.menu().settingsWindow;
  EXPECT_TRUE(settings.IsActiveWindow());
  return settings;
}

// An empty handle counts as hidden. The hierarchy is asked, not the object's own flag, so a button
// inside a closed window is hidden too.
bool Visible(const engine::Handle<engine::GameObject>& o) {
  return o && o->activeInHierarchy();
}

TEST(SettingsWindow, TheSwitchesShowTheSavedSettingsAndSaveEachChangeWithAClick) {
  MenuRun m("settings-switches");
  auto& settings = OpenSettings(m);
  auto* manager = GameSettingsManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(settings.soundToggle->isOn());
  EXPECT_TRUE(settings.vibrationToggle->isOn());
  auto& sound = SoundManager::Instance();
  // Counted once the window is open, so a click played by the opening tap is not mistaken for a
  // switch's. Each switch must then add exactly one.
  const int clicks = sound.OneShotRequests(SoundType::UI_Click);
  m.Tap(*settings.soundToggle);
  EXPECT_FALSE(manager->Sounds());
  EXPECT_EQ(sound.OneShotRequests(SoundType::UI_Click), clicks + 1);
  m.Tap(*settings.vibrationToggle);
  EXPECT_FALSE(manager->Vibrations());
  EXPECT_EQ(sound.OneShotRequests(SoundType::UI_Click), clicks + 2);
  m.run().Frames(1);
  const std::string save = game_test::ReadText(m.dataDir() + "/SavesJson.json");
  const auto doc = nlohmann::json::parse(save);
  // The save the fixture writes holds no such record, so what is read here was written during this
  // run.
  const auto& record = doc["States"]["Tallowmere.Managers.GameSettingsSystem.GameSettingsManager"];
  EXPECT_EQ(record["Sound"], false);
  EXPECT_EQ(record["Vibration"], false);

  // Closed and opened again, the switches show what was saved.
  m.Tap(*settings.exitButton);
  m.run().Seconds(0.4);
  EXPECT_FALSE(settings.gameObject().activeSelf());
  // Sound is turned back on behind the closed window's back. The reopened window has to read the
  // settings afresh: a switch left as it was would still show sound off. Sound on and vibration
  // off also tell the two switches apart.
  manager->SoundsActive(true);
  OpenSettings(m);
  EXPECT_TRUE(settings.soundToggle->isOn());
  EXPECT_FALSE(settings.vibrationToggle->isOn());
}

TEST(SettingsWindow, ThePressOnTheDimmedBackdropClosesItAsTheCloseButtonDoes) {
  MenuRun m("settings-backdrop");
  auto& settings = OpenSettings(m);
  auto& canvas = m.Canvas(settings);
  m.TapAt(canvas, {540, 80});  // above the panel
  // The window stops being the active one within the two frames of the tap. The wait that follows
  // lets the closing finish before the window is opened again.
  EXPECT_FALSE(settings.IsActiveWindow());
  m.run().Seconds(0.4);
  OpenSettings(m);
  // On the panel's margin, beside its rows.
  const auto* panel =
      settings.transform().Find("Panel")->gameObject().GetComponent<engine::ui::Rect>();
  // The point is taken from the panel's laid-out rectangle, 25 units in from its left edge at half
  // its height, so it follows the panel if the layout moves.
  m.TapAt(canvas, {panel->canvasMin.x + 25, (panel->canvasMin.y + panel->canvasMax.y) * 0.5f});
  EXPECT_TRUE(settings.IsActiveWindow()) << "a press on the panel is no press on the backdrop";
}

// The name goes into both the run's name and the test's name, so it has to be unique and keep to
// letters, digits and underscores, as gtest requires.
struct SignInCase {
  const char* name;
  bool signs;
};

class SettingsSignIn : public ::testing::TestWithParam<SignInCase> {};

TEST_P(SettingsSignIn, TheSignInButtonGivesWayToAchievementsInTheFrameTheServiceSignsIn) {
  const SignInCase& c = GetParam();
  // Level, coins and jump power are the defaults, given only to reach the last argument. For the
  // signed_in case it reads {"services": {"gamesSignIn": true, "gamesLatency": 0.5}}; the half
  // second leaves frames in which the request is still pending.
  MenuRun m(std::string("settings-sign-in-") + c.name, 2, 0, 0,
            std::string(R"({"services": {"gamesSignIn": )") + (c.signs ? "true" : "false") +
                R"(, "gamesLatency": 0.5}})");
  auto& settings = OpenSettings(m);
  auto& games = GameServiceManager::Instance();
  ASSERT_FALSE(games.IsAutheticated());
  EXPECT_TRUE(Visible(settings.connectButtonTransform));
  EXPECT_FALSE(Visible(settings.achievementsButtonTransform));
  m.Tap(*settings.connectButton);
  settings.connectButton->OnClick.Raise();  // pressed again before the service answers
  int frames = 0;
  // The checks come after the frame, so the pass in which the answer lands is checked as well. The
  // limit of 120 frames turns a service that never answers into the failure below instead of an
  // endless loop.
  while (games.IsSigningIn() && frames < 120) {
    m.run().Frames(1);
    ++frames;
    // The frame the answer lands in already shows the right button.
    EXPECT_EQ(Visible(settings.achievementsButtonTransform), games.IsAutheticated());
    EXPECT_EQ(Visible(settings.connectButtonTransform), !games.IsAutheticated());
  }
  ASSERT_FALSE(games.IsSigningIn()) << "the service never answered";
  EXPECT_EQ(games.IsAutheticated(), c.signs);
  EXPECT_EQ(Visible(settings.achievementsButtonTransform), c.signs);
  EXPECT_EQ(Visible(settings.connectButtonTransform), !c.signs);
  EXPECT_EQ(m.JournalLines("games.log", {"\"call\":\"sign in\"", "\"result\":\"requested\""}), 1)
      << "one sign-in however often the button is pressed";
  // The answer is a journal line of its own, apart from the request, and comes once whichever way
  // it goes.
  EXPECT_EQ(m.JournalLines("games.log",
                           {"\"call\":\"sign in\"", c.signs ? "\"signed in\"" : "\"failed\""}),
            1);
  // Only a signed-in player has this button. The tap and the raised click are two presses, yet one
  // screen is shown and one line logged.
  if (c.signs) {
    m.Tap(*settings.achievementsButton);
    settings.achievementsButton->OnClick.Raise();
    EXPECT_EQ(games.client().achievementsScreensShown(), 1);
    EXPECT_EQ(m.JournalLines("games.log", {"\"show achievements\"", "\"opened\""}), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, SettingsSignIn,
                         ::testing::Values(SignInCase{"signed_in", true},
                                           SignInCase{"refused", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsWindow, ThePrivacyButtonRecordsThePolicyPageInPlaceOfABrowser) {
  MenuRun m("settings-privacy");
  auto& settings = OpenSettings(m);
  ASSERT_TRUE(Visible(settings.privacyButtonTransform));
  m.Tap(*settings.privacyButton);
  settings.privacyButton->OnClick.Raise();  // a double press is one page
  const auto& opened = m.engine().platform().openedAddresses();
  ASSERT_EQ(opened.size(), 1u);
  // Searching backwards from position 0 can match only at the very start, so this is a test for
  // the prefix.
  EXPECT_EQ(opened[0].address.rfind("https://", 0), 0u) << opened[0].address;
  EXPECT_EQ(opened[0].result, engine::OpenAddressResult::Recorded);
  EXPECT_EQ(m.JournalLines("ads.log", {"\"client\":\"browser\"", "\"result\":\"recorded\""}), 1);
}

TEST(SettingsWindow, AConfiguredAddressThatIsNotHttpsIsRefusedAndNothingOpens) {
  MenuRun m("settings-privacy-http");
  auto& settings = OpenSettings(m);
  // Replaced after the window has opened, so the press must use the address as it stands at that
  // moment.
  settings.privacyUrl = "http://example.com/privacy";
  testing_support::ExpectLogError("Refused to open \"http://example.com/privacy\"");
  m.Tap(*settings.privacyButton);
  const auto& opened = m.engine().platform().openedAddresses();
  // A refused address is still entered in the list, so the proof that nothing opened is the
  // entry's result, not an empty list.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].result, engine::OpenAddressResult::Refused);
  EXPECT_EQ(m.JournalLines("ads.log", {"\"client\":\"browser\"", "\"result\":\"refused\""}), 1);
}

}  // namespace
