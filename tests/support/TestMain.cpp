#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "support/LogGuard.h"

int main(int argc, char** argv) {
  // Tests never open the machine's sound card or display, however they are started. With the
  // real sound driver, LeakSanitizer's tracer crashed now and then as a GL test process ended.
  // A test that wants another driver sets its own.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  // Tests read the log through LogCapture; keep the terminal quiet.
  engine::Log::SetStderr(false);
  testing_support::InstallLogGuard();
  return RUN_ALL_TESTS();
}
