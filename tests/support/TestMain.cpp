#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "support/LogGuard.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define HORSEGAME_LEAK_CHECK 1
#endif
#endif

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
  const int result = RUN_ALL_TESTS();
#ifdef HORSEGAME_LEAK_CHECK
  // The leak check runs here, while the drivers' threads are idle, not among the exit handlers
  // that stop them: LeakSanitizer's tracer has crashed, rarely, as a GL test process ended. A leak
  // still ends the process with the sanitizer's exit code; the check at exit is then skipped.
  __lsan_do_leak_check();
#endif
  return result;
}
