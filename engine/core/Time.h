#pragma once
// Frame time, scaled and real. Game time is scaled by the global time scale (0 pauses it);
// physics runs in fixed steps of scaled time.
#include <cstdint>

namespace engine {

class Time {
 public:
  static constexpr double kDefaultFixedDelta = 0.02;
  static constexpr double kMaximumDelta = 1.0 / 3.0;  // caps a frame's catch-up
  static constexpr int kMaxStepsPerFrame = 8;

  // Scaled; inside a physics step it is the fixed step.
  float deltaTime() const { return static_cast<float>(inFixedStep_ ? fixedDelta_ : delta_); }
  float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
  float fixedDeltaTime() const { return static_cast<float>(fixedDelta_); }
  // Seconds of scaled game time since start (inside a step: the step's time).
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  double unscaledTime() const { return unscaledTime_; }
  double fixedTime() const { return fixedTime_; }
  double realtimeSinceStartup() const { return unscaledTime_; }
  std::uint64_t frameCount() const { return frameCount_; }
  std::uint64_t fixedStepCount() const { return fixedSteps_; }
  bool inFixedTimeStep() const { return inFixedStep_; }

  float timeScale() const { return static_cast<float>(scale_); }
  void SetTimeScale(float scale) { scale_ = scale < 0 ? 0 : scale; }
  void SetFixedDeltaTime(double dt) { fixedDelta_ = dt > 0 ? dt : kDefaultFixedDelta; }

  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  // Fraction of a fixed step accumulated past the last one, for render interpolation.
  float interpolation() const { return static_cast<float>(accumulator_ / fixedDelta_); }

 private:
  friend class Engine;

  // Starts a frame of `realDelta` seconds and tells how many fixed steps it owes.
  int BeginFrame(double realDelta) {
    if (realDelta < 0) realDelta = 0;
    if (realDelta > kMaximumDelta) realDelta = kMaximumDelta;
    ++frameCount_;
    unscaledDelta_ = realDelta;
    unscaledTime_ += realDelta;
    delta_ = realDelta * scale_;
    time_ += delta_;
    accumulator_ += delta_;
    int steps = 0;
    while (accumulator_ + 1e-9 >= fixedDelta_ && steps < kMaxStepsPerFrame) {
      accumulator_ -= fixedDelta_;
      ++steps;
    }
    if (steps == kMaxStepsPerFrame && accumulator_ > fixedDelta_) accumulator_ = 0;
    if (accumulator_ < 0) accumulator_ = 0;
    return steps;
  }
  void BeginFixedStep() {
    inFixedStep_ = true;
    fixedTime_ += fixedDelta_;
  }
  void EndFixedStep() {
    inFixedStep_ = false;
    ++fixedSteps_;
  }

  double delta_ = 0, unscaledDelta_ = 0, time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
  double fixedDelta_ = kDefaultFixedDelta, accumulator_ = 0, scale_ = 1;
  std::uint64_t frameCount_ = 0, fixedSteps_ = 0;
  bool inFixedStep_ = false;
  int targetFrameRate_ = -1;
};

}  // namespace engine
