#pragma once
// Timed routines as C++20 coroutines. A routine is a function returning Routine that waits with
// co_await: WaitForSeconds (game time), WaitForSecondsRealtime, NextFrame, WaitForEndOfFrame,
// WaitForFixedUpdate, WaitUntil / WaitWhile, or another Routine (runs it to its end first).
// Start one with Component::StartCoroutine; it runs at once up to its first wait. The engine
// owns running routines and destroys them with their component, so a routine may use `this`
// of its component freely. Write routines as member or free functions taking arguments by
// value: a capturing lambda's captures die before the routine does.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;

enum class WaitKind { None, Frame, Seconds, RealSeconds, EndOfFrame, FixedUpdate, Until, While };

// The scheduler's record of one started routine; shared by the routine and the ones it awaits.
struct RoutineTask {
  std::uint64_t id = 0;
  std::coroutine_handle<> current;  // innermost frame to resume
  WaitKind wait = WaitKind::None;
  double until = 0;
  std::uint64_t suspendedFrame = 0;
  std::function<bool()> predicate;
  bool stopRequested = false;
  bool done = false;
};

class Routine {
 public:
  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.continuation) {
          p.task->current = p.continuation;
          return p.continuation;
        }
        p.task->done = true;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  bool Valid() const { return static_cast<bool>(handle_); }

  // co_await another routine: it runs to its end inside this one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    handle_.promise().task = parent.promise().task;
    handle_.promise().continuation = parent;
    parent.promise().task->current = handle_;
    return handle_;
  }
  void await_resume() const {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
  }

 private:
  friend class RoutineScheduler;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  double amount = 0;
  std::function<bool()> predicate;

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};
}  // namespace detail

// Seconds of scaled game time; stalls while the time scale is 0.
inline detail::WaitAwaiter WaitForSeconds(double seconds) {
  return {WaitKind::Seconds, seconds, {}};
}
// Seconds of real (unscaled) time.
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
  return {WaitKind::RealSeconds, seconds, {}};
}
// Resumes in the next frame, after the frame updates.
inline detail::WaitAwaiter NextFrame() {
  return {WaitKind::Frame, 0, {}};
}
// Resumes after the frame has been rendered.
inline detail::WaitAwaiter WaitForEndOfFrame() {
  return {WaitKind::EndOfFrame, 0, {}};
}
// Resumes after the next physics step.
inline detail::WaitAwaiter WaitForFixedUpdate() {
  return {WaitKind::FixedUpdate, 0, {}};
}
// Resumes in the first later frame in which the condition holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {WaitKind::Until, 0, std::move(condition)};
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
  return {WaitKind::While, 0, std::move(condition)};
}

}  // namespace engine
