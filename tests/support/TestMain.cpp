#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests read the log through LogCapture; keep the terminal quiet.
  engine::Log::SetStderr(false);
  return RUN_ALL_TESTS();
}
