#pragma once
// Per-frame input state fed by the window's events or by a script. Presses are counted for one
// frame: GetKeyDown / GetPointerDown are true in the frame the press arrived.
#include <cstdint>
#include <glm/glm.hpp>
#include <set>
#include <vector>

namespace engine {

enum class Key : std::uint16_t {
  Unknown,
  Space,
  Escape,
  Enter,
  Left,
  Right,
  Up,
  Down,
  F11,
  F12,
  Backspace,
  Tab,
  A,
  D,
  M,
  P,
  R,
  S,
  W,
  GamepadSouth,
  GamepadEast,
  GamepadStart,
};

class Input {
 public:
  bool GetKey(Key k) const { return held_.count(k) != 0; }
  bool GetKeyDown(Key k) const { return down_.count(k) != 0; }
  bool GetKeyUp(Key k) const { return up_.count(k) != 0; }
  bool GetPointerDown() const { return pointerDown_; }
  bool GetPointerUp() const { return pointerUp_; }
  bool GetPointerHeld() const { return pointerHeld_; }
  // In window pixels, y down.
  glm::vec2 pointerPosition() const { return pointer_; }
  bool anyPressDown() const { return pointerDown_ || !down_.empty(); }

  // A press that a control of the interface took (the pointer on a widget, a key confirming the
  // focused control) is not the game's press (input::PressDown): it stays taken until released.
  void TakePointerPress() { pointerTaken_ = pointerHeld_; }
  bool pointerPressTaken() const { return pointerTaken_; }
  void TakeKeyPress(Key k) {
    if (held_.count(k)) taken_.insert(k);
  }
  bool keyPressTaken(Key k) const { return taken_.count(k) != 0; }

  // Fed by the window loop or a test script; takes effect for the current frame.
  void PressKey(Key k) {
    if (held_.insert(k).second) down_.insert(k);
  }
  void ReleaseKey(Key k) {
    if (held_.erase(k)) up_.insert(k);
    taken_.erase(k);
  }
  void PointerPress(glm::vec2 at) {
    pointer_ = at;
    pointerHeld_ = true;
    pointerDown_ = true;
    pointerTaken_ = false;
  }
  void PointerRelease(glm::vec2 at) {
    pointer_ = at;
    if (pointerHeld_) pointerUp_ = true;
    pointerHeld_ = false;
    pointerTaken_ = false;
  }
  void PointerMove(glm::vec2 at) { pointer_ = at; }

  // Called by the engine when a frame is over: presses last one frame.
  void EndFrame() {
    down_.clear();
    up_.clear();
    pointerDown_ = pointerUp_ = false;
  }

 private:
  std::set<Key> held_, down_, up_, taken_;
  glm::vec2 pointer_{0};
  bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false, pointerTaken_ = false;
};

}  // namespace engine
