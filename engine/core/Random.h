#pragma once
// Seedable random source. Game code draws through IRandomSource so tests can inject draws.
#include <cstdint>
#include <random>

namespace engine {

class IRandomSource {
 public:
  virtual ~IRandomSource() = default;
  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  virtual int Range(int minInclusive, int maxExclusive) = 0;
};

class Random final : public IRandomSource {
 public:
  explicit Random(std::uint64_t seed = std::random_device{}()) : seed_(seed), gen_(seed) {}
  void Seed(std::uint64_t seed) {
    seed_ = seed;
    gen_.seed(seed);
  }
  std::uint64_t seed() const { return seed_; }

  int Range(int minInclusive, int maxExclusive) override {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(gen_);
  }
  // Uniform float in [min, max].
  float Range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(gen_);
  }
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::uint64_t seed_;
  std::mt19937_64 gen_;
};

}  // namespace engine
