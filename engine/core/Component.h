#pragma once
// Base of everything attached to a scene object. The engine calls the lifecycle steps in this
// order: Awake (when the object is first active), OnEnable, Start (before the first Update or
// FixedUpdate), then FixedUpdate / Update / LateUpdate, OnDisable, OnDestroy.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
class Collider;
struct Collision;

using RoutineId = std::uint64_t;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Lifecycle steps; override what you need.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // Contacts of the physics step, delivered after it to the components of the collider's object
  // and of its rigid body's object (engine/physics); disabled components still receive them.
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}

  // Timed routines: run until their first wait now, then resume as their waits end. Stopped by
  // StopCoroutine, by deactivating the object and by destroying the component; disabling the
  // component alone does not stop them. Returns 0 (and logs) on an inactive object.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  // Delayed calls by name, in game time; they survive disabling and deactivation and end with
  // CancelInvoke or the component's destruction.
  void Invoke(std::string name, double delay, std::function<void()> fn);
  void InvokeRepeating(std::string name, double delay, double rate, std::function<void()> fn);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

  template <class T>
  T* GetComponent() const;

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

 private:
  friend class Engine;
  friend class GameObject;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool inStartQueue_ = false;
  bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  int liveIndex_ = -1;           // slot in the engine's list of updating components
  std::uint8_t hooks_ = 0xff;    // per-frame steps its class overrides (all when unknown)
};

// Which of the per-frame steps a component class overrides, known from its static type when it
// is added: the engine then never calls (nor touches) components whose step would do nothing.
enum ComponentHook : std::uint8_t { kHookFixedUpdate = 1, kHookUpdate = 2, kHookLateUpdate = 4 };

namespace detail {
// Name lookup from T finds Component's own step unless some class on the way declares it; a
// declaration that is not public cannot be named here and counts as an override.
#define ENGINE_OVERRIDES(T, step)                                        \
  [] {                                                                   \
    if constexpr (requires { &T::step; })                                \
      return !std::is_same_v<decltype(&T::step), void (Component::*)()>; \
    else                                                                 \
      return true;                                                       \
  }()
template <class T>
constexpr std::uint8_t HooksOf() {
  return (ENGINE_OVERRIDES(T, FixedUpdate) ? kHookFixedUpdate : 0) |
         (ENGINE_OVERRIDES(T, Update) ? kHookUpdate : 0) |
         (ENGINE_OVERRIDES(T, LateUpdate) ? kHookLateUpdate : 0);
}
#undef ENGINE_OVERRIDES
}  // namespace detail

}  // namespace engine
