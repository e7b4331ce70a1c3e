/*
 * Holds a colour as four floats, with named constants and conversion of its red, green and blue to
 * bytes and hex text. Nothing clamps the stored channels; ToByte does so on conversion.
 */
#pragma once
// An RGBA colour with float channels in 0..1.
#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

namespace engine {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  // Green is 235/255 and blue 4/255, so ToHexRGB gives FFEB04.
  static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color Magenta() { return {1, 0, 1, 1}; }
  static constexpr Color Cyan() { return {0, 1, 1, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  friend bool operator==(const Color&, const Color&) = default;
};

// Rounds before clamping: 0.2 gives 51, while 1.2 gives 306 and is cut to 255.
inline int ToByte(float channel) {
  return std::clamp(static_cast<int>(std::nearbyint(channel * 255.0f)), 0, 255);
}

// Six upper-case hex digits of red, green and blue.
inline std::string ToHexRGB(const Color& c) {
  return fmt::format("{:02X}{:02X}{:02X}", ToByte(c.r), ToByte(c.g), ToByte(c.b));
}

}  // namespace engine
