/*
 * Drives coroutines and delayed calls from the engine's clock. Start runs a routine up to its
 * first wait; the awaiter then reports that wait through NoteWait, and one of the three resume
 * passes picks the routine up once its condition is met. Finished entries are only marked dead
 * while a pass is looping and are erased when the outermost loop ends, so indexes stay good when
 * routines start or stop others. Delayed calls live in a separate list with the same
 * mark-then-erase scheme.
 */
#include "engine/core/Scheduler.h"

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
RoutineScheduler* g_running = nullptr;  // the scheduler whose routine is executing
}

RoutineScheduler* RoutineScheduler::Current() {
  return g_running;
}

// Runs inside Resume, which has set the current scheduler. It records h as the frame to resume,
// which may be a routine nested several awaits deep.
void detail::WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  RoutineTask& task = *h.promise().task;
  task.current = h;
  if (RoutineScheduler* s = RoutineScheduler::Current()) s->NoteWait(task, kind, amount, predicate);
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_) e->routine = Routine();
}

std::uint64_t RoutineScheduler::Start(Component& owner, Routine routine) {
  // Ids start at 1, so 0 can stand for "nothing started".
  if (!routine.Valid()) return 0;
  auto entry = std::make_unique<Entry>();
  entry->task = std::make_unique<RoutineTask>();
  entry->task->id = nextId_++;
  entry->routine = std::move(routine);
  entry->owner = &owner;
  auto h = entry->routine.handle_;
  h.promise().task = entry->task.get();
  entry->task->current = h;
  // Copied out because a routine that ends without waiting is finished and erased inside Resume,
  // taking its task with it.
  const std::uint64_t id = entry->task->id;
  Entry& ref = *entry;
  entries_.push_back(std::move(entry));
  Resume(ref);
  return id;
}

void RoutineScheduler::NoteWait(RoutineTask& task, WaitKind kind, double amount,
                                std::function<bool()> pred) {
  task.wait = kind;
  task.suspendedFrame = time_.frameCount();
  task.predicate = std::move(pred);
  switch (kind) {
    case WaitKind::Seconds:
      task.until = time_.time() + amount;
      break;
    case WaitKind::RealSeconds:
      task.until = time_.unscaledTime() + amount;
      break;
    case WaitKind::FixedUpdate:
      // Here until holds a step count, not a time. A wait noted at count 7 is over when the count
      // reaches 8.
      task.until = static_cast<double>(time_.fixedStepCount());
      break;
    default:
      task.until = 0;
  }
}

void RoutineScheduler::Resume(Entry& e) {
  if (e.dead) return;
  e.running = true;
  e.task->wait = WaitKind::None;
  // Restored afterwards because a running routine may start another one, which nests a second
  // Resume inside this one.
  RoutineScheduler* previous = g_running;
  g_running = this;
  e.task->current.resume();
  g_running = previous;
  e.running = false;
  // A routine that asked to stop itself is destroyed only here, once it has suspended; a
  // coroutine's frame must not be destroyed while it is executing.
  if (e.task->done || e.task->stopRequested) Finish(e);
}

void RoutineScheduler::Finish(Entry& e) {
  if (e.dead) return;
  if (e.task->done) {
    // An error in an awaited routine is rethrown in the one awaiting it, so whatever nobody caught
    // ends up in the outermost promise.
    if (auto err = e.routine.handle_.promise().error) {
      try {
        std::rethrow_exception(err);
      } catch (const std::exception& ex) {
        Log::Error(fmt::format("Routine on '{}' failed: {}",
                               e.owner->IsAlive() ? e.owner->gameObject().name() : "?", ex.what()));
      } catch (...) {
        Log::Error("Routine failed with an unknown error");
      }
    }
  }
  // Set before the frames go, so that a destructor which stops this routine again finds it already
  // dead.
  e.dead = true;
  e.routine = Routine();  // destroys the frames (and the ones it was awaiting)
  if (iterating_ == 0) Compact();
}

void RoutineScheduler::Stop(std::uint64_t id) {
  for (auto& e : entries_) {
    if (e->dead || e->task->id != id) continue;
    if (e->running)
      e->task->stopRequested = true;
    else
      Finish(*e);
    // Leaves at once, since Finish may have erased from the vector being looped over.
    return;
  }
}

