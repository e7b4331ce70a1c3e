#pragma once
// A fresh engine in a fresh data folder for each test.
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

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

class TestEngine {
 public:
  explicit TestEngine(const std::string& name = "engine", std::uint64_t seed = 1)
      : dir_(FreshDir(name)), engine_(engine::EngineConfig{dir_, seed, false}) {}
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
