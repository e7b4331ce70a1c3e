/*
 * Holds the object and component side of the lifecycle: it keeps the active and enabled flags and
 * calls the engine when the effective state changes. Routines and delayed calls are forwarded to
 * the engine's scheduler with the component as their owner.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

// Walks to the root, since scene_ is maintained for roots and not for children.
int GameObject::sceneHandle() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

void GameObject::SetActive(bool active) {
  if (destroyed_ || activeSelf_ == active) return;
  activeSelf_ = active;
  const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  const bool now = parentActive && active;
  // Under an inactive parent, SetActive(true) just records activeSelf_; HierarchyActivated picks
  // it up when the parent becomes active.
  if (now == activeInHierarchy_) return;
  if (now)
    engine_.HierarchyActivated(*this);
  else
    engine_.HierarchyDeactivated(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  // Owner and list entry must be in place before ComponentAttached, which may run Awake at once.
  c.owner_ = this;
  components_.push_back(std::move(component));
  engine_.ComponentAttached(c);
}

// ---- Component ------------------------------------------------------------------------------

Transform& Component::transform() const {
  return owner_->transform();
}
Engine& Component::engine() const {
  return owner_->engine();
}
const std::string& Component::name() const {
  return owner_->name();
}

bool Component::isActiveAndEnabled() const {
  return IsAlive() && enabled_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || !IsAlive()) return;
  enabled_ = enabled;
  // Before Awake the flag is merely stored, and Wake reads it later. Disabling this way leaves
  // routines running, unlike deactivating the object.
  if (!owner_->activeInHierarchy() || !awoken_) return;
  if (enabled)
    engine().EnableComponent(*this);
  else
    engine().DisableComponent(*this);
}

RoutineId Component::StartCoroutine(Routine routine) {
  // A disabled component on an active object may still start routines; a refused start returns 0.
  if (!IsAlive() || !owner_->activeInHierarchy()) {
    Log::Error("Coroutine couldn't be started because the game object '" + owner_->name() +
               "' is inactive!");
    return 0;
  }
  return engine().scheduler().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
  engine().scheduler().Stop(id);
}
void Component::StopAllCoroutines() {
  engine().scheduler().StopAll(*this);
}

void Component::Invoke(std::string name, double delay, std::function<void()> fn) {
  if (!IsAlive()) return;
  // The -1 stands for no repeat, and InvokeRepeating passes it too when the rate is zero or
  // negative. Unlike StartCoroutine, this accepts an inactive object.
  engine().scheduler().Invoke(*this, std::move(name), delay, -1, std::move(fn));
}

void Component::InvokeRepeating(std::string name, double delay, double rate,
                                std::function<void()> fn) {
  if (!IsAlive()) return;
  engine().scheduler().Invoke(*this, std::move(name), delay, rate > 0 ? rate : -1, std::move(fn));
}

void Component::CancelInvoke(std::string_view name) {
  engine().scheduler().CancelInvoke(*this, name, false);
}
void Component::CancelInvoke() {
  // The final true selects every delayed call of this component, so the name is left empty.
  engine().scheduler().CancelInvoke(*this, {}, true);
}
bool Component::IsInvoking(std::string_view name) const {
  return engine().scheduler().IsInvoking(*this, name, false);
}
bool Component::IsInvoking() const {
  return engine().scheduler().IsInvoking(*this, {}, true);
}

}  // namespace engine
