#pragma once
#include <vector>

#include "engine/core/Random.h"

class CustomMath {
 public:
  // Draws r from 0 to 100 inclusive and answers r < winPercent.
  static bool RollByPercent(float winPercent);
  static bool RollByPercent(float winPercent, engine::IRandomSource& random);

  // Rotates left by `shift` places in place (the first `shift` elements move to the end).
  template <class T>
  static std::vector<T>& ShiftArrayLeft(std::vector<T>& arr, int shift) {
    const int n = static_cast<int>(arr.size());
    if (n <= 0) return arr;
    std::vector<T> temp(arr.size());
    for (int i = 0; i < n; ++i) temp[(i + n - (shift % n)) % n] = arr[i];
    arr = std::move(temp);
    return arr;
  }
};
