/*
 * Checks the path from SDL events to the game's press, and the script that feeds presses by time.
 * SdlInput turns events into calls on Input, which holds the down, held and up state; PressDown
 * and PressHeld merge pointer, space and gamepad into one press. EndFrame closes a frame and
 * clears the down state, so its place between events decides what a check sees. The cases guard
 * against counting one press twice or giving the game a press the interface took.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/input/Press.h"
#include "engine/input/SdlInput.h"

namespace {
using engine::Input;
using engine::Key;
using namespace engine::input;

// The device id matters: SDL_TOUCH_MOUSEID marks mouse events that SDL makes from touches.
SDL_Event MouseButton(Uint32 type, Uint32 which, int x, int y) {
  SDL_Event ev{};
  ev.type = type;
  ev.button.which = which;
  ev.button.button = SDL_BUTTON_LEFT;
  ev.button.x = x;
  ev.button.y = y;
  return ev;
}

// SDL gives finger positions as fractions of the window, from 0 to 1, not in pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event ev{};
  ev.type = type;
  ev.tfinger.fingerId = id;
  ev.tfinger.x = x;
  ev.tfinger.y = y;
  return ev;
}

TEST(SdlInputTest, ATapCountsOnceThoughTouchAlsoSendsMouseEvents) {
  SdlInput sdl({}, [] { return glm::vec2(720, 1280); });
  Input in;
  // In a 720 by 1280 window, (0.5, 0.25) becomes (360, 320), the same point as the mouse event
  // that follows.
  sdl.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), in);
  sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 360, 320), in);
  EXPECT_TRUE(in.GetPointerDown());
  EXPECT_EQ(in.pointerPosition(), glm::vec2(360, 320));
  in.EndFrame();
  // The synthetic mouse release must not end the touch, nor a second finger start one.
  sdl.Handle(MouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 360, 320), in);
  sdl.Handle(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), in);
  EXPECT_TRUE(in.GetPointerHeld());
  EXPECT_FALSE(in.GetPointerDown());
  EXPECT_EQ(in.pointerPosition(), glm::vec2(360, 320));
  // Finger 7 started the press, so lifting that finger ends it, although finger 8 is still down.
  sdl.Handle(Finger(SDL_FINGERUP, 7, 0.5f, 0.25f), in);
  EXPECT_TRUE(in.GetPointerUp());
  EXPECT_FALSE(in.GetPointerHeld());
}

TEST(SdlInputTest, ClickSpaceAndGamepadSouthAreTheSamePress) {
  struct Case {
    const char* what;
    SDL_Event ev;
  };
  SDL_Event space{};
  space.type = SDL_KEYDOWN;
  space.key.keysym.sym = SDLK_SPACE;
  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  SDL_Event other{};
  other.type = SDL_CONTROLLERBUTTONDOWN;
  other.cbutton.button = SDL_CONTROLLER_BUTTON_X;
  const Case presses[] = {{"click", MouseButton(SDL_MOUSEBUTTONDOWN, 0, 10, 10)},
                          {"space", space},
                          {"gamepad south", pad}};
  for (const Case& c : presses) {
    // A fresh pair for each case, so one held button cannot hide the next press.
    SdlInput sdl;
    Input in;
    EXPECT_TRUE(sdl.Handle(c.ev, in)) << c.what;
    EXPECT_TRUE(PressDown(in)) << c.what;
    in.EndFrame();
    EXPECT_FALSE(PressDown(in)) << c.what;
    EXPECT_TRUE(PressHeld(in)) << c.what;
  }
  SdlInput sdl;
  Input in;
  // The other gamepad button does not count as a press.
  sdl.Handle(other, in);
  EXPECT_FALSE(PressDown(in));
}

// What the interface took is not the game's press, down or held, until it is released; the
// next press is the game's again.
TEST(InputTest, ATakenPressIsNotTheGamesUntilReleased) {
  struct Case {
    const char* what;
    // Captureless lambdas convert to plain function pointers, so the table needs no std::function.
    void (*press)(Input&);
    void (*take)(Input&);
    void (*release)(Input&);
  };
  const Case cases[] = {
      {"pointer",
       [](Input& in) {
         in.PointerPress({5, 5});
       },
       [](Input& in) { in.TakePointerPress(); },
       [](Input& in) {
         in.PointerRelease({5, 5});
       }},
      {"gamepad south", [](Input& in) { in.PressKey(Key::GamepadSouth); },
       [](Input& in) { in.TakeKeyPress(Key::GamepadSouth); },
       [](Input& in) { in.ReleaseKey(Key::GamepadSouth); }},
      {"space", [](Input& in) { in.PressKey(Key::Space); },
       [](Input& in) { in.TakeKeyPress(Key::Space); },
       [](Input& in) { in.ReleaseKey(Key::Space); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Input in;
    // Taking with nothing held must leave no mark behind, or the press that follows would be
    // swallowed.
    c.take(in);  // nothing held: nothing to take
    c.press(in);
    EXPECT_TRUE(PressDown(in));
    c.take(in);
    EXPECT_FALSE(PressDown(in));
    EXPECT_FALSE(PressHeld(in));
    // The taken state has to outlast the frame, since the button is still physically held.
    in.EndFrame();
    EXPECT_FALSE(PressHeld(in));
    c.release(in);
    in.EndFrame();
    c.press(in);
    EXPECT_TRUE(PressDown(in));
    EXPECT_TRUE(PressHeld(in));
  }
  Input in;
  in.PressKey(Key::Space);
  in.PressKey(Key::GamepadSouth);
  in.TakeKeyPress(Key::GamepadSouth);
  EXPECT_TRUE(PressDown(in)) << "a key the interface did not take is still the game's";
}

TEST(SdlInputTest, KeyRepeatIsNotANewPressAndPointerMapsThroughTheWindow) {
  SdlInput sdl([](glm::vec2 p) { return p * 2.0f - glm::vec2(100, 0); });
  Input in;
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.keysym.sym = SDLK_SPACE;
  sdl.Handle(down, in);
  in.EndFrame();
  // The system repeats a held key with this flag set. The key stays held, but there is no new down
  // edge.
  down.key.repeat = 1;
  sdl.Handle(down, in);
  EXPECT_FALSE(in.GetKeyDown(Key::Space));
  EXPECT_TRUE(in.GetKey(Key::Space));
  // The mapping gives (100, 40) * 2 - (100, 0) = (100, 80).
  sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 100, 40), in);
  EXPECT_EQ(in.pointerPosition(), glm::vec2(100, 80));
}

TEST(InputScriptTest, PressesArriveAtTheirTimesAndEachIsReleasedOnTheNextFrame) {
  auto script = InputScript::Taps({0.5, 0.5, 1.0});
  script.Tap(0.2, {10, 20});
  Input in;
  std::vector<std::pair<int, bool>> presses;  // frame, was it the pointer
  for (int frame = 0; frame < 90; ++frame) {
    // At 60 frames a second, 0.2 s falls on frame 12, 0.5 s on frame 30 and 1.0 s on frame 60. The
    // second press due at 0.5 s waits for frame 31.
    script.Feed(in, frame / 60.0);
    if (in.GetKeyDown(Key::Space)) presses.push_back({frame, false});
    if (in.GetPointerDown()) presses.push_back({frame, true});
    in.EndFrame();
  }
  // Two presses due at 0.5 s come on two frames, with a release between them.
  const std::vector<std::pair<int, bool>> expected = {
      {12, true}, {30, false}, {31, false}, {60, false}};
  EXPECT_EQ(presses, expected);
  EXPECT_TRUE(script.finished());
}

TEST(InputScriptTest, TapFlagDrivesTheHeadlessEngine) {
  // The --tap path: the script feeds the engine's input before each frame.
  engine::Engine e(engine::EngineConfig{testing::TempDir() + "/input-script", 1, false});
  auto script = InputScript::Taps({0.1});
  int seen = 0;
  for (int i = 0; i < 20; ++i) {
    script.Feed(e.input(), e.time().time());
    // Read between Feed and Frame: the press is new here, and running the frame ends its down
    // state. A press that lingered would be counted more than once.
    if (PressDown(e.input())) ++seen;
    e.Frame(1.0 / 60);
  }
  EXPECT_EQ(seen, 1);
}

}  // namespace
