#pragma once
// Counting what a run's JSON-lines journals (ads.log, games.log, ...) recorded.
#include <initializer_list>
#include <string>

#include "engine/core/Platform.h"

namespace testing_support {

// Lines of the journal at `path` that hold every one of `parts` (0 when there is no file).
inline int JournalLines(const std::string& path, std::initializer_list<const char*> parts) {
  std::string text;
  engine::ReadFile(path, text);
  int n = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    bool all = !line.empty();
    for (const char* p : parts) all = all && line.find(p) != std::string::npos;
    if (all) ++n;
    start = end + 1;
  }
  return n;
}

}  // namespace testing_support
