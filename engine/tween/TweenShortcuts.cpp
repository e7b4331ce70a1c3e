/*
 * Builds ready-made tweens for transforms, colours and plain values. A shortcut wraps a getter, a
 * setter and an end value, or a rotation or punch, in a plugin and hands it to the global runner;
 * a target address, where there is one, lets later kills and completions find the tween. Startup
 * records the start value when the tween first steps, then Apply turns each eased fraction into a
 * written value. Transform plugins reach their object by reference or raw pointer, so Alive, which
 * watches the owner's life token, has to be asked before either call.
 */
#include "engine/tween/TweenShortcuts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

using tween_detail::Plugin;

// These overloads let ValuePlugin be written once for floats, vectors and colours. The second
// argument is the change, not the end, and f may pass 1: Mix(10, 5, 1.5) is 17.5.
float Mix(float a, float change, float f) {
  return a + change * f;
}
glm::vec3 Mix(const glm::vec3& a, const glm::vec3& change, float f) {
  return a + change * f;
}
Color Mix(const Color& a, const Color& change, float f) {
  return {a.r + change.r * f, a.g + change.g * f, a.b + change.b * f, a.a + change.a * f};
}
float Diff(float a, float b) {
  return a - b;
}
glm::vec3 Diff(const glm::vec3& a, const glm::vec3& b) {
  return a - b;
}
Color Diff(const Color& a, const Color& b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
float Snap(float v) {
  return std::round(v);
}
glm::vec3 Snap(const glm::vec3& v) {
  return glm::round(v);
}
Color Snap(const Color& c) {
  return c;
}  // colours have no whole units

// Guards a tween by an object's life; an absent owner never expires.
struct Life {
  std::weak_ptr<const void> token;
  // An empty token reads as expired, so this flag is needed to tell "no owner" from "owner
  // destroyed".
  bool guarded = false;
  static Life Of(const Object* o) { return o ? Life{o->LifeToken(), true} : Life{}; }
  bool Alive() const { return !guarded || !token.expired(); }
};

template <class T>
class ValuePlugin final : public Plugin {
 public:
  ValuePlugin(Life life, std::function<T()> get, std::function<void(const T&)> set, T to)
      : life_(std::move(life)), get_(std::move(get)), set_(std::move(set)), to_(to) {}
  bool Alive() const override { return life_.Alive(); }
  void Startup() override {
    start_ = get_();
    // From 10 to 15 the change is 5; with relative set, 15 is itself the change and the tween ends
    // at 25.
    change_ = relative ? to_ : Diff(to_, start_);
  }
  // Incremental loops add whole changes: start 0, change 5, loop 2 and e 0.5 give 12.5.
  void Apply(float e, int loop) override {
    // The very end is the exact end value, not start + (end - start) with its rounding.
    T v = e == 1.0f && loop == 0 && !relative ? to_
                                              : Mix(start_, change_, e + static_cast<float>(loop));
    // Only the written value is rounded; start and change stay exact, so rounding does not build
    // up over the steps.
    set_(snapping ? Snap(v) : v);
  }

 private:
  Life life_;
  std::function<T()> get_;
  std::function<void(const T&)> set_;
  T to_, start_{}, change_{};
};

// `perLoop` degrees times (loop + e), with the whole loops taken modulo a turn so that an
// endless spin keeps its precision.
glm::vec3 Turns(const glm::vec3& perLoop, float e, int loop) {
  // For 100 degrees per loop, loop 5 and e 0.5, the whole loops make 500, which wraps to 140, and
  // the part loop adds 50: 190.
  glm::vec3 out;
  for (int i = 0; i < 3; ++i)
    out[i] = static_cast<float>(std::fmod(static_cast<double>(perLoop[i]) * loop, 360.0)) +
             perLoop[i] * e;
  return out;
}

// Turns a transform in local or world space. Startup prepares both an axis with an angle and the
// start Euler angles, because the modes in Apply build on different ones.
class RotationPlugin final : public Plugin {
 public:
  RotationPlugin(Transform& t, bool local, RotateMode mode, glm::vec3 euler,
                 std::optional<glm::quat> quat)
      : life_(Life::Of(&t.gameObject())),
        t_(t),
        local_(local),
        mode_(mode),
        euler_(euler),
        quat_(quat) {}
  bool Alive() const override { return life_.Alive(); }
  void Startup() override {
    start_ = local_ ? t_.localRotation() : t_.rotation();
    startEuler_ = local_ ? t_.localEulerAngles() : t_.eulerAngles();
    glm::quat end = quat_ ? *quat_ : EulerDegrees(euler_);
    // The turn that leads from start_ to the end, so that start_ * delta is the end. A relative
    // end already is such a turn.
    glm::quat delta = relative ? end : glm::inverse(start_) * end;
    // A quaternion and its negative are the same rotation, and a negative w means more than 180
    // degrees: 270 one way becomes 90 the other.
    if (delta.w < 0) delta = -delta;  // the short way round
    const float angle = glm::angle(delta);
    angle_ = angle;
    // A turn of nearly zero has no usable axis, so a fixed one takes its place.
    axis_ = angle > 1e-6f ? glm::axis(delta) : glm::vec3(0, 1, 0);
  }
  void Apply(float e, int loop) override {
    glm::quat q;
    // A quaternion target carries no Euler angles, so it takes the Fast path whatever the mode.
    switch (quat_ ? RotateMode::Fast : mode_) {
      case RotateMode::Fast: {
        const double whole = std::fmod(static_cast<double>(angle_) * loop, 2 * std::numbers::pi);
        q = start_ * glm::angleAxis(static_cast<float>(whole) + angle_ * e, axis_);
        break;
      }
      case RotateMode::FastBeyond360:
        // Works on the angles themselves, so nothing is shortened: 0 to 720 spins twice.
        q = EulerDegrees(startEuler_ + Turns(relative ? euler_ : euler_ - startEuler_, e, loop));
        break;
      case RotateMode::LocalAxisAdd:
        // Multiplying on the right turns about the object's own axes, on the left, as below, about
        // those of the space it is set in. Both modes treat the angles as an offset, whether or
        // not relative is set.
        q = start_ * EulerDegrees(Turns(euler_, e, loop));
        break;
      case RotateMode::WorldAxisAdd:
        q = EulerDegrees(Turns(euler_, e, loop)) * start_;
        break;
    }
    if (local_)
      t_.SetLocalRotation(q);
    else
      t_.SetRotation(q);
  }

 private:
  Life life_;
  Transform& t_;
  bool local_;
  RotateMode mode_;
  glm::vec3 euler_;
  std::optional<glm::quat> quat_;
  glm::quat start_{1, 0, 0, 0};
  glm::vec3 startEuler_{0};
  float angle_ = 0;
  glm::vec3 axis_{0, 1, 0};
};

// Swings position or scale around the start value and comes back to it. The loop index is ignored,
// so Incremental loops do not drift.
class PunchPlugin final : public Plugin {
 public:
  PunchPlugin(Transform& t, bool scale, glm::vec3 punch, float duration, int vibrato,
              float elasticity)
      : life_(Life::Of(&t.gameObject())),
        t_(t),
        scale_(scale),
        punch_(punch),
        duration_(duration),
        vibrato_(vibrato),
        elasticity_(elasticity) {}
  bool Alive() const override { return life_.Alive(); }
  void Startup() override { start_ = scale_ ? t_.localScale() : t_.localPosition(); }
  void Apply(float e, int /*loop*/) override {
    glm::vec3 v = start_ + PunchOffset(punch_, e, duration_, vibrato_, elasticity_);
    if (snapping) v = glm::round(v);
    if (scale_)
      t_.SetLocalScale(v);
    else
      t_.SetLocalPosition(v);
  }

 private:
  Life life_;
  Transform& t_;
  bool scale_;
  glm::vec3 punch_;
  float duration_;
  int vibrato_;
  float elasticity_;
  glm::vec3 start_{0};
};

// `owner` guards the tween's life and `target` is what kills match. Either may be null, which
// leaves the tween unguarded or out of reach of Kill by target.
template <class T>
Tween Value(Object* owner, const void* target, std::function<T()> get,
            std::function<void(const T&)> set, T to, float duration, bool snapping = false) {
  auto plugin =
      std::make_unique<ValuePlugin<T>>(Life::Of(owner), std::move(get), std::move(set), to);
  plugin->snapping = snapping;
  return Tweens().Add(std::move(plugin), duration).SetTarget(target);
}

// A transform value, guarded by its object.
template <class T>
Tween OnTransform(Transform& t, std::function<T()> get, std::function<void(const T&)> set, T to,
                  float duration, bool snapping = false) {
  // Guarded by the game object but matched by the transform's address, the key that DOKill passes.
  return Value<T>(&t.gameObject(), &t, std::move(get), std::move(set), to, duration, snapping);
}

// One axis of a vector the transform keeps.
template <class Get, class Set>
Tween Axis(Transform& t, int axis, Get get, Set set, float to, float duration, bool snapping) {
  Transform* p = &t;
  return OnTransform<float>(
      t, [p, axis, get] { return (p->*get)()[axis]; },
      [p, axis, get, set](const float& v) {
        // Reads the whole vector again on each step and replaces one component, so tweens on the
        // other axes can run at the same time.
        glm::vec3 cur = (p->*get)();
        cur[axis] = v;
        (p->*set)(cur);
      },
      to, duration, snapping);
}

}  // namespace

