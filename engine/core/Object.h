#pragma once
// Base of scene objects and components, and the weak handle every cross-object reference uses.
// A handle reads as absent from the moment its target is destroyed; calling through an absent
// handle throws DeadHandleError instead of touching freed memory.
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

class DeadHandleError : public std::logic_error {
 public:
  DeadHandleError() : std::logic_error("call through a handle to a destroyed object") {}
};

class Object {
 public:
  Object() = default;
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Alive until destroyed; handles and guarded subscriptions watch this token.
  std::weak_ptr<const void> LifeToken() const { return life_; }
  bool IsAlive() const { return life_ != nullptr; }

 protected:
  // Called by the engine when the object is destroyed: every handle to it reads absent from now.
  void EndLife() { life_.reset(); }

 private:
  std::shared_ptr<const void> life_ = std::make_shared<char>(0);
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Handle(T* target)          // NOLINT(google-explicit-constructor)
      : ptr_(target) {
    if (target) life_ = static_cast<const Object*>(target)->LifeToken();
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(
      const Handle<U>& other)  // NOLINT(google-explicit-constructor)
      : Handle(other.Get()) {}

  T* Get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }
  void Reset() { *this = Handle(); }

  friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  T& Checked() const {
    T* p = Get();
    if (!p) throw DeadHandleError();
    return *p;
  }

  T* ptr_ = nullptr;
  std::weak_ptr<const void> life_;
};

}  // namespace engine
