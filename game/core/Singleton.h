#pragma once
// Base of service components: Instance finds the one loaded component of type T, or the scene
// object named after T, or a copy of T's template, or makes a new object, and caches it.
// Lookups see inactive objects too: a hidden window or a switched-off manager is still the one
// instance, and a second, empty one would split its state.
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/TypeName.h"
#include "game/core/TemplateAttribute.h"

namespace Utilities {

// The one error the service layer raises to its caller.
class SingletonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class T>
class Singleton : public engine::Component {
 public:
  static T& Instance() {
    if (T* cached = _instance.Get()) return *cached;
    engine::Engine& engine = engine::Engine::Get();
    // 1-2: a loaded component of type T; more than one is an error.
    if (T* found = engine.FindObjectOfType<T>(true)) {
      _instance = found;
      const size_t count = engine.FindObjectsOfType<T>(true).size();
      if (count > 1)
        throw SingletonError("Too many (" + std::to_string(count) +
                             ") prefab singletons of type: " + engine::ShortTypeName<T>());
      return *found;
    }
    const std::string& name = engine::FullTypeName<T>();
    // 3: an object named after the type.
    engine::GameObject* object = engine.Find(name, true);
    if (!object) object = engine.Find(name + "(Clone)", true);
    // 4: the type's template, if it names one; failures count as no object.
    if (!object) {
      if constexpr (HasTemplate<T>) {
        const std::string templateName =
            T::kTemplate.Name().empty() ? name : std::string(T::kTemplate.Name());
        try {
          if (engine.templates().Has(templateName))
            object = engine.templates().Instantiate(templateName);
        } catch (...) {
          object = nullptr;
        }
      }
    }
    // 5: an empty object.
    if (!object) object = &engine.CreateObject(name);
    // 6: its T, added when missing.
    T* component = object->GetComponent<T>();
    if (!component) component = &object->AddComponent<T>();
    _instance = component;
    engine.WakeNow(*component);
    return *component;
  }

  static void SetInstance(T* instance) { _instance = instance; }
  static bool IsAwake() { return static_cast<bool>(_instance); }

  static T& Activate(engine::Transform* parent = nullptr) {
    T& instance = Instance();
    instance.gameObject().SetActive(true);
    if (parent) instance.transform().SetParent(parent, true);
    return instance;
  }

  // Re-parents the instance under the object of that name (made as a root when missing).
  void SetParent(const std::optional<std::string>& parentGOName) {
    if (!parentGOName) return;
    engine::Engine& engine = this->engine();
    engine::GameObject* parent = engine.Find(*parentGOName, true);
    if (!parent) parent = &engine.CreateObject(*parentGOName);
    this->transform().SetParent(&parent->transform(), false);
  }

  void CloseWindowAndDestroy() { engine().Destroy(&gameObject()); }

  // Class-wide activation callbacks; raised as any instance of T is enabled or disabled.
  static engine::Event<bool, const std::type_info&>& onActivated() {
    static engine::Event<bool, const std::type_info&> event;
    return event;
  }
  static engine::Event<bool>& OnActivated() {
    static engine::Event<bool> event;
    return event;
  }

  void OnEnable() override {
    onActivated().Raise(true, typeid(T));
    OnActivated().Raise(true);
  }
  void OnDisable() override {
    onActivated().Raise(false, typeid(T));
    OnActivated().Raise(false);
  }
  void OnApplicationQuit() override { _instance.Reset(); }

 private:
  inline static engine::Handle<T> _instance;
};

}  // namespace Utilities
