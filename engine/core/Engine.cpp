/*
 * Creates, wakes, updates and destroys game objects and their components, and drives them and the
 * subsystems through a frame. An attached component passes through Wake and EnableComponent into
 * live_, which ForEachLive walks for the update passes, while startQueue_ holds it until RunStarts
 * calls Start. Destroy requests wait in a queue for ProcessDestroys, and dead objects rest in a
 * graveyard before their memory is freed. Component steps can call back into the engine, so flags
 * are set before a step runs and growing lists are walked by index.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      platform_(config_.dataDir),
      random_(config_.seed ? *config_.seed : std::random_device{}()),
      scheduler_(time_),
      scenes_(*this),
      templates_(*this) {
  // The destructor does not run for an engine whose constructor throws, so g_current keeps
  // pointing at the first one.
  if (g_current) throw std::logic_error("only one engine may exist at a time");
  // Set after the members are built, so their constructors cannot rely on Engine::Get(); scenes_
  // and templates_ receive the engine by reference instead.
  g_current = this;
  if (config_.logToFile) Log::SetFile(platform_.persistentDataPath() + "/horsegame.log");
  prefs_ = std::make_unique<Prefs>(platform_.persistentDataPath() + "/prefs.json");
}

Engine::~Engine() {
  tearingDown_ = true;
  // Destroy every object (their destruction steps run); repeat while those steps make more.
  while (!roots_.empty()) {
    for (size_t i = 0; i < roots_.size(); ++i) DestroyNow(*roots_[i], false);
    SweepDestroyed({});
  }
  // Freed before the subsystems, so object and component destructors run while those still exist.
  // g_current also stays set until the end for code that calls Engine::Get().
  graveyard_.clear();
  componentGraveyard_.clear();
  subsystems_.clear();
  subsystemTypes_.clear();
  if (config_.logToFile) Log::SetFile({});
  g_current = nullptr;
}

Engine& Engine::Get() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}

Engine* Engine::TryGet() {
  return g_current;
}

// Logs a throwing step and carries on, so the other components still get theirs. Flags set
// beforehand stay set: a component whose Awake throws counts as awake and can still be enabled.
template <class F>
void Engine::Guarded(Component& c, const char* step, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(fmt::format("Unhandled exception in {} on '{}': {}", step, c.gameObject().name(),
                           e.what()));
  }
}

// ---- objects --------------------------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& o = *owned;
  if (parent) {
    GameObject& p = parent->gameObject();
    o.parent_ = &p;
    // Copying the flag is enough here, as a new object has no components to wake yet.
    o.activeInHierarchy_ = p.activeInHierarchy_;
    p.children_.push_back(std::move(owned));
  } else {
    o.scene_ = scenes_.activeScene().handle;
    o.activeInHierarchy_ = true;
    roots_.push_back(std::move(owned));
  }
  return o;
}

// Hands ownership to the caller but leaves parent_ as it was; null means the object was not in the
// list that should hold it.
std::unique_ptr<GameObject> Engine::Detach(GameObject& o) {
  auto& list = o.parent_ ? o.parent_->children_ : roots_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &o) {
      auto owned = std::move(*it);
      list.erase(it);
      return owned;
    }
  }
  return nullptr;
}

void Engine::Reparent(GameObject& o, GameObject* newParent) {
  if (o.parent_ == newParent || o.destroyed_) return;
  // Read before the move because sceneHandle() walks up parent_; a child that becomes a root keeps
  // its former root's scene.
  const int scene = o.sceneHandle();
  auto owned = Detach(o);
  if (!owned) return;
  o.parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(std::move(owned));
  } else {
    o.scene_ = scene;
    roots_.push_back(std::move(owned));
  }
  // Steps run only if the effective state changes: moving an active object under an inactive
  // parent deactivates it, while moving it between two active parents runs nothing.
  const bool parentActive = newParent ? newParent->activeInHierarchy_ : true;
  const bool now = parentActive && o.activeSelf_;
  if (now != o.activeInHierarchy_) {
    if (now)
      HierarchyActivated(o);
    else
      HierarchyDeactivated(o);
  }
}

GameObject* Engine::Find(std::string_view name, bool includeInactive) const {
  GameObject* found = nullptr;
  VisitObjects([&](GameObject& o) {
    if ((includeInactive || o.activeInHierarchy()) && o.name() == name) found = &o;
    return found == nullptr;
  });
  return found;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  if (object.parent_) {
    Log::Warning("DontDestroyOnLoad only works for root objects: " + object.name());
    return;
  }
  // UnloadSceneObjects skips roots with handle 0, and children follow their root.
  object.scene_ = 0;
}

// ---- lifecycle ------------------------------------------------------------------------------

void Engine::ComponentAttached(Component& c) {
  // Left asleep until HierarchyActivated reaches its object.
  if (!c.owner_->activeInHierarchy_) return;
  if (batchDepth_ > 0)
    batchQueue_.emplace_back(&c);
  else
    Wake(c);
}

void Engine::Wake(Component& c) {
  if (!c.awoken_) {
    // Set before the call, so activation triggered from inside Awake cannot run it a second time.
    c.awoken_ = true;
    Guarded(c, "Awake", [&] { c.Awake(); });
  }
  // Checked after Awake, which may have destroyed or disabled the component or deactivated its
  // object.
  if (c.IsAlive() && c.enabled_ && c.owner_->activeInHierarchy_) EnableComponent(c);
}

void Engine::EnableComponent(Component& c) {
  if (c.onEnableCalled_ || !c.IsAlive()) return;
  c.onEnableCalled_ = true;
  // The slot is taken before OnEnable runs, so a component that disables itself there finds its
  // index and leaves cleanly.
  c.liveIndex_ = static_cast<int>(live_.size());
  live_.push_back(&c);
  liveHooks_.push_back(c.hooks_);
  // Being disabled and enabled again before Start must not queue it twice.
  if (!c.started_ && !c.inStartQueue_) {
    c.inStartQueue_ = true;
    startQueue_.emplace_back(&c);
  }
  Guarded(c, "OnEnable", [&] { c.OnEnable(); });
}

void Engine::DisableComponent(Component& c) {
  if (!c.onEnableCalled_) return;
  c.onEnableCalled_ = false;
  if (c.liveIndex_ >= 0) {
    // The slot is emptied rather than erased, which keeps the other components' liveIndex_ and any
    // running ForEachLive valid.
    live_[c.liveIndex_] = nullptr;
    liveHooks_[c.liveIndex_] = 0;
    ++liveHoles_;
    c.liveIndex_ = -1;
  }
  Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

namespace {
// Visits a parent before its children; the marking passes depend on it, since a child's state is
// computed from its parent's updated flag.
template <class F>
void PreOrder(GameObject& o, F& f) {
  f(o);
  for (size_t i = 0; i < o.children().size(); ++i) PreOrder(*o.children()[i], f);
}
}  // namespace

// Works in two passes: flags are settled for the whole tree first, so that a waking component sees
// the final state of its relatives, then the components are woken.
void Engine::HierarchyActivated(GameObject& root) {
  std::vector<GameObject*> objects;
  auto mark = [&](GameObject& o) {
    const bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : true;
    o.activeInHierarchy_ = parentActive && o.activeSelf_;
    if (o.activeInHierarchy_) objects.push_back(&o);
  };
  PreOrder(root, mark);
  for (GameObject* o : objects) {
    // An earlier component's step may have destroyed or deactivated this object since it was
    // marked.
    if (!o->IsAlive() || !o->activeInHierarchy_) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (batchDepth_ > 0) {
        batchQueue_.emplace_back(&c);
      } else if (!c.awoken_) {
        Wake(c);
      } else if (c.enabled_) {
        EnableComponent(c);
      }
    }
  }
}

void Engine::HierarchyDeactivated(GameObject& root) {
  std::vector<GameObject*> objects;
  auto mark = [&](GameObject& o) {
    // Recorded before the flag is cleared; objects that were already inactive had their components
    // disabled earlier.
    if (o.activeInHierarchy_) objects.push_back(&o);
    o.activeInHierarchy_ = false;
  };
  PreOrder(root, mark);
  for (GameObject* o : objects) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      DisableComponent(c);
      scheduler_.StopAll(c);
    }
  }
}

void Engine::CloseBatch() {
  if (--batchDepth_ > 0) return;
  // Moved out first, so a step that opens a batch of its own fills a fresh queue instead of the
  // one being walked.
  auto queue = std::move(batchQueue_);
  batchQueue_.clear();
  for (auto& h : queue) {
    // The handle reads null if the component died while queued. One queued twice is harmless, as
    // the awoken_ and onEnableCalled_ checks stop a repeat.
    Component* c = h.Get();
    if (!c || !c->owner_->activeInHierarchy_) continue;
    if (!c->awoken_)
      Wake(*c);
    else if (c->enabled_)
      EnableComponent(*c);
  }
}

void Engine::RunStarts() {
  // Components enabled by a Start join the end of the queue and are started in this same loop.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i].Get();
    if (!c) continue;
    // Cleared even when Start is skipped below, so a component disabled meanwhile is queued again
    // when it is next enabled.
    c->inStartQueue_ = false;
    if (c->started_ || !c->onEnableCalled_) continue;
    c->started_ = true;
    Guarded(*c, "Start", [&] { c->Start(); });
  }
  startQueue_.clear();
}

template <class F>
void Engine::ForEachLive(F&& f, bool startedOnly, std::uint8_t hook) {
  ++iteratingLive_;
  // The count is fixed up front: components enabled during the pass wait for the next one.
  const size_t count = live_.size();
  for (size_t i = 0; i < count; ++i) {
    if (hook && !(liveHooks_[i] & hook)) continue;
    Component* c = live_[i];
    if (c && (c->started_ || !startedOnly)) f(*c);
  }
  // Nested passes share live_, so slots may move only once the outermost has finished.
  if (--iteratingLive_ == 0) CompactLive();
}

void Engine::CompactLive() {
  // Compacts once a quarter of the slots are holes: of 100 slots, 24 holes give 96 and stay, 25
  // give 100 and are squeezed out. Enable order is kept.
  if (liveHoles_ == 0 || liveHoles_ * 4 < live_.size()) return;
  size_t out = 0;
  for (Component* c : live_) {
    if (!c) continue;
    c->liveIndex_ = static_cast<int>(out);
    liveHooks_[out] = c->hooks_;
    live_[out++] = c;
  }
  live_.resize(out);
  liveHooks_.resize(out);
  liveHoles_ = 0;
}

// ---- destruction ----------------------------------------------------------------------------

void Engine::Destroy(GameObject* object) {
  if (!object || object->destroyed_ || object->destroyRequested_) return;
  object->destroyRequested_ = true;
  destroyQueue_.emplace_back(object);
}

void Engine::Destroy(Component* component) {
  if (!component || !component->IsAlive()) return;
  // Repeated requests may queue a component twice; the second handle reads null once the first has
  // been processed.
  destroyQueue_.emplace_back(component);
}

void Engine::Destroy(GameObject* object, double delaySeconds) {
  if (!object) return;
  if (delaySeconds <= 0) return Destroy(object);
  // With time() at 10 and a delay of 2.5, the object is queued by the first ProcessDestroys that
  // sees 12.5 or later.
  timedDestroys_.push_back({Handle<GameObject>(object), time_.time() + delaySeconds});
}

void Engine::DestroyImmediate(GameObject* object) {
  if (object) DestroyNow(*object, true);
}

void Engine::DestroyImmediate(Component* component) {
  if (component) DestroyComponentNow(*component);
}

void Engine::DestroyNow(GameObject& o, bool detach) {
  if (o.destroyed_) return;
  // Set first, so a destroy call made from a step below returns at once and object searches skip
  // this one.
  o.destroyed_ = true;
  for (size_t i = 0; i < o.children_.size(); ++i) DestroyNow(*o.children_[i], false);
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (!c.IsAlive()) continue;
    DisableComponent(c);
    scheduler_.StopAll(c);
    scheduler_.ForgetOwner(c);
    if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    // Life ends after OnDestroy, so handles to the component still resolve during its last steps.
    c.EndLife();
  }
  o.EndLife();
  if (detach) {
    if (auto owned = Detach(o)) graveyard_.push_back(std::move(owned));
  }
}

void Engine::DestroyComponentNow(Component& c) {
  if (!c.IsAlive() || c.owner_->destroyed_) return;  // the object's destruction handles it
  DisableComponent(c);
  scheduler_.StopAll(c);
  scheduler_.ForgetOwner(c);
  if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
  c.EndLife();
  auto& list = c.owner_->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &c) {
      // Kept in memory because the component may be destroying itself from one of its own methods.
      componentGraveyard_.push_back(std::move(*it));
      list.erase(it);
      break;
    }
  }
}

void Engine::ProcessDestroys() {
  for (auto& t : timedDestroys_)
    if (t.object && time_.time() >= t.at) Destroy(t.object.Get());
  // An entry that has just come due is still alive here, so it is dropped by a later call;
  // destroyRequested_ prevents a second queueing.
  std::erase_if(timedDestroys_, [](const TimedDestroy& t) { return !t.object; });
  if (destroyQueue_.empty()) return;
  // Destroy everything first, then take the dead out of their lists in one sweep: removing
  // them one by one costs a search and a shift each.
  std::vector<GameObject*> parents;
  // Destroy calls made by destruction steps extend the queue and are handled in this pass.
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    Object* target = destroyQueue_[i].Get();
    if (!target) continue;
    if (auto* go = dynamic_cast<GameObject*>(target)) {
      if (go->parent_ && !go->parent_->destroyed_) parents.push_back(go->parent_);
      DestroyNow(*go, false);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
      DestroyComponentNow(*c);
    }
  }
  destroyQueue_.clear();
  SweepDestroyed(parents);
}

void Engine::SweepDestroyed(const std::vector<GameObject*>& parents) {
  auto sweep = [this](std::vector<std::unique_ptr<GameObject>>& list) {
    std::erase_if(list, [this](std::unique_ptr<GameObject>& o) {
      if (!o->destroyed_) return false;
      graveyard_.push_back(std::move(o));
      return true;
    });
  };
  for (GameObject* p : parents)
    if (!p->destroyed_) sweep(p->children_);
  sweep(roots_);
}

void Engine::UnloadSceneObjects() {
  // Index loop: a destruction step may create objects.
  for (size_t i = 0; i < roots_.size(); ++i)
    if (roots_[i]->scene_ != 0) DestroyNow(*roots_[i], false);
  SweepDestroyed({});
}

// ---- the frame ------------------------------------------------------------------------------

void Engine::Frame(double realDelta) {
  // Indexed loops: a subsystem may be added while the frame runs (renderers and animators
  // register theirs on first use).
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->BeginFrame();
  const int steps = time_.BeginFrame(realDelta);
  for (int k = 0; k < steps; ++k) {
    time_.BeginFixedStep();
    // Runs before each fixed step because the passes below skip components that have not started.
    RunStarts();
    ForEachLive([this](Component& c) { Guarded(c, "FixedUpdate", [&] { c.FixedUpdate(); }); }, true,
                kHookFixedUpdate);
    for (size_t i = 0; i < subsystems_.size(); ++i)
      subsystems_[i]->FixedStep(time_.fixedDeltaTime());
    time_.EndFixedStep();
    scheduler_.ResumeAfterFixedStep();
  }
  // Starts what the fixed steps created. A component created during Update misses this frame's
  // LateUpdate, as its Start waits for the next frame.
  RunStarts();
  ForEachLive([this](Component& c) { Guarded(c, "Update", [&] { c.Update(); }); }, true,
              kHookUpdate);
  scheduler_.ResumeFrame();
  scheduler_.RunInvokes();
  for (size_t i = 0; i < subsystems_.size(); ++i)
    subsystems_[i]->FrameUpdate(time_.deltaTime(), time_.unscaledDeltaTime());
  ForEachLive([this](Component& c) { Guarded(c, "LateUpdate", [&] { c.LateUpdate(); }); }, true,
              kHookLateUpdate);

  ProcessDestroys();
  scenes_.ApplyPending();
  // Applying a scene change can run destruction steps that queue further objects, which must be
  // gone before rendering.
  ProcessDestroys();
  graveyard_.clear();
  componentGraveyard_.clear();

  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->Render(time_.interpolation());
  scheduler_.ResumeEndOfFrame();
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->EndFrame();
  input_.EndFrame();
  frameEnded.Raise();
}

// Passing false for startedOnly also reaches components that are enabled but still waiting for
// Start.
void Engine::NotifyFocus(bool hasFocus) {
  ForEachLive(
      [&](Component& c) {
        Guarded(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(hasFocus); });
      },
      false);
}

void Engine::NotifyPause(bool paused) {
  ForEachLive(
      [&](Component& c) {
        Guarded(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); });
      },
      false);
}

void Engine::NotifyQuit() {
  ForEachLive(
      [&](Component& c) { Guarded(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); },
      false);
}

}  // namespace engine
