/*
 * Holds the list of scene builders and carries out loads in two stages. The load calls only record
 * a request; ApplyPending later performs the switch, first for the one direct load and then for
 * the background ones. Both paths end in Activate, which unloads the old objects, runs the builder
 * and raises the events.
 */
#include "engine/core/Scenes.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void SceneManager::Register(std::string name, Builder builder) {
  for (auto& d : defs_) {
    if (d.name == name) {
      // Replaced in place, so the scene keeps its build index.
      d.builder = std::move(builder);
      return;
    }
  }
  defs_.push_back({std::move(name), std::move(builder)});
}

const SceneManager::Def* SceneManager::Find(std::string_view name) const {
  for (const auto& d : defs_)
    if (d.name == name) return &d;
  return nullptr;
}

bool SceneManager::Has(std::string_view name) const {
  return Find(name) != nullptr;
}

std::optional<std::string> SceneManager::NameAt(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(defs_.size())) return std::nullopt;
  return defs_[buildIndex].name;
}

bool SceneManager::LoadScene(std::string_view name) {
  if (!Find(name)) {
    Log::Error("Scene '" + std::string(name) +
               "' couldn't be loaded because it is not in the build order");
    return false;
  }
  // A single slot: a second direct load before ApplyPending replaces the first.
  pending_ = std::string(name);
  return true;
}

bool SceneManager::LoadScene(int buildIndex) {
  auto name = NameAt(buildIndex);
  if (!name) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded because it is not in the build order");
    return false;
  }
  return LoadScene(*name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  if (!Find(name)) {
    Log::Error("Scene '" + std::string(name) +
               "' couldn't be loaded because it is not in the build order");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->scene_ = std::string(name);
  async_.push_back(op);
  return op;
}

void SceneManager::Activate(const Def& def) {
  const Scene old = active_;
  engine_.UnloadSceneObjects();
  // Raised while active_ still names the old scene. The untitled starting scene has handle 1 and
  // counts as valid, so the first load raises this too.
  if (old.IsValid()) sceneUnloaded.Raise(old);
  // The index is the distance from the start of defs_, so def must be an element of that vector,
  // not a copy.
  active_ = Scene{def.name, static_cast<int>(&def - defs_.data()), nextHandle_++};
  {
    Engine::ActivationBatch batch(engine_);
    try {
      def.builder(engine_);
    } catch (const std::exception& e) {
      // A builder that throws doesn't bring the old scene back: the new one stays active with
      // whatever was made, and sceneLoaded is still raised.
      Log::Error("Scene '" + def.name + "' failed to build: " + e.what());
    }
  }
  sceneLoaded.Raise(active_);
}

void SceneManager::ApplyPending() {
  if (pending_) {
    std::string name = std::move(*pending_);
    // Emptied before Activate, so a load requested by the builder or an event handler survives for
    // the next call.
    pending_.reset();
    if (const Def* def = Find(name)) Activate(*def);
  }
  // Background loads: "loaded" after a few frames, activated when allowed.
  for (size_t i = 0; i < async_.size();) {
    auto op = async_[i];
    if (op->framesLoading < kAsyncLoadFrames) ++op->framesLoading;
    // With two loading frames, progress reads 0.45 after the first and 0.9 after the second.
    op->progress_ = 0.9f * static_cast<float>(op->framesLoading) / kAsyncLoadFrames;
    if (op->framesLoading >= kAsyncLoadFrames && op->allowSceneActivation) {
      // Erased before Activate, whose handlers may append new loads. The local op keeps the
      // operation alive, and i stays put because the next load has moved into this slot.
      async_.erase(async_.begin() + static_cast<std::ptrdiff_t>(i));
      if (const Def* def = Find(op->scene_)) Activate(*def);
      op->progress_ = 1;
      op->done_ = true;
      op->completed.Raise(*op);
      continue;
    }
    ++i;
  }
}

}  // namespace engine
