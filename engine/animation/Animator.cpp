/*
 * Builds controllers out of states, parameters and transitions, and plays them on objects. The
 * controller is shared and read-only while playing; each animator keeps its own parameter values,
 * clip times, fade and cache of resolved targets. Once a frame the system advances every enabled
 * animator: clocks move, at most one transition fires, then the pose is sampled, blended with the
 * state being left and written to the objects. Game code steers this by setting parameters between
 * frames, or by jumping straight to a state.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "engine/animation/AnimatedColor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace engine::animation {
namespace {

// Table for a CRC taken lowest bit first, one entry per byte value, worked out at compile time so
// that hashing costs one lookup per character.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}
constexpr auto kCrcTable = MakeCrcTable();

// Maps the unbounded state time into the clip. For a clip of 2 s, t = 5 gives 1 when it loops and
// 2 when it does not; exactly 2 wraps to 0 in a loop. Negative times give 0, as does a missing or
// zero-length clip, which also keeps fmod from a zero divisor.
float ClipTime(const AnimationClip* clip, float t) {
  if (!clip) return 0;
  const float len = clip->length();
  if (len <= 0) return 0;
  return clip->loop ? std::fmod(std::max(0.0f, t), len) : std::clamp(t, 0.0f, len);
}

}  // namespace

// The result is the unsigned checksum reinterpreted as signed, so about half of all names hash to
// negative numbers: "123456789" gives 0xCBF43926, which is -873187034.
int Animator::StringToHash(std::string_view name) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char ch : name) c = kCrcTable[(c ^ ch) & 0xFF] ^ (c >> 8);
  return static_cast<int>(c ^ 0xFFFFFFFFu);
}

// ---- controller -----------------------------------------------------------------------------

int AnimatorController::AddState(std::string name, ClipPtr clip, float speed) {
  AnimatorState s;
  // Hashed before the name is moved from; the other order would hash a moved-from string.
  s.hash = Animator::StringToHash(name);
  s.name = std::move(name);
  s.clip = std::move(clip);
  s.speed = speed;
  states_.push_back(std::move(s));
  return static_cast<int>(states_.size() - 1);
}

void AnimatorController::AddParameter(std::string name, ParameterType type, float defaultValue) {
  ParameterDef p;
  p.hash = Animator::StringToHash(name);
  p.name = std::move(name);
  p.type = type;
  // A trigger starts unset whatever default was passed, so none can fire before it is set.
  p.defaultValue = type == ParameterType::Trigger ? 0 : defaultValue;
  parameters_.push_back(std::move(p));
}

// The reference points into a growing vector: fill in conditions and times before adding another
// transition, which may move the elements.
Transition& AnimatorController::AddTransition(int from, int to) {
  transitions_.push_back({});
  transitions_.back().from = from;
  transitions_.back().to = to;
  return transitions_.back();
}

Transition& AnimatorController::AddTransition(std::string_view from, std::string_view to) {
  return AddTransition(FindState(from), FindState(to));
}

Transition& AnimatorController::AddAnyStateTransition(int to) {
  return AddTransition(Transition::kAnyState, to);
}

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindStateByHash(int hash) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].hash == hash) return static_cast<int>(i);
  return -1;
}

// ---- animator -------------------------------------------------------------------------------

void Animator::SetController(ControllerPtr controller) {
  // Parameter values are copied from the definitions because the controller may be shared between
  // animators. No state is entered here: current_ stays -1 until the next Advance or Play.
  controller_ = std::move(controller);
  params_.clear();
  if (controller_)
    for (const ParameterDef& d : controller_->parameters())
      params_.push_back({d.hash, d.type, d.defaultValue});
  current_ = previous_ = -1;
  time_ = previousTime_ = 0;
  fadeDuration_ = fadeElapsed_ = 0;
  bindings_.clear();
}

// Lookup for the setters: the type must match as well as the hash. A failure is logged once per
// hash for this animator, so a setter called each frame does not flood the log.
Animator::Param* Animator::FindParam(int hash, ParameterType type, bool warn) {
  for (Param& p : params_)
    if (p.hash == hash) {
      if (p.type == type) return &p;
      break;
    }
  if (warn && std::find(warned_.begin(), warned_.end(), hash) == warned_.end()) {
    warned_.push_back(hash);
    // The number is the fallback; the readable name is known only if the controller defines the
    // parameter, that is, when just the type was wrong.
    std::string name = fmt::format("#{}", hash);
    if (controller_)
      for (const auto& d : controller_->parameters())
        if (d.hash == hash) name = d.name;
    Log::Warning(
        fmt::format("[Animator] '{}' has no parameter {} of that type", gameObject().name(), name));
  }
  return nullptr;
}

// Lookup for getters and conditions, which accept any type and stay silent on a miss.
const Animator::Param* Animator::FindParam(int hash) const {
  for (const Param& p : params_)
    if (p.hash == hash) return &p;
  return nullptr;
}

void Animator::SetTrigger(int hash) {
  if (Param* p = FindParam(hash, ParameterType::Trigger, true)) p->value = 1;
}
void Animator::ResetTrigger(int hash) {
  if (Param* p = FindParam(hash, ParameterType::Trigger, true)) p->value = 0;
}
void Animator::SetInteger(int hash, int value) {
  // Values of every type share one float, so integers beyond 16777216 may be rounded.
  if (Param* p = FindParam(hash, ParameterType::Int, true)) p->value = static_cast<float>(value);
}
void Animator::SetFloat(int hash, float value) {
  if (Param* p = FindParam(hash, ParameterType::Float, true)) p->value = value;
}
void Animator::SetBool(int hash, bool value) {
  if (Param* p = FindParam(hash, ParameterType::Bool, true)) p->value = value ? 1.0f : 0.0f;
}
int Animator::GetInteger(int hash) const {
  const Param* p = FindParam(hash);
  return p ? static_cast<int>(std::lround(p->value)) : 0;
}
float Animator::GetFloat(int hash) const {
  const Param* p = FindParam(hash);
  return p ? p->value : 0.0f;
}
bool Animator::GetBool(int hash) const {
  const Param* p = FindParam(hash);
  return p && p->value != 0;
}

void Animator::Play(std::string_view stateName, float normalized) {
  if (!controller_) return;
  const int s = controller_->FindState(stateName);
  if (s < 0) {
    Log::Warning(fmt::format("[Animator] '{}' has no state '{}'", gameObject().name(), stateName));
    return;
  }
  // A zero duration also drops a fade in progress. The pose is applied below at once, so the jump
  // shows without waiting for the next Advance.
  Enter(s, 0);
  const AnimationClip* clip = controller_->states()[s].clip.get();
  time_ = normalized * (clip ? clip->length() : 0.0f);
  ApplyPose();
}

const std::string& Animator::currentStateName() const {
  // A static, so that the returned reference outlives the call when no state is current.
  static const std::string none;
  return controller_ && current_ >= 0 ? controller_->states()[current_].name : none;
}

bool Animator::IsInState(std::string_view name) const {
  return currentStateName() == name;
}

float Animator::normalizedTime() const {
  if (!controller_ || current_ < 0) return 0;
  const AnimationClip* clip = controller_->states()[current_].clip.get();
  const float len = clip ? clip->length() : 0.0f;
  // Not wrapped, so it keeps growing over loops. A state without a clip, or with a zero-length
  // one, counts as played once, which lets an exit time of up to 1 pass immediately.
  return len > 0 ? time_ / len : 1.0f;
}

bool Animator::Holds(const Condition& c) const {
  const Param* p = FindParam(c.parameter);
  // A missing parameter fails every mode, IfNot and NotEqual included.
  if (!p) return false;
  switch (c.mode) {
    case ConditionMode::If:
      return p->value != 0;
    case ConditionMode::IfNot:
      return p->value == 0;
    case ConditionMode::Greater:
      return p->value > c.threshold;
    case ConditionMode::Less:
      return p->value < c.threshold;
    case ConditionMode::Equals:
      // Both sides are rounded, so a float of 2.4 equals a threshold of 2.
      return std::lround(p->value) == std::lround(c.threshold);
    case ConditionMode::NotEqual:
      return std::lround(p->value) != std::lround(c.threshold);
  }
  return false;
}

// Keeps the rule that fadeDuration_ > 0 implies a valid previous_, on which Advance relies when
// indexing. A fade begun during another one replaces its source: the state then current becomes
// the one faded out.
void Animator::Enter(int state, float duration) {
  if (duration > 0 && current_ >= 0) {
    previous_ = current_;
    previousTime_ = time_;
    fadeDuration_ = duration;
    fadeElapsed_ = 0;
  } else {
    previous_ = -1;
    fadeDuration_ = fadeElapsed_ = 0;
  }
  current_ = state;
  time_ = 0;
}

void Animator::Advance(float dt) {
  if (!controller_ || controller_->states().empty()) return;
  const auto& states = controller_->states();
  if (current_ < 0 || current_ >= static_cast<int>(states.size())) {
    // The first frame starts the default state at time 0 without adding dt, but transitions are
    // still examined below.
    Enter(std::clamp(controller_->defaultState, 0, static_cast<int>(states.size()) - 1), 0);
  } else {
    // The fade runs on the animator's speed, not the states': at speed 2 a 0.5 s fade takes 0.25
    // s. A negative speed stands still.
    const float step = std::max(0.0f, dt * speed);
    time_ += step * states[current_].speed;
    if (fadeDuration_ > 0) {
      previousTime_ += step * states[previous_].speed;
      fadeElapsed_ += step;
      if (fadeElapsed_ >= fadeDuration_) {
        fadeDuration_ = fadeElapsed_ = 0;
        previous_ = -1;
      }
    }
  }
  // Transitions from any state are looked at first, then the current state's, in the order
  // they were added; one per frame. Triggers are used up by the transition they fire.
  const Transition* fired = nullptr;
  // Pass 0 takes transitions from any state, pass 1 those of the current state. One with neither
  // exit time nor conditions never fires. An exit time of 0.75 on a 2 s clip is met from 1.5 s on
  // and stays met, as the time does not wrap.
  for (int pass = 0; pass < 2 && !fired; ++pass) {
    for (const Transition& t : controller_->transitions()) {
      if (pass == 0 ? t.from != Transition::kAnyState : t.from != current_) continue;
      if (pass == 0 && t.to == current_ && !t.canTransitionToSelf) continue;
      if (t.to < 0 || t.to >= static_cast<int>(states.size())) continue;
      if (!t.hasExitTime && t.conditions.empty()) continue;
      if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
      if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                       [&](const Condition& c) { return Holds(c); }))
        continue;
      fired = &t;
      break;
    }
  }
  if (fired) {
    // Only triggers named by the fired transition are cleared; others stay set until used or
    // reset.
    for (const Condition& c : fired->conditions)
      for (Param& p : params_)
        if (p.hash == c.parameter && p.type == ParameterType::Trigger) p.value = 0;
    Enter(fired->to, fired->duration);
  }
  ApplyPose();
}

// Finds a track's object and caches it per clip and track index. "Body/Head" looks up "Body" under
// the animator, then "Head" under that; an empty path is the animator's own object. A miss leaves
// an empty slot, so the search repeats on the next call and finds a child added later.
GameObject* Animator::Resolve(const AnimationClip* clip, size_t track) {
  auto& slots = bindings_[clip];
  if (slots.size() != clip->tracks.size()) slots.assign(clip->tracks.size(), {});
  if (GameObject* cached = slots[track].Get()) return cached;
  GameObject* at = &gameObject();
  const std::string& path = clip->tracks[track].path;
  size_t start = 0;
  while (at && start < path.size()) {
    const size_t slash = path.find('/', start);
    const std::string_view part = std::string_view(path).substr(
        start, slash == std::string::npos ? path.npos : slash - start);
    Transform* t = at->transform().Find(part);
    at = t ? &t->gameObject() : nullptr;
    start = slash == std::string::npos ? path.size() : slash + 1;
  }
  slots[track] = at;
  return at;
}

void Animator::ApplyPose() {
  if (!controller_ || current_ < 0) return;
  const AnimationClip* clip = controller_->states()[current_].clip.get();
  if (!clip) return;
  const AnimationClip* prev =
      previous_ >= 0 && fadeDuration_ > 0 ? controller_->states()[previous_].clip.get() : nullptr;
  // Weight of the new state: 0.1 s into a 0.4 s fade gives 0.25. Without an old clip the new pose
  // applies in full.
  const float w = prev ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
  const float t = ClipTime(clip, time_);
  const float pt = ClipTime(prev, previousTime_);
  for (size_t i = 0; i < clip->tracks.size(); ++i) {
    GameObject* target = Resolve(clip, i);
    if (!target) continue;
    TrackPose pose = Sample(clip->tracks[i], t);
    glm::quat rot = EulerDegrees(pose.rotationEuler);
    if (prev) {
      // Tracks are paired by path, and a part is blended only if both clips have it. Parts found
      // only in the new clip apply at full weight; those only in the old one are no longer
      // written.
      for (const Track& other : prev->tracks) {
        if (other.path != clip->tracks[i].path) continue;
        const TrackPose from = Sample(other, pt);
        if (pose.hasPosition && from.hasPosition)
          pose.position = glm::mix(from.position, pose.position, w);
        if (pose.hasScale && from.hasScale) pose.scale = glm::mix(from.scale, pose.scale, w);
        if (pose.hasRotation && from.hasRotation)
          rot = glm::slerp(EulerDegrees(from.rotationEuler), rot, w);
        if (pose.hasColor && from.hasColor) {
          const Color a = from.color, b = pose.color;
          pose.color = {a.r + (b.r - a.r) * w, a.g + (b.g - a.g) * w, a.b + (b.b - a.b) * w,
                        a.a + (b.a - a.a) * w};
        }
        break;
      }
    }
    Transform& tr = target->transform();
    if (pose.hasPosition) tr.SetLocalPosition(pose.position);
    if (pose.hasRotation) tr.SetLocalRotation(rot);
    if (pose.hasScale) tr.SetLocalScale(pose.scale);
    if (pose.hasColor) {
      if (auto* c = target->GetComponent<AnimatedColor>())
        c->SetAnimatedColor(pose.color);
      else if (auto* r = target->GetComponent<render::MeshRenderer>())
        r->material().SetColor(render::Material::kBaseColor, pose.color);
    }
  }
}

void Animator::OnEnable() {
  auto& list = AnimationSystem::Of(engine()).animators;
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Animator::OnDisable() {
  auto& list = AnimationSystem::Of(engine()).animators;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // Resets parameters, state and bindings. The controller is passed by value, so that copy keeps
  // it alive while the member is reassigned.
  if (!keepStateOnDisable) SetController(controller_);
}

AnimationSystem& AnimationSystem::Of(Engine& engine) {
  if (auto* s = engine.GetSubsystem<AnimationSystem>()) return *s;
  return engine.AddSubsystem<AnimationSystem>();
}

void AnimationSystem::FrameUpdate(float dt, float unscaledDt) {
  // Walk a copy: an animator disabled or destroyed on the way leaves the list.
  auto list = animators;
  // The live list is searched before the pointer is used, since an earlier animator's step may
  // have removed it. One enabled during the walk is not in the copy and first advances next frame.
  for (Animator* a : list)
    if (std::find(animators.begin(), animators.end(), a) != animators.end())
      a->Advance(a->useUnscaledTime ? unscaledDt : dt);
}

}  // namespace engine::animation
