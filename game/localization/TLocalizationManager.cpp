/*
 * Answers repeat calls from a cached handle, and searches or creates only when that handle is
 * empty.
 */
#include "game/localization/TLocalizationManager.h"

#include "engine/core/Engine.h"

namespace TTools {

TLocalizationManager& TLocalizationManager::Instance() {
  if (TLocalizationManager* live = instance.Get()) return *live;
  engine::Engine& engine = engine::Engine::Get();
  if (auto* found = engine.FindObjectOfType<TLocalizationManager>(true)) {
    instance = found;
    return *found;
  }
  auto& manager = engine.CreateObject(kAutoObjectName).AddComponent<TLocalizationManager>();
  // Both fields must be set before the load, because Init reads them and a later Init(false)
  // returns early.
  manager.resource = kDefaultResource;
  manager.runtimeLanguageDefinition = true;
  engine.WakeNow(manager);
  instance = &manager;
  manager.Init(false);
  return manager;
}

}  // namespace TTools
