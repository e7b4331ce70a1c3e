#pragma once
// Holds the last photo of the horse for the victory window. Its record has no fields; it exists
// so the manager has its entry in the save file. The photo is kept in memory only, and a level
// starts without one: a level's victory window shows that level's photo or none.
#include "engine/core/Event.h"
#include "engine/render/Texture.h"
#include "game/core/SaveServices/StateManager.h"
#include "game/economy/ScreenshotState.h"

namespace Managers::ScreenshotsSystem {

class ScreenshotManager : public Tallowmere::SaveServices::StateManager<ScreenshotState> {
 public:
  void CreateNewState() override { State = ScreenshotState{}; }
  void Awake() override;

  // The photo, or none.
  const engine::render::Texture2DPtr& GetCachedTexture() const { return _cachedTexture; }
  // Replaces the photo.
  void CacheTexture(engine::render::Texture2DPtr cachedTexture);
  // Writes the photo as a PNG file (TextureSaver::SaveTexture); nothing without one.
  void SaveCachedTexture();
  // Lets the photo go (its pixels are freed once nothing else shows them).
  void ClearCachedTexture() { _cachedTexture.reset(); }

 private:
  engine::render::Texture2DPtr _cachedTexture;
  engine::ScopedSubscription _sceneLoaded;
};

}  // namespace Managers::ScreenshotsSystem
