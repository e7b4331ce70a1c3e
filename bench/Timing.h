#pragma once
// Wall-clock timing of one call, for benchmarks that keep their own per-frame samples.
#include <chrono>

namespace bench {

// Microseconds `f` takes.
template <class F>
double MicrosOf(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace bench
