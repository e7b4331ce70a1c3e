#pragma once
// Tweens: values moved over time along an ease, run by the TweenRunner subsystem after the
// frame updates (scaled tweens by the game's frame time, unscaled ones by real time).
//
// A tween starts playing by itself: settings chained right after creation (SetEase, SetLoops,
// SetDelay, OnComplete...) apply before its first step, and its start value is read when it
// first steps, after its delay. When it ends it is dropped; handles to it then read inactive and
// ignore calls. A tween whose target object is destroyed ends quietly: no completion, no kill
// callback. Sequences own the tweens put into them and play them on one timeline.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
  Restart,     // every loop runs again from the start value
  Yoyo,        // every other loop runs backwards
  Incremental  // every loop continues from where the last one ended
};

class TweenRunner;

namespace tween_detail {

class SequenceCore;

// What a tween moves: reads its start when the tween first steps and writes eased values.
class Plugin {
 public:
  virtual ~Plugin() = default;
  virtual bool Alive() const = 0;
  virtual void Startup() = 0;
  // `e` is the eased fraction of the current loop; `loop` counts finished incremental loops.
  virtual void Apply(float e, int loop) = 0;
  bool relative = false;
  bool snapping = false;
};

class Core {
 public:
  virtual ~Core() = default;

  // Settings.
  float duration = 0;
  float delay = 0;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::Unset;
  std::optional<float> easeParam;
  bool unscaled = false;
  const void* target = nullptr;  // what KillTweens(target) matches
  std::string id;
  std::vector<std::weak_ptr<const void>> links;  // the tween ends quietly when one expires
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  // State.
  bool killed = false;
  bool paused = false;
  bool started = false;
  bool completed = false;
  float delayElapsed = 0;
  double position = 0;  // seconds played since the delay ended
  int loopsDone = 0;
  SequenceCore* parent = nullptr;
  const TweenRunner* runner = nullptr;  // owns it (through a sequence, perhaps); gives defaults

  double FullDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(duration) * (loops == 0 ? 1 : loops);
  }
  int LoopCount() const { return loops == 0 ? 1 : loops; }
  bool Alive() const;
  virtual bool TargetAlive() const { return true; }
  // Shows the tween at `pos` seconds of its own play time (0..FullDuration), firing the
  // callbacks passed on the way. Returns false when a callback killed it.
  virtual bool Render(double pos) = 0;
  virtual Ease DefaultEase() const;

 protected:
  // Loop index, time inside that loop and whether `pos` is the very end.
  struct Place {
    int loop;
    double local;
    bool finished;
  };
  Place Locate(double pos) const;
  bool Fire(const std::function<void()>& fn);  // false when the callback killed the tween
};

class TweenerCore final : public Core {
 public:
  explicit TweenerCore(std::unique_ptr<Plugin> plugin) : plugin_(std::move(plugin)) {}
  bool TargetAlive() const override { return !plugin_ || plugin_->Alive(); }
  bool Render(double pos) override;
  Plugin* plugin() const { return plugin_.get(); }

 private:
  std::unique_ptr<Plugin> plugin_;
};

class SequenceCore final : public Core {
 public:
  struct Item {
    double start;  // on the timeline, after the child's own delay
    double length;
    std::shared_ptr<Core> tween;  // or
    std::function<void()> callback;
  };

  bool TargetAlive() const override;
  bool Render(double pos) override;
  Ease DefaultEase() const override { return Ease::Linear; }

  void Add(double at, std::shared_ptr<Core> tween);
  void AddCallback(double at, std::function<void()> fn);
  void Extend(double to) {
    if (to > duration) duration = static_cast<float>(to);
  }
  double lastStart = 0;  // where the last appended tween began, for Join

 private:
  // Moves the timeline from `from` to `to` inside one loop.
  bool Sweep(double from, double to, bool fromLoopStart);
  bool Rewind();

  std::vector<Item> items_;
  int loop_ = 0;
  double at_ = 0;
  bool fresh_ = true;  // nothing of the current loop has been shown yet
};

}  // namespace tween_detail

// Chainable settings shared by tween and sequence handles. Calls on an ended tween do nothing.
template <class Self>
class TweenControls {
 public:
  bool IsActive() const {
    auto c = core_.lock();
    return c && !c->killed;
  }
  bool IsPlaying() const {
    auto c = core_.lock();
    return c && !c->killed && !c->paused;
  }
  // Seconds played since the delay ended.
  double Elapsed() const {
    auto c = core_.lock();
    return c ? c->position : 0;
  }
  float Duration() const {
    auto c = core_.lock();
    return c ? c->duration : 0;
  }

