#pragma once
// Runs timed routines and delayed calls for the engine; components reach it through their own
// StartCoroutine / Invoke operations.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;
class Time;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();

  std::uint64_t Start(Component& owner, Routine routine);
  void Stop(std::uint64_t id);
  void StopAll(const Component& owner);
  bool IsRunning(std::uint64_t id) const;
  size_t Count() const;

  // Resume points in the frame.
  void ResumeAfterFixedStep();
  void ResumeFrame();
  void ResumeEndOfFrame();

  void Invoke(Component& owner, std::string name, double delay, double repeat,
              std::function<void()> fn);
  void CancelInvoke(const Component& owner, std::string_view name, bool all);
  bool IsInvoking(const Component& owner, std::string_view name, bool any) const;
  void RunInvokes();
  void ForgetOwner(const Component& owner);  // the component is being destroyed

  // The wait a routine is entering; set by the awaiters.
  void NoteWait(RoutineTask& task, WaitKind kind, double amount, std::function<bool()> pred);

  static RoutineScheduler* Current();

 private:
  struct Entry {
    std::unique_ptr<RoutineTask> task;
    Routine routine;
    const Component* owner;
    bool running = false;
    bool dead = false;
  };
  struct Call {
    const Component* owner;
    std::weak_ptr<const void> life;
    std::string name;
    double due;
    double repeat;
    std::function<void()> fn;
    bool cancelled = false;
  };

  void Resume(Entry& e);
  void Finish(Entry& e);
  bool Ready(const RoutineTask& t) const;
  template <class Pred>
  void ResumeWhere(Pred pred);
  void Compact();

  const Time& time_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<Call> calls_;
  std::uint64_t nextId_ = 1;
  int iterating_ = 0;
  int callDepth_ = 0;
};

}  // namespace engine
