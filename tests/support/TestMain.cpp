#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/LogGuard.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests read the log through LogCapture; keep the terminal quiet.
  engine::Log::SetStderr(false);
  testing_support::InstallLogGuard();
  return RUN_ALL_TESTS();
}
