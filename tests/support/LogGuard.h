#pragma once
// Every test runs under a log guard: an error line (a caught exception, the physics guard
// restoring a body, any Log::Error) fails the test unless the test declared it expected.
#include <string>
#include <string_view>

namespace testing_support {

// For the rest of the running test, error lines containing `text` are expected; the test fails
// if none was logged by its end.
void ExpectLogError(std::string text);
// Like ExpectLogError, without requiring the line to appear (for errors a test may or may not
// provoke, such as a device that is missing on one machine and present on another).
void AllowLogError(std::string text);

// Installs the guard for every test of the program (called from main).
void InstallLogGuard();

}  // namespace testing_support
