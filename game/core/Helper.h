#pragma once
#include "engine/core/Engine.h"

// Keeps the screen awake while the game runs.
class Helper : public engine::Component {
 public:
  static constexpr int kNeverSleep = -1;
  void Start() override { SetSleepTimeout(kNeverSleep); }
  void SetSleepTimeout(int sleepTimeout) { engine().platform().SetSleepTimeout(sleepTimeout); }
};
