#pragma once
// Multicast events, raised synchronously in subscription order over the list as it stood when
// the raise began: a handler removed during the raise is still called if it was not reached yet,
// one added during the raise waits for the next raise. A subscription may be guarded by an
// object: it is skipped (and dropped) once that object is destroyed.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "engine/core/Object.h"

namespace engine {

using SubscriptionId = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  Event() : state_(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  SubscriptionId Subscribe(Fn fn) { return Add(std::move(fn), {}, false); }
  // The handler is never called once `owner` is destroyed.
  SubscriptionId Subscribe(const Object& owner, Fn fn) {
    return Add(std::move(fn), owner.LifeToken(), true);
  }

  void Unsubscribe(SubscriptionId id) { state_->Remove(id); }

  void Clear() {
    for (auto& slot : state_->slots)
      if (slot.removedAt == 0) Unsubscribe(slot.id);
  }

  bool HasSubscribers() const {
    for (const auto& slot : state_->slots)
      if (slot.removedAt == 0 && (!slot.guarded || !slot.guard.expired())) return true;
    return false;
  }

  void Raise(Args... args) const {
    auto keep = state_;  // a handler may destroy the event's owner
    State& s = *keep;
    const std::uint64_t raisedAt = ++s.epoch;
    const size_t count = s.slots.size();
    ++s.depth;
    struct DepthGuard {
      State& s;
      ~DepthGuard() {
        if (--s.depth == 0 && s.dirty) s.Compact();
      }
    } guard{s};
    for (size_t i = 0; i < count; ++i) {
      const Slot& slot = s.slots[i];  // deque: appends never move existing slots
      if (slot.addedAt > raisedAt) continue;
      if (slot.removedAt != 0 && slot.removedAt < raisedAt) continue;
      if (slot.guarded && slot.guard.expired()) {
        s.dirty = true;
        continue;
      }
      slot.fn(args...);
    }
  }

  // Handlers that would be called: subscribed, not removed, their owner (if any) alive.
  size_t SubscriberCount() const {
    size_t n = 0;
    for (const auto& slot : state_->slots)
      n += slot.removedAt == 0 && (!slot.guarded || !slot.guard.expired()) ? 1 : 0;
    return n;
  }

 private:
  struct Slot {
    SubscriptionId id;
    Fn fn;
    std::weak_ptr<const void> guard;
    bool guarded;
    std::uint64_t addedAt;
    std::uint64_t removedAt = 0;
  };
  struct State {
    std::deque<Slot> slots;
    std::uint64_t epoch = 0;
    SubscriptionId nextId = 1;
    int depth = 0;
    bool dirty = false;
    void Remove(SubscriptionId id) {
      for (auto it = slots.begin(); it != slots.end(); ++it) {
        if (it->id != id || it->removedAt != 0) continue;
        if (depth == 0) {
          slots.erase(it);
        } else {
          it->removedAt = ++epoch;
          dirty = true;
        }
        return;
      }
    }
    void Compact() {
      dirty = false;
      std::erase_if(slots, [](const Slot& s) {
        return s.removedAt != 0 || (s.guarded && s.guard.expired());
      });
    }
  };

  SubscriptionId Add(Fn fn, std::weak_ptr<const void> guard, bool guarded) {
    State& s = *state_;
    SubscriptionId id = s.nextId++;
    s.slots.push_back(Slot{id, std::move(fn), std::move(guard), guarded, ++s.epoch});
    return id;
  }

  std::shared_ptr<State> state_;

 public:
  // For ScopedSubscription: unsubscribes only while the event still exists.
  std::weak_ptr<void> WeakState() const { return state_; }
  static void UnsubscribeFrom(const std::weak_ptr<void>& weak, SubscriptionId id) {
    if (auto locked = std::static_pointer_cast<State>(weak.lock())) locked->Remove(id);
  }
};

// Unsubscribes when it goes out of scope; safe when the event is gone first.
class ScopedSubscription {
 public:
  ScopedSubscription() = default;
  template <class... Args>
  ScopedSubscription(Event<Args...>& event, typename Event<Args...>::Fn fn)
      : id_(event.Subscribe(std::move(fn))),
        state_(event.WeakState()),
        unsubscribe_(&Event<Args...>::UnsubscribeFrom) {}
  // Guarded as well: never called once `owner` is destroyed, though the subscription itself
  // ends only with this value (a component's members outlive its destruction until the frame
  // frees its memory).
  template <class... Args>
  ScopedSubscription(Event<Args...>& event, const Object& owner, typename Event<Args...>::Fn fn)
      : id_(event.Subscribe(owner, std::move(fn))),
        state_(event.WeakState()),
        unsubscribe_(&Event<Args...>::UnsubscribeFrom) {}
  ScopedSubscription(ScopedSubscription&& o) noexcept { *this = std::move(o); }
  ScopedSubscription& operator=(ScopedSubscription&& o) noexcept {
    if (this != &o) {
      Reset();
      id_ = o.id_;
      state_ = std::move(o.state_);
      unsubscribe_ = o.unsubscribe_;
      o.unsubscribe_ = nullptr;
    }
    return *this;
  }
  ~ScopedSubscription() { Reset(); }
  // Holds a subscription to an event that still exists.
  bool IsActive() const { return unsubscribe_ != nullptr && !state_.expired(); }
  void Reset() {
    if (unsubscribe_) unsubscribe_(state_, id_);
    unsubscribe_ = nullptr;
  }

 private:
  SubscriptionId id_ = 0;
  std::weak_ptr<void> state_;
  void (*unsubscribe_)(const std::weak_ptr<void>&, SubscriptionId) = nullptr;
};

}  // namespace engine
