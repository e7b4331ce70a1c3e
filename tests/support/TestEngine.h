#pragma once
// A fresh engine in a fresh data folder for each test.
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace testing_support {

inline std::string FreshDir(const std::string& name) {
  namespace fs = std::filesystem;
  auto dir = fs::temp_directory_path() / ("horsegame-test-" + std::to_string(::getpid())) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

// The physics settings this test program's engines are made with, defined once per program:
// the engine's defaults in the engine's tests (tests/engine/ProgramSettings.cpp), the game's
// tuning in the game's (tests/game/ProgramSettings.cpp).
engine::PhysicsSettings ProgramPhysics();

class TestEngine {
 public:
  explicit TestEngine(const std::string& name = "engine", std::uint64_t seed = 1,
                      const engine::PhysicsSettings& physics = ProgramPhysics())
      : dir_(FreshDir(name)), engine_(engine::EngineConfig{dir_, seed, false, physics}) {}
  engine::Engine& operator*() { return engine_; }
  engine::Engine* operator->() { return &engine_; }
  engine::Engine& get() { return engine_; }
  const std::string& dir() const { return dir_; }
  // Frames of 1/60 s.
  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine_.Frame(dt);
  }

 private:
  std::string dir_;
  engine::Engine engine_;
};

}  // namespace testing_support
