// A program that gives up says so: the code it quits with is the process's exit code, headless
// and windowed, and a windowed run shows its message before it exits.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/TestEngine.h"

namespace {

// Quits in its first frame with the code and message it is given.
struct GiveUp : engine::Component {
  int code = 0;
  std::string message;
  void Update() override { engine().Quit(code, message); }
};

// Windowed through SDL's offscreen driver, with no display: no message box can wait for a click
// during a test (with no display SDL's boxes fail at once).
class OffscreenOnly {
 public:
  OffscreenOnly() {
    Set("DISPLAY", nullptr);
    Set("WAYLAND_DISPLAY", nullptr);
    Set("SDL_VIDEODRIVER", "offscreen");
  }
  ~OffscreenOnly() {
    for (const auto& [name, value] : saved_)
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
  }

 private:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

engine::AppConfig GivingUp(int code, const std::string& message) {
  engine::AppConfig app;
  app.title = "Quit test";
  app.setup = [code, message](engine::Engine& e) {
    e.scenes().Register("give-up", [code, message](engine::Engine& engine) {
      auto& g = engine.CreateObject("g").AddComponent<GiveUp>();
      g.code = code;
      g.message = message;
    });
  };
  return app;
}

TEST(QuitCodeTest, TheCodeAProgramQuitsWithIsItsExitCodeAndInItsReport) {
  for (int code : {0, 3}) {
    engine::AppOptions o;
    o.headless = true;
    o.seconds = 5;
    o.dataDir = testing_support::FreshDir("quit-headless-" + std::to_string(code));
    o.reportPath = o.dataDir + "/report.json";
    EXPECT_EQ(engine::RunApp(o, GivingUp(code, "cannot go on")), code);
    nlohmann::json report = nlohmann::json::parse(std::ifstream(o.reportPath));
    EXPECT_EQ(report["exitCode"], code);
    EXPECT_LT(report["simulatedSeconds"].get<double>(), 0.1) << "it stopped at once";
  }
}

TEST(QuitCodeTest, TheFirstFailureIsKeptAndALaterPlainQuitDoesNotHideIt) {
  testing_support::TestEngine e("quit-first");
  e->Quit(3, "first");
  e->Quit(0);
  e->Quit(4, "second");
  EXPECT_TRUE(e->quitRequested());
  EXPECT_EQ(e->quitCode(), 3);
  EXPECT_EQ(e->quitMessage(), "first");
}

TEST(QuitCodeTest, AWindowedRunShowsItsMessageAndExitsWithItsCode) {
  OffscreenOnly offscreen;
  engine::LogCapture log;
  engine::AppOptions o;
  o.seconds = 5;
  o.dataDir = testing_support::FreshDir("quit-windowed");
  EXPECT_EQ(engine::RunApp(o, GivingUp(3, "Nothing to play")), 3);
  // The offscreen driver has no message boxes: the attempt is what shows here.
  EXPECT_TRUE(
      log.Contains("Cannot show the message \"Nothing to play\"", engine::LogLevel::Warning));
}

}  // namespace
