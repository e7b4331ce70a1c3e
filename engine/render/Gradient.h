#pragma once
// A colour gradient over 0..1 given by keys; between keys the colour is blended linearly,
// outside them it holds the nearest key. Used for particle colour over lifetime and by the game.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Color.h"

namespace engine::render {

inline Color Lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

inline Color operator*(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

struct Gradient {
  struct Key {
    float time;
    Color color;
  };
  std::vector<Key> keys;  // in increasing time

  Gradient() = default;
  Gradient(std::initializer_list<Key> k) : keys(k) {}

  Color Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
      if (t <= keys[i].time) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        const float span = b.time - a.time;
        return span > 0 ? Lerp(a.color, b.color, (t - a.time) / span) : b.color;
      }
    }
    return keys.back().color;
  }
};

}  // namespace engine::render
