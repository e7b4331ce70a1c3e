#pragma once
// The engine: owns every scene object, the services (time, scenes, templates, routines,
// preferences, platform, random, input) and runs one frame at a time in a fixed order:
//   input -> fixed steps (FixedUpdate, subsystems' physics step, routines waiting for it)
//   -> Update -> routines and delayed calls, subsystems' frame work (tweens, animation)
//   -> LateUpdate -> destruction and scene changes -> rendering -> end-of-frame routines
//   -> subsystems' EndFrame -> frameEnded.
// One engine exists at a time; Engine::Get() reaches it from anywhere on the main thread.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Platform.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Scenes.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSettings.h"

namespace engine {

// Work that plugs into the frame without the core knowing what it is (physics, renderer,
// audio, tweens). Called in registration order.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void BeginFrame() {}
  virtual void FixedStep(float /*dt*/) {}                          // after every FixedUpdate
  virtual void FrameUpdate(float /*dt*/, float /*unscaledDt*/) {}  // after Update
  virtual void Render(float /*interpolation*/) {}
  virtual void EndFrame() {}
};

struct EngineConfig {
  std::string dataDir;  // empty: the platform's folder (or HORSEGAME_DATA_DIR)
  std::optional<std::uint64_t> seed;
  bool logToFile = true;
  PhysicsSettings physics;  // the physics world's, when it is first used
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Get();
  static Engine* TryGet();

  const EngineConfig& config() const { return config_; }

  Time& time() { return time_; }
  SceneManager& scenes() { return scenes_; }
  Templates& templates() { return templates_; }
  RoutineScheduler& scheduler() { return scheduler_; }
  Prefs& prefs() { return *prefs_; }
  Platform& platform() { return platform_; }
  Random& random() { return random_; }
  Input& input() { return input_; }

  // Objects. A new object is a root of the active scene unless given a parent.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Destruction at the end of the frame (after LateUpdate, before rendering).
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void Destroy(GameObject* object, double delaySeconds);
  // At once: children first, disable and destruction steps run, handles read absent.
  void DestroyImmediate(GameObject* object);
  void DestroyImmediate(Component* component);
  // Keeps a root object (and its children) through scene changes.
  void DontDestroyOnLoad(GameObject& object);

  // Finds among loaded objects; active ones only unless includeInactive.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    VisitObjects([&](GameObject& o) {
      if (!includeInactive && !o.activeInHierarchy()) return true;
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitObjects([&](GameObject& o) {
      if (includeInactive || o.activeInHierarchy()) o.GetComponents(out);
      return true;
    });
    return out;
  }
  // An object by name; active ones only unless includeInactive.
  GameObject* Find(std::string_view name, bool includeInactive = false) const;
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

  // Defers Awake/OnEnable of everything created until the outermost batch closes, so builders
  // can configure components before they wake (scene builds and template copies use it).
  class ActivationBatch {
   public:
    explicit ActivationBatch(Engine& e) : engine_(e) { ++engine_.batchDepth_; }
    ~ActivationBatch() { engine_.CloseBatch(); }
    ActivationBatch(const ActivationBatch&) = delete;
    ActivationBatch& operator=(const ActivationBatch&) = delete;

   private:
    Engine& engine_;
  };

  // Wakes a component added inside an activation batch now rather than when the batch closes
  // (services made on first use must be awake when handed out).
  void WakeNow(Component& component) {
    if (!component.awoken_ && component.owner_->activeInHierarchy()) Wake(component);
  }

  // One frame of `realDelta` seconds of real time.
  void Frame(double realDelta);
  // Raised once a frame, after everything else in it (subsystems' EndFrame included): work that
  // must see the whole frame's changes at once, such as writing the changed save a single time.
  Event<> frameEnded;

  template <class T, class... Args>
  T& AddSubsystem(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    subsystems_.push_back(std::move(owned));
    subsystemTypes_.push_back(&typeid(T));
    return ref;
  }
  // Looked up many times a frame: the exact type first (a pointer compare), then any subclass.
  template <class T>
  T* GetSubsystem() const {
    for (size_t i = 0; i < subsystems_.size(); ++i)
      if (subsystemTypes_[i] == &typeid(T)) return static_cast<T*>(subsystems_[i].get());
    for (const auto& s : subsystems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Application notifications reach every live component.
  void NotifyFocus(bool hasFocus);
  void NotifyPause(bool paused);
  void NotifyQuit();
  // Ends the run after this frame. A non-zero code is the process's exit code and `message`
  // what the program tells a player who has no console; the first failure is kept.
  void Quit(int exitCode = 0, std::string message = {}) {
    quitRequested_ = true;
    if (quitCode_ != 0) return;
    quitCode_ = exitCode;
    quitMessage_ = std::move(message);
  }
  bool quitRequested() const { return quitRequested_; }
  int quitCode() const { return quitCode_; }
  const std::string& quitMessage() const { return quitMessage_; }

  size_t liveComponentCount() const { return live_.size() - liveHoles_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneManager;
  friend class Transform;

  template <class F>
  void VisitObjects(F&& f) const {
    for (const auto& root : roots_)
      if (!VisitTree(*root, f)) return;
  }
  template <class F>
  static bool VisitTree(GameObject& o, F& f) {
    if (o.destroyed_) return true;
    if (!f(o)) return false;
    for (const auto& child : o.children_)
      if (!VisitTree(*child, f)) return false;
    return true;
  }

  // Lifecycle plumbing for GameObject and Component.
  void ComponentAttached(Component& c);
  void Wake(Component& c);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void HierarchyActivated(GameObject& o);
  void HierarchyDeactivated(GameObject& o);
  void CloseBatch();
  void DestroyNow(GameObject& o, bool detach);
  void DestroyComponentNow(Component& c);
  void RunStarts();
  template <class F>
  void ForEachLive(F&& f, bool startedOnly = true, std::uint8_t hook = 0);
  void CompactLive();
  void ProcessDestroys();
  void UnloadSceneObjects();
  void SweepDestroyed(const std::vector<GameObject*>& parents);
  std::unique_ptr<GameObject> Detach(GameObject& o);
  void Reparent(GameObject& o, GameObject* newParent);
  template <class F>
  void Guarded(Component& c, const char* step, F&& f);

  EngineConfig config_;
  Platform platform_;
  Time time_;
  Random random_;
  Input input_;
  std::unique_ptr<Prefs> prefs_;
  RoutineScheduler scheduler_;
  SceneManager scenes_;
  Templates templates_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  std::vector<const std::type_info*> subsystemTypes_;  // the exact type each was added as

  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Component*> live_;         // enabled components on active objects, in enable order
  std::vector<std::uint8_t> liveHooks_;  // each one's hooks_, read without touching it
  size_t liveHoles_ = 0;
  int iteratingLive_ = 0;
  std::vector<Handle<Component>> startQueue_;
  std::vector<Handle<Component>> batchQueue_;
  int batchDepth_ = 0;
  std::vector<Handle<Object>> destroyQueue_;
  struct TimedDestroy {
    Handle<GameObject> object;
    double at;
  };
  std::vector<TimedDestroy> timedDestroys_;
  // Destroyed objects whose memory is released at the end of the frame, so code still running
  // on a destroyed object's stack never touches freed memory.
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  bool quitRequested_ = false;
  int quitCode_ = 0;
  std::string quitMessage_;
  bool tearingDown_ = false;
};

// Shorthands for the services of the running engine.
inline Time& GetTime() {
  return Engine::Get().time();
}

}  // namespace engine
