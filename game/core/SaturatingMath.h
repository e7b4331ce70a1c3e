#pragma once
// Arithmetic on the counters the save holds (coins, the level index, upgrade levels, keys). The
// file is outside input and may hold any 32-bit value, so a step past the end stays at the end:
// a balance never wraps to a debt, a level number never turns negative.
#include <cstdint>
#include <limits>

namespace Utilities {

constexpr std::int32_t ClampToInt32(std::int64_t v) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v < kMin ? kMin : v > kMax ? kMax : v);
}

constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  return ClampToInt32(std::int64_t{a} + b);
}

constexpr std::int32_t SaturatingSub(std::int32_t a, std::int32_t b) {
  return ClampToInt32(std::int64_t{a} - b);
}

constexpr std::int32_t SaturatingMul(std::int32_t a, std::int32_t b) {
  return ClampToInt32(std::int64_t{a} * b);
}

}  // namespace Utilities
