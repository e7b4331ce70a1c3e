// --press NAME@S: a named control pressed as a tap on it, through the interface's own routing.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Press.h"
#include "engine/ui/Factory.h"
#include "engine/ui/PressScript.h"
#include "support/TestEngine.h"

using namespace engine::ui;
using testing_support::TestEngine;

namespace {

constexpr double kPressFrame = 1.0 / 60.0;

// The game's presses, counted as a level's jump control counts them.
class GamePresses : public engine::Component {
 public:
  int count = 0;
  void Update() override {
    if (engine::input::PressDown(engine().input())) ++count;
  }
};

class PressScriptTest : public ::testing::Test {
 protected:
  PressScriptTest() {
    UiSystem::Of(*e);
    canvas = &CreateCanvas(*e, "Canvas");
    canvas->SetScreenSize({720, 1280});
    game = &e->CreateObject("Game").AddComponent<GamePresses>();
  }
  Button& MakeButton(const std::string& name, glm::vec2 offset, int* clicks) {
    Button& b = CreateButton(canvas->transform(), name, name, {0.5f, 0.5f}, offset, {400, 200});
    b.OnClick.Subscribe([clicks, this] {
      ++*clicks;
      clickTimes.push_back(e->time().time());
    });
    return b;
  }
  // Frames as the program's loop runs them: the script is fed before each one.
  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kPressFrame) {
      script.Feed(*e, e->time().time());
      e->Frame(kPressFrame);
    }
  }
  TestEngine e;
  Canvas* canvas = nullptr;
  GamePresses* game = nullptr;
  PressScript script;
  std::vector<double> clickTimes;
};

TEST_F(PressScriptTest, ClicksTheNamedControlOnceAtItsTimeAndTheGameNeverHearsIt) {
  int play = 0, other = 0;
  MakeButton("Play", {0, -300}, &play);
  MakeButton("Other", {0, 300}, &other);
  script.Add("Play", 0.5);
  Run(1.0);
  EXPECT_EQ(play, 1);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(game->count, 0);  // the interface took the press
  ASSERT_EQ(clickTimes.size(), 1u);
  // Down in the frame of 0.5 s, up (the click) in the next one, as a tap.
  EXPECT_NEAR(clickTimes[0], 0.5 + kPressFrame, kPressFrame / 2);
  ASSERT_EQ(script.outcomes().size(), 1u);
  EXPECT_TRUE(script.outcomes()[0].pressed);
  EXPECT_TRUE(script.finished());
}

TEST_F(PressScriptTest, PressesDueTogetherAreEachCarriedOutFramesApart) {
  int a = 0, b = 0;
  MakeButton("A", {0, -300}, &a);
  MakeButton("B", {0, 300}, &b);
  script.Add("B", 0.2);
  script.Add("A", 0.2);
  script.Add("A", 0.2);
  Run(1.0);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
  ASSERT_EQ(script.outcomes().size(), 3u);
  EXPECT_EQ(script.outcomes()[0].name, "B");  // the order given for the same time
  for (const auto& o : script.outcomes()) EXPECT_TRUE(o.pressed) << o.name << ": " << o.note;
  EXPECT_EQ(game->count, 0);
}

TEST_F(PressScriptTest, ANameThatCannotBePressedIsLoggedAndTheRunGoesOn) {
  int hidden = 0, covered = 0, off = 0, later = 0;
  MakeButton("Hidden", {0, -600}, &hidden).gameObject().SetActive(false);
  MakeButton("Covered", {0, 0}, &covered);
  // A window opened over it: a tap on its middle lands on the window.
  CreatePanel(canvas->transform(), "Window", {0.5f, 0.5f}, {0, 0}, {800, 600});
  MakeButton("Off", {0, -300}, &off).interactable = false;
  CreateText(canvas->transform(), "Title", "Title", {0.5f, 0.1f}, {0, 0}, {400, 100});
  MakeButton("Later", {0, 600}, &later);
  struct Case {
    const char* name;
    const char* note;
  };
  const std::vector<Case> cases = {
      {"Hidden", "no control of that name is on screen"},
      {"Nothing", "no control of that name is on screen"},
      {"Covered", "'Window' covers it"},
      {"Off", "it is not interactable now"},
      {"Title", "it takes no press"},
  };
  double at = 0.1;
  for (const auto& c : cases) script.Add(c.name, at += 0.1);
  script.Add("Later", 1.0);
  engine::LogCapture log;
  Run(1.5);
  EXPECT_EQ(hidden + covered + off, 0);
  EXPECT_EQ(later, 1);  // what could be pressed still was
  EXPECT_EQ(game->count, 0);
  ASSERT_EQ(script.outcomes().size(), cases.size() + 1);
  for (size_t i = 0; i < cases.size(); ++i) {
    const auto& o = script.outcomes()[i];
    EXPECT_EQ(o.name, cases[i].name);
    EXPECT_FALSE(o.pressed) << o.name;
    EXPECT_EQ(o.note, cases[i].note) << o.name;
    EXPECT_TRUE(log.Contains(std::string("[Press] '") + cases[i].name + "' is not pressed",
                             engine::LogLevel::Warning))
        << o.name;
  }
  EXPECT_TRUE(script.outcomes().back().pressed);
}

TEST_F(PressScriptTest, AControlThatAppearsOnlyLaterIsFoundWhenItIsThere) {
  int claim = 0;
  auto& b = MakeButton("Claim", {0, 0}, &claim);
  b.gameObject().SetActive(false);
  // The window opens in the frame before the press is due.
  struct Opener : engine::Component {
    engine::GameObject* target = nullptr;
    void Update() override {
      if (engine().time().time() >= 0.5 && !target->activeSelf()) target->SetActive(true);
    }
  };
  e->CreateObject("Opener").AddComponent<Opener>().target = &b.gameObject();
  script.Add("Claim", 0.3);
  script.Add("Claim", 0.6);
  Run(1.0);
  EXPECT_EQ(claim, 1);
  ASSERT_EQ(script.outcomes().size(), 2u);
  EXPECT_FALSE(script.outcomes()[0].pressed);
  EXPECT_TRUE(script.outcomes()[1].pressed);
}

}  // namespace