void RoutineScheduler::StopAll(const Component& owner) {
  // Holds off Compact while the loop indexes entries_, as Finish would otherwise erase under it.
  ++iterating_;
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (e.dead || e.owner != &owner) continue;
    if (e.running)
      e.task->stopRequested = true;
    else
      Finish(e);
  }
  if (--iterating_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const {
  for (const auto& e : entries_)
    if (!e->dead && e->task->id == id) return true;
  return false;
}

size_t RoutineScheduler::Count() const {
  size_t n = 0;
  for (const auto& e : entries_) n += e->dead ? 0 : 1;
  return n;
}

bool RoutineScheduler::Ready(const RoutineTask& t) const {
  // Keeps a wait of zero seconds, or a condition that already holds, from resuming in the frame it
  // began.
  const bool laterFrame = t.suspendedFrame < time_.frameCount();
  switch (t.wait) {
    case WaitKind::Frame:
      return laterFrame;
    case WaitKind::Seconds:
      return laterFrame && time_.time() >= t.until;
    case WaitKind::RealSeconds:
      return laterFrame && time_.unscaledTime() >= t.until;
    case WaitKind::Until:
      // Without a predicate, WaitUntil never becomes ready, while WaitWhile below is ready in the
      // next frame.
      return laterFrame && t.predicate && t.predicate();
    case WaitKind::While:
      return laterFrame && !(t.predicate && t.predicate());
    default:
      return false;
  }
}

template <class Pred>
void RoutineScheduler::ResumeWhere(Pred pred) {
  ++iterating_;
  // Fixed up front, so routines started during the pass are left for a later one. Growth of the
  // vector moves only the pointers, so e stays good.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = *entries_[i];
    if (e.dead || e.running || e.task->stopRequested) continue;
    if (pred(*e.task)) Resume(e);
  }
  if (--iterating_ == 0) Compact();
}

void RoutineScheduler::ResumeAfterFixedStep() {
  const double steps = static_cast<double>(time_.fixedStepCount());
  ResumeWhere(
      [&](const RoutineTask& t) { return t.wait == WaitKind::FixedUpdate && steps > t.until; });
}

void RoutineScheduler::ResumeFrame() {
  ResumeWhere([&](const RoutineTask& t) { return Ready(t); });
}

void RoutineScheduler::ResumeEndOfFrame() {
  // No later-frame test: a routine that begins this wait during a frame's updates resumes at the
  // end of that same frame.
  ResumeWhere([](const RoutineTask& t) { return t.wait == WaitKind::EndOfFrame; });
}

void RoutineScheduler::Compact() {
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->dead; });
}

// ---- delayed calls --------------------------------------------------------------------------

void RoutineScheduler::Invoke(Component& owner, std::string name, double delay, double repeat,
                              std::function<void()> fn) {
  calls_.push_back(Call{&owner, owner.LifeToken(), std::move(name), time_.time() + delay, repeat,
                        std::move(fn)});
}

void RoutineScheduler::CancelInvoke(const Component& owner, std::string_view name, bool all) {
  // Only marks the calls, because a delayed call may cancel others while RunInvokes is indexing
  // the list.
  for (auto& c : calls_)
    if (c.owner == &owner && (all || c.name == name)) c.cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Component& owner, std::string_view name, bool any) const {
  for (const auto& c : calls_)
    if (!c.cancelled && c.owner == &owner && !c.life.expired() && (any || c.name == name))
      return true;
  return false;
}

void RoutineScheduler::ForgetOwner(const Component& owner) {
  CancelInvoke(owner, {}, true);
}

void RoutineScheduler::RunInvokes() {
  ++callDepth_;
  const size_t count = calls_.size();
  for (size_t i = 0; i < count; ++i) {
    if (calls_[i].cancelled || calls_[i].life.expired() || time_.time() < calls_[i].due) continue;
    auto fn = calls_[i].fn;  // the call may add calls and move the list
    // Settled before the call runs, so a call that cancels itself isn't rescheduled. The next time
    // counts from the due time, not from now: due 1.0 with repeat 0.5, run at 1.2, is next due at
    // 1.5. Each pass runs a call at most once, so a late one catches up over several passes.
    if (calls_[i].repeat > 0)
      calls_[i].due += calls_[i].repeat;
    else
      calls_[i].cancelled = true;
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Error(fmt::format("Delayed call failed: {}", e.what()));
    }
  }
  // Erases only at the outermost level, in case a call runs this function again.
  if (--callDepth_ == 0)
    std::erase_if(calls_, [](const Call& c) { return c.cancelled || c.life.expired(); });
}

}  // namespace engine
