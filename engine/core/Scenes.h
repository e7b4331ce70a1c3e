#pragma once
// Named scenes in a build order, each a builder that creates its objects; loading replaces the
// loaded scene (objects marked to survive stay). Loads take effect at the end of the frame.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Engine;

struct Scene {
  std::string name;
  int buildIndex = -1;
  int handle = 0;  // grows with every load; 0 is the surviving objects' scene
  bool IsValid() const { return handle != 0; }
};

// A scene load in the background: progress climbs to 0.9 while it loads and stops there until
// allowSceneActivation; activation replaces the scene and then raises completed.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  Event<AsyncOperation&> completed;
  const std::string& sceneName() const { return scene_; }

 private:
  friend class SceneManager;
  std::string scene_;
  float progress_ = 0;
  bool done_ = false;
  int framesLoading = 0;
};

class SceneManager {
 public:
  using Builder = std::function<void(Engine&)>;
  // Frames a background load takes before it is ready to activate.
  static constexpr int kAsyncLoadFrames = 2;

  explicit SceneManager(Engine& engine) : engine_(engine) {}

  // Scenes join the build order in registration order.
  void Register(std::string name, Builder builder);
  bool Has(std::string_view name) const;
  int sceneCountInBuildSettings() const { return static_cast<int>(defs_.size()); }
  std::optional<std::string> NameAt(int buildIndex) const;

  // Replaces the scene at the end of this frame. An unknown name logs an error; nothing changes.
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  // Starts a background load; nullptr (and an error) for an unknown name.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

  const Scene& activeScene() const { return active_; }

  Event<const Scene&> sceneLoaded;
  Event<const Scene&> sceneUnloaded;

  // Called by the engine once a frame, after destruction: advances loads and applies them.
  void ApplyPending();
  bool HasPendingLoad() const { return pending_.has_value() || !async_.empty(); }

 private:
  struct Def {
    std::string name;
    Builder builder;
  };
  const Def* Find(std::string_view name) const;
  void Activate(const Def& def);

  Engine& engine_;
  std::vector<Def> defs_;
  Scene active_{"", -1, 1};  // objects made before the first load belong to an untitled scene
  int nextHandle_ = 2;
  std::optional<std::string> pending_;
  std::vector<std::shared_ptr<AsyncOperation>> async_;
};

}  // namespace engine
