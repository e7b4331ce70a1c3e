#pragma once
// The one press: a tap, a mouse click, Space and the gamepad's south button all count as the
// same press on the control that has focus. A press the interface took (a tap on a widget, the
// gamepad confirming a focused button) is not one: what lies beneath a window never hears it.
#include "engine/core/Input.h"

namespace engine::input {

inline bool PressDown(const Input& in) {
  return (in.GetPointerDown() && !in.pointerPressTaken()) ||
         (in.GetKeyDown(Key::Space) && !in.keyPressTaken(Key::Space)) ||
         (in.GetKeyDown(Key::GamepadSouth) && !in.keyPressTaken(Key::GamepadSouth));
}

inline bool PressHeld(const Input& in) {
  return (in.GetPointerHeld() && !in.pointerPressTaken()) ||
         (in.GetKey(Key::Space) && !in.keyPressTaken(Key::Space)) ||
         (in.GetKey(Key::GamepadSouth) && !in.keyPressTaken(Key::GamepadSouth));
}

}  // namespace engine::input