// A sine that fades out linearly. Vibrato 10 and duration 0.5 make 5 half-swings: at t 0.1 the
// sine is 1 and the offset 0.9 of the punch; at t 0.3 it is -1 and the offset is -0.7 times the
// elasticity.
glm::vec3 PunchOffset(const glm::vec3& punch, float t, float duration, int vibrato,
                      float elasticity) {
  // `t` arrives eased, and an overshooting ease would otherwise run past the last swing.
  t = std::clamp(t, 0.0f, 1.0f);
  elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  // Whole half-swings, so the curve is back at 0 when the tween ends.
  const int halfSwings = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
  float s = std::sin(t * static_cast<float>(halfSwings) * std::numbers::pi_v<float>);
  // Scales only the swings behind the start: at 0 the value does not cross it at all.
  if (s < 0) s *= elasticity;
  return punch * (s * (1 - t));
}

Tween DOMove(Transform& t, const glm::vec3& to, float duration, bool snapping) {
  return OnTransform<glm::vec3>(
      t, [p = &t] { return p->position(); }, [p = &t](const glm::vec3& v) { p->SetPosition(v); },
      to, duration, snapping);
}
Tween DOMoveX(Transform& t, float to, float d, bool s) {
  return Axis(t, 0, &Transform::position, &Transform::SetPosition, to, d, s);
}
Tween DOMoveY(Transform& t, float to, float d, bool s) {
  return Axis(t, 1, &Transform::position, &Transform::SetPosition, to, d, s);
}
Tween DOMoveZ(Transform& t, float to, float d, bool s) {
  return Axis(t, 2, &Transform::position, &Transform::SetPosition, to, d, s);
}
Tween DOLocalMove(Transform& t, const glm::vec3& to, float duration, bool snapping) {
  return OnTransform<glm::vec3>(
      t, [p = &t] { return p->localPosition(); },
      [p = &t](const glm::vec3& v) { p->SetLocalPosition(v); }, to, duration, snapping);
}
Tween DOLocalMoveX(Transform& t, float to, float d, bool s) {
  return Axis(t, 0, &Transform::localPosition, &Transform::SetLocalPosition, to, d, s);
}
Tween DOLocalMoveY(Transform& t, float to, float d, bool s) {
  return Axis(t, 1, &Transform::localPosition, &Transform::SetLocalPosition, to, d, s);
}
Tween DOLocalMoveZ(Transform& t, float to, float d, bool s) {
  return Axis(t, 2, &Transform::localPosition, &Transform::SetLocalPosition, to, d, s);
}
Tween DOScale(Transform& t, const glm::vec3& to, float duration) {
  return OnTransform<glm::vec3>(
      t, [p = &t] { return p->localScale(); },
      [p = &t](const glm::vec3& v) { p->SetLocalScale(v); }, to, duration);
}
Tween DOScale(Transform& t, float to, float duration) {
  return DOScale(t, glm::vec3(to), duration);
}
Tween DOScaleX(Transform& t, float to, float d) {
  return Axis(t, 0, &Transform::localScale, &Transform::SetLocalScale, to, d, false);
}
Tween DOScaleY(Transform& t, float to, float d) {
  return Axis(t, 1, &Transform::localScale, &Transform::SetLocalScale, to, d, false);
}
Tween DOScaleZ(Transform& t, float to, float d) {
  return Axis(t, 2, &Transform::localScale, &Transform::SetLocalScale, to, d, false);
}

