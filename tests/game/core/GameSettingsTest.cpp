// The sound and vibration switches, the time scale and the haptics service.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/core/GameSettings/GameSettingsManager.h"
#include "game/core/GameSettings/VibrationManager.h"
#include "game/startup/LoadingManager.h"
#include "tests/game/core/GameStart.h"
#include "support/LogGuard.h"

using engine::LogCapture;
using engine::LogLevel;
using game_test::GameStart;
using game_test::ReadText;
using namespace Tallowmere::Managers::GameSettingsSystem;

namespace {

// Throws when there is no manager, so a test fails with a message and not on a null pointer.
GameSettingsManager& Settings() {
  GameSettingsManager* settings = GameSettingsManager::Instance();
  if (!settings) throw std::runtime_error("no settings manager");
  return *settings;
}

// Whether the file holds `text` once the frame ends: its end writes the changes made in it.
bool FileHasAtFrameEnd(GameStart& game, const std::string& text) {
  // The frame must run before the read, since a change made by the caller is still only in memory.
  game.Frames(1);
  return ReadText(game.savePath()).find(text) != std::string::npos;
}

}  // namespace

TEST(GameSettings, FreshSaveHasSoundAndVibrationOn) {
  GameStart game("settings-fresh");
  game.Start();
  EXPECT_TRUE(Settings().Sounds());
  EXPECT_TRUE(Settings().Vibrations());
}

TEST(GameSettings, SoundSwitchRaisesItsEventOnceAndSaves) {
  GameStart game("settings-sound");
  game.Start();
  int raised = 0;
  Settings().OnSoundSettingsEvent.Subscribe([&] {
    ++raised;
    EXPECT_FALSE(Settings().Sounds()) << "the switch is set before the event";
  });
  Settings().SoundsActive(false);
  EXPECT_EQ(raised, 1);
  // The searched text fixes the order of the two fields and the six-space indent as well as the
  // values, so a change to the record's layout fails here too.
  EXPECT_TRUE(FileHasAtFrameEnd(game, "\"Vibration\": true,\n      \"Sound\": false"));

  Settings().VibrationsActive(false);
  EXPECT_EQ(raised, 1) << "vibration raises no event";
  EXPECT_TRUE(FileHasAtFrameEnd(game, "\"Vibration\": false,\n      \"Sound\": false"));
}

TEST(GameSettings, StartSetsTheShippedFrameRateAndKeepsTheScreenAwake) {
  GameStart game("settings-start");
  game.Start();
  // The value comes from the services the game builds. The component's own default is 30, as the
  // next test shows.
  EXPECT_EQ(Settings().frameRate, 60);
  EXPECT_EQ(game.engine().time().targetFrameRate(), 60);
  EXPECT_EQ(game.engine().platform().sleepTimeout(), -1);
}

TEST(GameSettings, FrameRateFieldDefaultsTo30) {
  testing_support::TestEngine e("settings-default-rate");
  // A bare component without the game's services shows the field's own value. The frame is needed
  // for the manager's start step to hand it to the engine.
  auto& settings = e->CreateObject("s").AddComponent<GameSettingsManager>();
  EXPECT_EQ(settings.frameRate, 30);
  e.Frames(1);
  EXPECT_EQ(e->time().targetFrameRate(), 30);
}

TEST(GameSettings, LoggingSwitchMutesInformationLinesOnly) {
  testing_support::ExpectLogError("an error line");
  GameStart game("settings-logging");
  game.Start();
  // Opened after the start, when the manager has already applied its logging switch.
  LogCapture log;
  engine::Log::Info("an information line");
  engine::Log::Warning("a warning line");
  engine::Log::Error("an error line");
  EXPECT_FALSE(log.Contains("an information line"));
  EXPECT_TRUE(log.Contains("a warning line", LogLevel::Warning));
  EXPECT_TRUE(log.Contains("an error line", LogLevel::Error));
}

// The information switch belongs to the whole process, not to one engine, so a manager that left
// it off would silence the tests that follow. The inner block ends the game before the check.
TEST(GameSettings, LoggingIsBackOnceTheSettingsManagerIsGone) {
  {
    GameStart game("settings-logging-restore");
    game.Start();
  }
  EXPECT_TRUE(engine::Log::InfoEnabled());
}

TEST(GameSettings, PauseThenSceneChangeRunsAtNormalSpeed) {
  GameStart game("settings-pause");
  game.Start();
  Settings().Pause();
  EXPECT_EQ(game.engine().time().timeScale(), 0);
  EXPECT_TRUE(Settings().IsGamePaused());
  // No frame runs between the event and the checks, so the manager must restore the scale inside
  // its handler.
  Tallowmere::UI::Loading::LoadingManager::Instance().LoadLevelEvent.Raise();
  EXPECT_EQ(game.engine().time().timeScale(), 1);
  EXPECT_FALSE(Settings().IsGamePaused());
}

TEST(GameSettings, SlowMotionRestoresAfterRealSecondsAndCallsBack) {
  GameStart game("settings-slowmo");
  game.Start();
  int called = 0;
  // Two real seconds at a quarter of normal speed. The length is not scaled: measured in game time
  // it would take eight real seconds.
  Settings().SlowMotion(2, 0.25f, [&] { ++called; });
  EXPECT_FLOAT_EQ(game.engine().time().timeScale(), 0.25f);
  game.Frames(100, 0.019);  // 1.9 real seconds, under half a second of game time
  EXPECT_FLOAT_EQ(game.engine().time().timeScale(), 0.25f);
  EXPECT_EQ(called, 0);
  // Adds 0.2 seconds, which makes 2.1 in all and passes the end at 2. The count of one shows that
  // the callback does not repeat in later frames.
  game.Frames(10, 0.02);
  EXPECT_EQ(game.engine().time().timeScale(), 1);
  EXPECT_EQ(called, 1);
}

