/*
 * Advances tweens and sequences each frame and fires their callbacks. FrameUpdate works out a
 * top-level core's new play time and passes it to Render: a single tween eases it into its plugin,
 * while a sequence eases it into a timeline point and sweeps its children there through their own
 * Render. Ending a core only sets its killed flag; the runner drops flagged cores after its walk.
 * Callbacks may create, kill or complete tweens, so the render methods look at that flag again
 * after one runs. Handles hold weak pointers; the runner or a parent sequence keeps the core
 * alive.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace tween_detail {
namespace {

// Runs a callback; a throwing callback is logged and does not stop the frame.
bool Call(Core& owner, const std::function<void()>& fn) {
  if (!fn) return !owner.killed;
  auto copy = fn;  // the callback may replace itself through a handle
  try {
    copy();
  } catch (const std::exception& e) {
    Log::Error(fmt::format("Tween callback failed: {}", e.what()));
  }
  // Read after the call, since the callback may have killed its own tween; false tells the render
  // methods to stop at once.
  return !owner.killed;
}

// A target vanished inside a step: the tween and every sequence holding it end quietly.
void EndQuietly(Core& c) {
  // Flagging this core alone would not do: Sweep stops on the sequence's own flag and would go on
  // playing the other children.
  for (Core* p = &c; p; p = p->parent) p->killed = true;
}

}  // namespace

bool Core::Alive() const {
  if (killed) return false;
  for (const auto& link : links)
    if (link.expired()) return false;
  return TargetAlive();
}

Ease Core::DefaultEase() const {
  return runner ? runner->defaultEase : Ease::OutQuad;
}

Core::Place Core::Locate(double pos) const {
  const int count = LoopCount();
  if (duration <= 0) return {loops < 0 ? 0 : count - 1, 0, true};
  // The very end belongs to the last loop at full length, not to the start of one more. With
  // duration 2 and 3 loops, position 6 gives loop 2, local 2, finished; position 5 gives loop 2,
  // local 1.
  if (loops >= 0 && pos >= FullDuration()) return {count - 1, duration, true};
  if (pos < 0) pos = 0;
  const double k = std::floor(pos / duration);
  // Capped before the cast, since an endless tween's loop index could outgrow int; the local time
  // still uses the uncapped k.
  const int loop = k > 1e9 ? 1000000000 : static_cast<int>(k);
  return {loop, pos - k * duration, false};
}

bool Core::Fire(const std::function<void()>& fn) {
  return Call(*this, fn);
}

// ---- single tweens ------------------------------------------------------------------------

bool TweenerCore::Render(double pos) {
  // Asked again here because, inside a sequence, a callback of an earlier item in the same sweep
  // may have destroyed the object after Alive passed.
  if (plugin_ && !plugin_->Alive()) {
    EndQuietly(*this);
    return false;
  }
  position = pos;
  if (!started) {
    started = true;
    // Comes before onStart, so the start value is read before that callback can change it.
    if (plugin_) plugin_->Startup();
    if (!Fire(onStart)) return false;
  }
  const Place p = Locate(pos);
  double u = duration > 0 ? p.local / duration : 1.0;
  // With 2 loops a Yoyo tween therefore finishes at u = 0, back at its start value.
  if (loopType == LoopType::Yoyo && p.loop % 2 == 1) u = 1 - u;
  const float e =
      Evaluate(ease == Ease::Unset ? DefaultEase() : ease, static_cast<float>(u), easeParam);
  if (plugin_) plugin_->Apply(e, loopType == LoopType::Incremental ? p.loop : 0);
  if (!Fire(onUpdate)) return false;

  // At the end p.loop is still the last index, so the full count is needed to credit the last
  // loop. One long step may credit several: duration 1 with 3 loops, going from 0.5 to 2.5, fires
  // onStepComplete twice.
  const int done = p.finished ? LoopCount() : p.loop;
  if (done < loopsDone) loopsDone = done;  // a sequence rewound it
  // Leaving the end arms onComplete again, so a child replayed by a looping sequence can complete
  // once more.
  if (!p.finished) completed = false;
  while (loopsDone < done) {
    ++loopsDone;
    if (!Fire(onStepComplete)) return false;
  }
  if (p.finished && !completed) {
    completed = true;
    if (!Fire(onComplete)) return false;
  }
  return true;
}

// ---- sequences ----------------------------------------------------------------------------

bool SequenceCore::TargetAlive() const {
  for (const auto& item : items_)
    if (item.tween && !item.tween->Alive()) return false;
  return true;
}

void SequenceCore::Add(double at, std::shared_ptr<Core> tween) {
  if (!tween || tween.get() == this || tween->killed || tween->parent) return;
  tween->parent = this;
  if (tween->loops < 0) tween->loops = 1;  // an endless child would never let the sequence end
  const double start = at + tween->delay;
  // Measured once, after an endless child was cut to one loop. A tween with delay 0.5 and length 2
  // added at 1 starts at 1.5 and stretches the timeline to 3.5.
  const double length = tween->FullDuration();
  items_.push_back({start, length, std::move(tween), {}});
  Extend(start + length);
}

void SequenceCore::AddCallback(double at, std::function<void()> fn) {
  // Sweep tells items apart by whether the callback is set; an empty one would be taken for a
  // tween and its null pointer followed.
  if (!fn) return;
  items_.push_back({at, 0, nullptr, std::move(fn)});
  Extend(at);
}

bool SequenceCore::Sweep(double from, double to, bool fromLoopStart) {
  if (to >= from) {
    for (size_t i = 0; i < items_.size(); ++i) {
      Item& it = items_[i];
      if (it.callback) {
        // A callback exactly at `from` already ran in the step that got there. At a loop's start
        // nothing has run yet, so one at time 0 must be let in.
        const bool reached = it.start > from || (fromLoopStart && it.start >= from);
        if (reached && it.start <= to && !Call(*this, it.callback)) return false;
        continue;
      }
      Core& c = *it.tween;
      if (it.start > to) continue;
      // Already shown at its end on an earlier step: leave the property to later tweens.
      if (c.started && it.start + it.length <= from && c.position >= it.length) continue;
      // The clamp shows a tween that was jumped over at its end: start 1 and length 2, swept from
      // 0.5 to 4, gives 2.
      c.Render(std::clamp(to - it.start, 0.0, it.length));
      if (killed) return false;
    }
  } else {
    // Reverse order, so that among tweens sharing a property the earliest one writes last.
    for (size_t i = items_.size(); i-- > 0;) {
      Item& it = items_[i];
      if (it.callback) {
        if (it.start >= to && it.start < from && !Call(*this, it.callback)) return false;
        continue;
      }
      Core& c = *it.tween;
      if (!c.started || it.start > from || it.start + it.length < to) continue;
      c.Render(std::clamp(to - it.start, 0.0, it.length));
      if (killed) return false;
    }
  }
  return !killed;
}

bool SequenceCore::Rewind() {
  for (size_t i = items_.size(); i-- > 0;) {
    Item& it = items_[i];
    if (it.tween && it.tween->started) {
      it.tween->Render(0);
      if (killed) return false;
    }
  }
  return true;
}

bool SequenceCore::Render(double pos) {
  position = pos;
  if (!started) {
    started = true;
    if (!Fire(onStart)) return false;
  }
  const Place p = Locate(pos);
  const Ease curve = ease == Ease::Unset ? DefaultEase() : ease;
  // Gives an eased point on the timeline in seconds. Eases that overshoot or go back can move it
  // backwards between steps, which is one reason Sweep works in both directions.
  auto point = [&](int loop, double local) {
    double u = duration > 0 ? local / duration : 1.0;
    if (loopType == LoopType::Yoyo && loop % 2 == 1) u = 1 - u;
    return static_cast<double>(Evaluate(curve, static_cast<float>(u), easeParam)) * duration;
  };

  if (p.loop < loop_) {  // sent back to an earlier loop (by an outer sequence)
    if (!Rewind()) return false;
    loop_ = 0;
    at_ = 0;
    fresh_ = true;
    loopsDone = 0;
  }
  // Plays out each loop that was crossed, so its callbacks are not lost. With duration 1, going
  // from 0.5 to 2.25 finishes loop 0, plays loop 1 whole and stops at 0.25 in loop 2.
  while (loop_ < p.loop) {
    const double end = point(loop_, duration);
    if (!Sweep(at_, end, fresh_)) return false;
    at_ = end;
    fresh_ = false;
    ++loop_;
    ++loopsDone;
    if (!Fire(onStepComplete)) return false;
    // A Yoyo loop carries on from where the last one stopped; marking it fresh would run a
    // callback at the turning point twice.
    if (loopType != LoopType::Yoyo) {
      if (!Rewind()) return false;
      at_ = 0;
      fresh_ = true;
    }
  }
  const double tp = point(p.loop, p.local);
  if (!Sweep(at_, tp, fresh_)) return false;
  at_ = tp;
  fresh_ = false;
  if (!Fire(onUpdate)) return false;

  if (!p.finished) {
    completed = false;
  } else if (!completed) {
    loopsDone = LoopCount();
    completed = true;
    if (!Fire(onStepComplete)) return false;
    if (!Fire(onComplete)) return false;
  }
  return true;
}

void CompleteCore(Core& c) {
  if (c.killed || c.parent || c.loops < 0) return;
  if (!c.Alive()) {
    c.killed = true;
    return;
  }
  c.delayElapsed = c.delay;
  // False means the core ended during Render: a Kill made inside a callback has already run
  // onKill, and a vanished target ends without it.
  if (!c.Render(c.FullDuration())) return;
  if (!c.killed) {
    c.killed = true;
    Call(c, c.onKill);
  }
}

void KillCore(Core& c, bool complete) {
  if (c.killed || c.parent) return;
  if (complete) CompleteCore(c);
  // After a completion the core is already flagged. An endless tween gets past this line, because
  // CompleteCore ignores it, and is simply killed.
  if (c.killed) return;
  c.killed = true;
  Call(c, c.onKill);
}

}  // namespace tween_detail

using tween_detail::Core;
using tween_detail::SequenceCore;
using tween_detail::TweenerCore;

// ---- handles ------------------------------------------------------------------------------

Tween Tween::SetRelative(bool relative) {
  return Set([&](Core& c) {
    // Ignored once started, because Startup has already used the flag to work out the change.
    if (auto* t = dynamic_cast<TweenerCore*>(&c); t && t->plugin() && !t->started)
      t->plugin()->relative = relative;
  });
}

Tween Tween::SetSnapping(bool snapping) {
  return Set([&](Core& c) {
    if (auto* t = dynamic_cast<TweenerCore*>(&c); t && t->plugin())
      t->plugin()->snapping = snapping;
  });
}

Sequence Sequence::Put(std::optional<double> at, bool join,
                       const std::shared_ptr<tween_detail::Core>& t) {
  return Set([&](Core& c) {
    auto& seq = static_cast<SequenceCore&>(c);
    // Append starts at the current end, Join at lastStart: after appending 2 seconds and then 1,
    // both the second tween and one joined to it start at 2. Insert leaves lastStart alone.
    const double start = join ? seq.lastStart : at.value_or(seq.duration);
    if (!at) seq.lastStart = start;
    seq.Add(start, t);
  });
}

Sequence Sequence::Append(const Tween& tween) {
  return Put(std::nullopt, false, tween.core());
}
Sequence Sequence::Append(const Sequence& s) {
  return Put(std::nullopt, false, s.core());
}
Sequence Sequence::Join(const Tween& tween) {
  return Put(std::nullopt, true, tween.core());
}
Sequence Sequence::Insert(float at, const Tween& tween) {
  return Put(std::max(0.0f, at), false, tween.core());
}
Sequence Sequence::AppendInterval(float seconds) {
  return Set([&](Core& c) {
    auto& seq = static_cast<SequenceCore&>(c);
    seq.Extend(seq.duration + std::max(0.0f, seconds));
  });
}
Sequence Sequence::AppendCallback(std::function<void()> fn) {
  return Set([&](Core& c) {
    auto& seq = static_cast<SequenceCore&>(c);
    seq.AddCallback(seq.duration, std::move(fn));
  });
}
Sequence Sequence::InsertCallback(float at, std::function<void()> fn) {
  return Set([&](Core& c) {
    static_cast<SequenceCore&>(c).AddCallback(std::max(0.0f, at), std::move(fn));
  });
}

// ---- runner -------------------------------------------------------------------------------

TweenRunner::~TweenRunner() = default;

TweenRunner& TweenRunner::Of(Engine& engine) {
  if (auto* runner = engine.GetSubsystem<TweenRunner>()) return *runner;
  return engine.AddSubsystem<TweenRunner>();
}

Tween TweenRunner::Add(std::unique_ptr<tween_detail::Plugin> plugin, float duration) {
  // The plugin may be null; the tween then only keeps time and fires callbacks.
  auto core = std::make_shared<TweenerCore>(std::move(plugin));
  core->duration = std::max(0.0f, duration);
  core->runner = this;
  pending_.push_back(core);
  return Tween(core);
}

Sequence TweenRunner::AddSequence() {
  auto core = std::make_shared<SequenceCore>();
  core->runner = this;
  pending_.push_back(core);
  return Sequence(core);
}

void TweenRunner::Merge() {
  for (auto& c : pending_)
    if (!c->killed && !c->parent) active_.push_back(std::move(c));
  pending_.clear();
}

void TweenRunner::FrameUpdate(float dt, float unscaledDt) {
  Merge();
  // New tweens go to pending_ and ended ones are only flagged, so active_ keeps its elements
  // while we walk it.
  for (size_t i = 0; i < active_.size(); ++i) {
    Core& c = *active_[i];
    if (c.killed || c.parent) continue;
    // Comes before the pause check, so a paused tween whose object is gone is still dropped.
    if (!c.Alive()) {
      c.killed = true;  // the target is gone: end without callbacks
      continue;
    }
    if (c.paused) continue;
    double step = c.unscaled ? unscaledDt : dt;
    // With time stopped a started tween has nothing new to show, but a new one still gets its
    // first step.
    if (step <= 0 && c.started) continue;
    if (c.delayElapsed < c.delay) {
      c.delayElapsed += static_cast<float>(step);
      if (c.delayElapsed < c.delay) continue;
      // The rest of the step is played at once: delay 0.5, elapsed 0.4 and a step of 0.2 leave
      // 0.1.
      step = c.delayElapsed - c.delay;
    }
    const double pos = std::min(c.position + step, c.FullDuration());
    if (!c.Render(pos)) continue;
    if (c.completed && !c.killed) {
      c.killed = true;
      tween_detail::Call(c, c.onKill);
    }
  }
  std::erase_if(active_, [](const auto& c) { return c->killed || c->parent; });
}

template <class Match>
int TweenRunner::KillWhere(Match&& match, bool complete) {
  // Collected first, because kill callbacks may create tweens and grow pending_ during the walk. A
  // hit that another hit's callback ends is still counted.
  std::vector<std::shared_ptr<Core>> hits;
  for (const auto* list : {&active_, &pending_})
    for (const auto& c : *list)
      if (!c->killed && !c->parent && match(*c)) hits.push_back(c);
  for (const auto& c : hits) tween_detail::KillCore(*c, complete);
  return static_cast<int>(hits.size());
}

int TweenRunner::Kill(const void* target, bool complete) {
  // Tweens without a target store null, so a null key would match them all; the empty id below is
  // refused likewise.
  if (!target) return 0;
  return KillWhere([&](const Core& c) { return c.target == target; }, complete);
}

int TweenRunner::Kill(std::string_view id, bool complete) {
  if (id.empty()) return 0;
  return KillWhere([&](const Core& c) { return c.id == id; }, complete);
}

int TweenRunner::Complete(const void* target) {
  if (!target) return 0;
  std::vector<std::shared_ptr<Core>> hits;
  for (const auto* list : {&active_, &pending_})
    for (const auto& c : *list)
      if (!c->killed && !c->parent && c->target == target && c->loops >= 0) hits.push_back(c);
  for (const auto& c : hits) tween_detail::CompleteCore(*c);
  return static_cast<int>(hits.size());
}

void TweenRunner::KillAll() {
  // The cores stay listed until the next FrameUpdate, which is why ActiveCount has to filter.
  for (const auto* list : {&active_, &pending_})
    for (const auto& c : *list) c->killed = true;
}

size_t TweenRunner::ActiveCount() const {
  size_t n = 0;
  for (const auto* list : {&active_, &pending_})
    for (const auto& c : *list)
      if (!c->killed && !c->parent) ++n;
  return n;
}

// ---- shorthands ---------------------------------------------------------------------------

TweenRunner& Tweens() {
  return TweenRunner::Of(Engine::Get());
}
Sequence CreateSequence() {
  return Tweens().AddSequence();
}

// The wait is the duration of a tween that moves nothing, and `fn` is its completion. Killing it
// drops the call; completing it runs `fn` at once.
Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
  return Tweens()
      .Add(nullptr, delay)
      .SetEase(Ease::Linear)
      .SetUpdate(ignoreTimeScale)
      .OnComplete(std::move(fn));
}

int KillTweens(const void* target, bool complete) {
  return Tweens().Kill(target, complete);
}
int KillTweens(std::string_view id, bool complete) {
  return Tweens().Kill(id, complete);
}
int CompleteTweens(const void* target) {
  return Tweens().Complete(target);
}

}  // namespace engine