// Tweens added straight to the runner need SetTarget here, or DOKill would not find them; those
// built through Value get it there.
Tween DORotate(Transform& t, const glm::vec3& to, float duration, RotateMode mode) {
  return Tweens()
      .Add(std::make_unique<RotationPlugin>(t, false, mode, to, std::nullopt), duration)
      .SetTarget(&t);
}
Tween DOLocalRotate(Transform& t, const glm::vec3& to, float duration, RotateMode mode) {
  return Tweens()
      .Add(std::make_unique<RotationPlugin>(t, true, mode, to, std::nullopt), duration)
      .SetTarget(&t);
}
// The zero angles are not read, since a given quaternion decides both the end and the path.
Tween DORotateQuaternion(Transform& t, const glm::quat& to, float duration) {
  return Tweens()
      .Add(std::make_unique<RotationPlugin>(t, false, RotateMode::Fast, glm::vec3(0), to), duration)
      .SetTarget(&t);
}
Tween DOLocalRotateQuaternion(Transform& t, const glm::quat& to, float duration) {
  return Tweens()
      .Add(std::make_unique<RotationPlugin>(t, true, RotateMode::Fast, glm::vec3(0), to), duration)
      .SetTarget(&t);
}

Tween DOPunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                      float elasticity, bool snapping) {
  // The duration is used twice: the plugin derives the number of swings from it, the runner the
  // play time.
  auto plugin = std::make_unique<PunchPlugin>(t, false, punch, duration, vibrato, elasticity);
  plugin->snapping = snapping;
  return Tweens().Add(std::move(plugin), duration).SetTarget(&t);
}
Tween DOPunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                   float elasticity) {
  return Tweens()
      .Add(std::make_unique<PunchPlugin>(t, true, punch, duration, vibrato, elasticity), duration)
      .SetTarget(&t);
}

