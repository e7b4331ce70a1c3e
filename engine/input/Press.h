#pragma once
// The one press: a tap, a mouse click, Space and the gamepad's south button all count as the
// same press on the control that has focus.
#include "engine/core/Input.h"

namespace engine::input {

inline bool PressDown(const Input& in) {
  return in.GetPointerDown() || in.GetKeyDown(Key::Space) || in.GetKeyDown(Key::GamepadSouth);
}

inline bool PressHeld(const Input& in) {
  return in.GetPointerHeld() || in.GetKey(Key::Space) || in.GetKey(Key::GamepadSouth);
}

}  // namespace engine::input
