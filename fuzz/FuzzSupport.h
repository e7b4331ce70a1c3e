#pragma once
// Shared by the fuzz programs: a scratch folder of their own and a hard stop that prints why.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz_support {

// A fresh folder for this process; readers that take a path get their bytes through it.
inline const std::string& ScratchDir() {
  static const std::string dir = [] {
    auto d =
        std::filesystem::temp_directory_path() / ("horsegame-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d.string();
  }();
  return dir;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

[[noreturn]] inline void Fail(const char* what, const std::string& a = {},
                              const std::string& b = {}) {
  std::fprintf(stderr, "%s\n--- first ---\n%s\n--- second ---\n%s\n", what, a.c_str(), b.c_str());
  std::abort();
}

}  // namespace fuzz_support