// Reaches top-level tweens only; one that was put into a sequence is skipped.
int DOKill(Transform& t, bool complete) {
  return KillTweens(&t, complete);
}
int DOComplete(Transform& t) {
  return CompleteTweens(&t);
}

Tween DOFade(const Property<float>& alpha, float to, float duration) {
  return Value<float>(alpha.owner, alpha.owner, alpha.get, alpha.set, to, duration);
}
Tween DOFade(const Property<Color>& color, float toAlpha, float duration) {
  // Copied, because the lambdas below outlive this call.
  auto get = color.get;
  auto set = color.set;
  return Value<float>(
      color.owner, color.owner, [get] { return get().a; },
      [get, set](const float& a) {
        // Reads the colour afresh so that only alpha is replaced and changes made to the other
        // channels meanwhile are kept.
        Color c = get();
        c.a = a;
        set(c);
      },
      toAlpha, duration);
}
// Alpha is tweened too, so a DOFade running on the same colour would write the same channel.
Tween DOColor(const Property<Color>& color, const Color& to, float duration) {
  return Value<Color>(color.owner, color.owner, color.get, color.set, to, duration);
}
Tween DOFillAmount(const Property<float>& fill, float to, float duration) {
  // The end is held to 0..1, so asking for 1.5 fills to 1.
  return Value<float>(fill.owner, fill.owner, fill.get, fill.set, std::clamp(to, 0.0f, 1.0f),
                      duration);
}

// The owner is both guard and kill target. With a null owner, whatever the accessors capture must
// stay valid for the tween's whole run.
Tween TweenTo(std::function<float()> get, std::function<void(const float&)> set, float to,
              float duration, Object* owner) {
  return Value<float>(owner, owner, std::move(get), std::move(set), to, duration);
}
Tween TweenTo(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set,
              const glm::vec3& to, float duration, Object* owner) {
  return Value<glm::vec3>(owner, owner, std::move(get), std::move(set), to, duration);
}
Tween TweenTo(std::function<Color()> get, std::function<void(const Color&)> set, const Color& to,
              float duration, Object* owner) {
  return Value<Color>(owner, owner, std::move(get), std::move(set), to, duration);
}

Tween TweenFloat(float from, float to, float duration, std::function<void(float)> fn) {
  // Shared by both lambdas: the getter hands Startup `from`, and the storage lives as long as the
  // tween's plugin.
  auto value = std::make_shared<float>(from);
  return Value<float>(
      nullptr, nullptr, [value] { return *value; },
      [value, fn = std::move(fn)](const float& v) {
        *value = v;
        if (fn) fn(v);
      },
      to, duration);
}

}  // namespace engine