  Self SetEase(Ease ease) {
    return Set([&](auto& c) { c.ease = ease; });
  }
  // `param`: overshoot of the Back eases, passes of the Flash eases.
  Self SetEase(Ease ease, float param) {
    return Set([&](auto& c) {
      c.ease = ease;
      c.easeParam = param;
    });
  }
  // `loops` -1 loops forever.
  Self SetLoops(int loops, LoopType type = LoopType::Restart) {
    return Set([&](auto& c) {
      if (!c.parent) c.loops = loops < -1 ? -1 : loops;
      c.loopType = type;
    });
  }
  Self SetDelay(float seconds) {
    return Set([&](auto& c) { c.delay = seconds < 0 ? 0 : seconds; });
  }
  // true: runs on real time, unaffected by the time scale.
  Self SetUpdate(bool unscaledTime) {
    return Set([&](auto& c) { c.unscaled = unscaledTime; });
  }
  Self SetTarget(const void* target) {
    return Set([&](auto& c) { c.target = target; });
  }
  Self SetId(std::string id) {
    return Set([&](auto& c) { c.id = std::move(id); });
  }
  // Ends the tween quietly when `owner` is destroyed (its callbacks would reach a dead object).
  Self SetLink(const Object& owner) {
    return Set([&](auto& c) { c.links.push_back(owner.LifeToken()); });
  }
  Self OnStart(std::function<void()> fn) {
    return Set([&](auto& c) { c.onStart = std::move(fn); });
  }
  Self OnUpdate(std::function<void()> fn) {
    return Set([&](auto& c) { c.onUpdate = std::move(fn); });
  }
  Self OnStepComplete(std::function<void()> fn) {
    return Set([&](auto& c) { c.onStepComplete = std::move(fn); });
  }
  Self OnComplete(std::function<void()> fn) {
    return Set([&](auto& c) { c.onComplete = std::move(fn); });
  }
  Self OnKill(std::function<void()> fn) {
    return Set([&](auto& c) { c.onKill = std::move(fn); });
  }

  Self Pause() {
    return Set([](auto& c) { c.paused = true; });
  }
  Self Play() {
    return Set([](auto& c) { c.paused = false; });
  }
  // Jumps to the end, runs the completion and ends. Endless tweens cannot complete: nothing.
  void Complete();
  // Ends where it stands (with `complete`: completes first). A tween inside a sequence is
  // controlled by the sequence and ignores this.
  void Kill(bool complete = false);

  std::shared_ptr<tween_detail::Core> core() const { return core_.lock(); }

 protected:
  TweenControls() = default;
  explicit TweenControls(std::weak_ptr<tween_detail::Core> core) : core_(std::move(core)) {}
  template <class F>
  Self Set(F&& f) {
    if (auto c = core_.lock(); c && !c->killed) f(*c);
    return static_cast<Self&>(*this);
  }
  std::weak_ptr<tween_detail::Core> core_;
};

// A single tween (or a delayed call).
class Tween : public TweenControls<Tween> {
 public:
  Tween() = default;
  explicit Tween(std::weak_ptr<tween_detail::Core> core) : TweenControls(std::move(core)) {}
  // The end value is an offset from the start value.
  Tween SetRelative(bool relative = true);
  Tween SetSnapping(bool snapping = true);
};

// Tweens and callbacks on one timeline. Put tweens in before the sequence first steps.
class Sequence : public TweenControls<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(std::weak_ptr<tween_detail::Core> core) : TweenControls(std::move(core)) {}
  Sequence Append(const Tween& tween);
  Sequence Append(const Sequence& sequence);
  Sequence Join(const Tween& tween);  // starts with the last appended one
  Sequence Insert(float at, const Tween& tween);
  Sequence AppendInterval(float seconds);
  Sequence AppendCallback(std::function<void()> fn);
  Sequence InsertCallback(float at, std::function<void()> fn);

 private:
  Sequence Put(std::optional<double> at, bool join, const std::shared_ptr<tween_detail::Core>& t);
};

// Advances every playing tween once per frame.
class TweenRunner : public Subsystem {
 public:
  ~TweenRunner() override;
  void FrameUpdate(float dt, float unscaledDt) override;

  // The runner of `engine`, added when missing. Register it before the first frame: adding a
  // subsystem while the engine walks its subsystems is not allowed.
  static TweenRunner& Of(Engine& engine);

  // New tweens join the playing list at the start of the next step.
  Tween Add(std::unique_ptr<tween_detail::Plugin> plugin, float duration);
  Sequence AddSequence();

  // Ends (optionally completes) the top-level tweens whose target or id matches; returns how many.
  int Kill(const void* target, bool complete = false);
  int Kill(std::string_view id, bool complete = false);
  int Complete(const void* target);
  // Ends every tween without callbacks (scene teardown, tests).
  void KillAll();
  // Top-level tweens still playing or waiting to start.
  size_t ActiveCount() const;

  Ease defaultEase = Ease::OutQuad;

 private:
  template <class Match>
  int KillWhere(Match&& match, bool complete);
  void Merge();

  std::vector<std::shared_ptr<tween_detail::Core>> active_;
  std::vector<std::shared_ptr<tween_detail::Core>> pending_;
};

// Shorthands on the running engine's runner.
TweenRunner& Tweens();
Sequence CreateSequence();
// Calls `fn` after `delay` seconds, on real time unless ignoreTimeScale is false. A call that
// touches an object should be bound to it with SetLink(object), or it outlives the object.
Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = true);
// A float from `from` to `to` handed to `fn` on every step.
Tween TweenFloat(float from, float to, float duration, std::function<void(float)> fn);
int KillTweens(const void* target, bool complete = false);
int KillTweens(std::string_view id, bool complete = false);
int CompleteTweens(const void* target);

// ---- template members --------------------------------------------------------------------

namespace tween_detail {
void CompleteCore(Core& c);
void KillCore(Core& c, bool complete);
}  // namespace tween_detail

template <class Self>
void TweenControls<Self>::Complete() {
  if (auto c = core_.lock(); c && !c->killed) tween_detail::CompleteCore(*c);
}

template <class Self>
void TweenControls<Self>::Kill(bool complete) {
  if (auto c = core_.lock(); c && !c->killed) tween_detail::KillCore(*c, complete);
}

}  // namespace engine
