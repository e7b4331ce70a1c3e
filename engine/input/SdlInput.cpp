/*
 * Translates SDL events, one at a time, into presses, releases and moves on the engine's Input.
 * Keys and gamepad buttons pass through two mapping functions, and those that map to Unknown are
 * dropped. Mouse and touch positions pass through Map before they reach the pointer calls. Between
 * events it remembers only the open gamepads and the finger that drives the pointer.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>

namespace engine::input {

Key MapSdlKey(int k) {
  switch (k) {
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_ESCAPE:
      return Key::Escape;
    // Android's back button arrives as this key and so acts as Escape.
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_RETURN:
      return Key::Enter;
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_F11:
      return Key::F11;
    case SDLK_F12:
      return Key::F12;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_a:
      return Key::A;
    case SDLK_d:
      return Key::D;
    case SDLK_m:
      return Key::M;
    case SDLK_p:
      return Key::P;
    case SDLK_r:
      return Key::R;
    case SDLK_s:
      return Key::S;
    case SDLK_w:
      return Key::W;
    default:
      return Key::Unknown;
  }
}

// The D-pad shares the arrow keys' values and Back shares Escape, so code that reads those keys
// works with a gamepad unchanged.
Key MapGamepadButton(int b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return Key::GamepadSouth;
    case SDL_CONTROLLER_BUTTON_B:
      return Key::GamepadEast;
    case SDL_CONTROLLER_BUTTON_START:
      return Key::GamepadStart;
    case SDL_CONTROLLER_BUTTON_BACK:
      return Key::Escape;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::Down;
    default:
      return Key::Unknown;
  }
}

SdlInput::SdlInput(ToGame toGame, WindowSize windowSize)
    : toGame_(std::move(toGame)), windowSize_(std::move(windowSize)) {}

// Closes the gamepads still open, so this object has to go before SDL itself is shut down.
SdlInput::~SdlInput() {
  for (auto* p : pads_) SDL_GameControllerClose(p);
}

glm::vec2 SdlInput::Map(glm::vec2 p) const {
  return toGame_ ? toGame_(p) : p;
}

// True also covers events that are dropped, such as key repeats, unmapped keys and synthetic mouse
// events. False means the event type is not handled here.
bool SdlInput::Handle(const SDL_Event& ev, Input& input) {
  switch (ev.type) {
    case SDL_KEYDOWN: {
      // SDL keeps sending key-down while a key is held; only the first one is a press.
      if (ev.key.repeat) return true;
      const Key k = MapSdlKey(ev.key.keysym.sym);
      if (k != Key::Unknown) input.PressKey(k);
      return true;
    }
    case SDL_KEYUP: {
      const Key k = MapSdlKey(ev.key.keysym.sym);
      if (k != Key::Unknown) input.ReleaseKey(k);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return true;
      input.PointerPress(Map({ev.button.x, ev.button.y}));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return true;
      input.PointerRelease(Map({ev.button.x, ev.button.y}));
      return true;
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) return true;
      input.PointerMove(Map({ev.motion.x, ev.motion.y}));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Only the first finger down drives the pointer; others are ignored until it lifts.
      const long long id = static_cast<long long>(ev.tfinger.fingerId);
      // Touch positions come as fractions of the window: x 0.5 in a window 800 wide becomes 400.
      // Without windowSize_ they stay fractions.
      const glm::vec2 size = windowSize_ ? windowSize_() : glm::vec2(1);
      const glm::vec2 at = Map({ev.tfinger.x * size.x, ev.tfinger.y * size.y});
      if (ev.type == SDL_FINGERDOWN) {
        // A finger turned away here never matches finger_, so its later moves and lift are ignored
        // too.
        if (finger_ != -1) return true;
        finger_ = id;
        input.PointerPress(at);
      } else if (id == finger_) {
        if (ev.type == SDL_FINGERUP) {
          input.PointerRelease(at);
          // -1 means no finger drives the pointer, which lets the next finger down take over.
          finger_ = -1;
        } else {
          input.PointerMove(at);
        }
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // Here which is a device index, as SDL_GameControllerOpen expects; in the removed event it
      // is an instance id, hence the different lookup there.
      if (SDL_IsGameController(ev.cdevice.which))
        if (auto* pad = SDL_GameControllerOpen(ev.cdevice.which)) pads_.push_back(pad);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
      SDL_GameController* pad = SDL_GameControllerFromInstanceID(ev.cdevice.which);
      auto it = std::find(pads_.begin(), pads_.end(), pad);
      // A device that was never opened here is not in the list, and nothing is closed for it.
      if (it != pads_.end()) {
        SDL_GameControllerClose(*it);
        pads_.erase(it);
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN: {
      const Key k = MapGamepadButton(ev.cbutton.button);
      if (k != Key::Unknown) input.PressKey(k);
      return true;
    }
    case SDL_CONTROLLERBUTTONUP: {
      const Key k = MapGamepadButton(ev.cbutton.button);
      if (k != Key::Unknown) input.ReleaseKey(k);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace engine::input
