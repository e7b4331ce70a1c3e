#pragma once
// The game stands still while its window has no focus. Losing focus tells every component
// (focus off, then pause on) once, however many focus events the window system sends;
// regaining it tells them the reverse. The main loop skips frames while paused.
#include "engine/core/Engine.h"

namespace engine {

class FocusPause {
 public:
  explicit FocusPause(Engine& engine) : engine_(engine) {}

  void FocusLost() {
    if (paused_) return;
    paused_ = true;
    engine_.NotifyFocus(false);
    engine_.NotifyPause(true);
  }
  void FocusGained() {
    if (!paused_) return;
    paused_ = false;
    engine_.NotifyFocus(true);
    engine_.NotifyPause(false);
  }
  bool paused() const { return paused_; }

 private:
  Engine& engine_;
  bool paused_ = false;
};

}  // namespace engine
