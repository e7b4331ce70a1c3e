#pragma once
// How deeply a JSON text nests, found by one pass over its bytes before any parser sees it: the
// parsers and the code that walks their documents recurse, so a file of tens of thousands of
// nested arrays (a damaged or hostile save, level or config) would overflow the stack.
#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

// Files the game reads nest a handful of levels; nothing it writes comes near this.
inline constexpr int kMaxJsonDepth = 64;

// The byte offset at which `text` first nests deeper than `maxDepth` arrays and objects
// (brackets inside strings do not count), or nothing when it never does.
std::optional<size_t> JsonTooDeepAt(std::string_view text, int maxDepth = kMaxJsonDepth);

}  // namespace engine