// What else holds the time scale when a slow motion ends: the slow motion must not undo it.
TEST(GameSettings, SlowMotionNeverUndoesAPauseOrAnAdvertsStop) {
  // The action in `during` runs halfway through the first slow motion, and `expected` is the scale
  // that must still hold once that slow motion is over.
  struct Case {
    const char* what;
    std::function<void()> during;
    float expected;
  };
  const Case cases[] = {
      {"pause", [] { Settings().Pause(); }, 0},
      {"advert sets 0", [] { engine::Engine::Get().time().SetTimeScale(0); }, 0},
      {"second slow motion", [] { Settings().SlowMotion(3, 0.5f); }, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameStart game(std::string("settings-overlap-") + c.what);
    game.Start();
    int called = 0;
    Settings().SlowMotion(1, 0.25f, [&] { ++called; });
    // 25 frames of 0.02 make 0.5 seconds of the 1 second. The 50 frames below bring the total to
    // 1.5, while the second slow motion, begun at 0.5 for 3 seconds, still has 2 to run and keeps
    // its 0.5 scale.
    game.Frames(25, 0.02);
    c.during();
    game.Frames(50, 0.02);  // past the first slow motion's end
    EXPECT_FLOAT_EQ(game.engine().time().timeScale(), c.expected);
  }
}

TEST(GameSettings, SlowMotionStartedDuringAnAdvertLeavesTheScaleAlone) {
  GameStart game("settings-slowmo-advert");
  game.Start();
  // A scale of 0 set straight on the engine stands for the advert, so the settings manager is not
  // told of it.
  game.engine().time().SetTimeScale(0);
  int called = 0;
  Settings().SlowMotion(0.5f, 0.25f, [&] { ++called; });
  EXPECT_EQ(game.engine().time().timeScale(), 0);
  // 40 frames of 0.02 make 0.8 real seconds, past the 0.5 asked for. The callback is still due
  // although the scale never changed, so code waiting on it is not stuck.
  game.Frames(40, 0.02);
  EXPECT_EQ(game.engine().time().timeScale(), 0);
  EXPECT_EQ(called, 1);
}

TEST(GameSettings, SecondManagerRemovesItselfAndLeavesTheRecordToTheFirst) {
  GameStart game("settings-second");
  game.Start();
  GameSettingsManager& first = Settings();
  auto& second = game.engine().CreateObject("again").AddComponent<GameSettingsManager>();
  EXPECT_EQ(GameSettingsManager::Instance(), &first);
  // Gives the second manager a frame to remove itself. The change made next through the first must
  // still reach the file, which it would not if the second had put its own record in place.
  game.Frames(1);
  first.SoundsActive(false);
  EXPECT_TRUE(FileHasAtFrameEnd(game, "\"Sound\": false"))
      << "the document follows the first manager";
  (void)second;
}

namespace {
// Stands in for the device and writes down effect names in the order played. The manager takes
// ownership of this object, so the list stays with the test and is held by reference; it must
// outlive every Play call.
class RecordingHaptics : public IHaptics {
 public:
  explicit RecordingHaptics(std::vector<std::string>& played) : played_(played) {}
  void Play(const HapticEffect& e) override { played_.emplace_back(e.name); }

 private:
  std::vector<std::string>& played_;
};
}  // namespace

TEST(VibrationManager, TriggersFollowTheSwitchAtOnce) {
  GameStart game("vibration-switch");
  game.Start();
  std::vector<std::string> played;
  auto& vibration = VibrationManager::Instance();
  vibration.UseHaptics(std::make_unique<RecordingHaptics>(played));
  vibration.TriggerLightImpact();
  vibration.TriggerByType(HapticTypes::HeavyImpact);
  vibration.TriggerVibrate();
  EXPECT_EQ(played, (std::vector<std::string>{"LightImpact", "HeavyImpact", "Vibrate"}));
  Settings().VibrationsActive(false);
  // No frame passes after the switch, so the triggers must look at the current setting and not at
  // a copy refreshed later.
  EXPECT_TRUE(vibration._vibrationDisabled());
  vibration.TriggerMediumImpact();
  vibration.TriggerDefault();
  vibration.TriggerSuccess();
  // Still the three from before the switch: the triggers made while it was off are dropped.
  EXPECT_EQ(played.size(), 3u);
  Settings().VibrationsActive(true);
  vibration.TriggerSelection();
  EXPECT_EQ(played.back(), "Selection");
}

TEST(VibrationManager, WithoutAGamepadAJournalLineIsWritten) {
  testing_support::TestEngine e("vibration-journal");
  auto& settings = e->CreateObject("s").AddComponent<GameSettingsManager>();
  auto& vibration = VibrationManager::Instance();
  // Connected by hand, as this engine has no services to supply the settings. No haptics object is
  // given either, so the effect can only show as a log line.
  vibration.gameSettingsManager = &settings;
  LogCapture log;
  vibration.TriggerHeavyImpact();
  EXPECT_TRUE(log.Contains("[Vibration] HeavyImpact"));
}
