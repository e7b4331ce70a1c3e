#include "game/economy/ScreenshotManager.h"

#include "engine/core/Engine.h"
#include "game/economy/TextureCapture.h"
#include "game/startup/Constants.h"

namespace Managers::ScreenshotsSystem {

void ScreenshotManager::Awake() {
  StateManager::Awake();
  // Every level is one load of the level scene; a photo taken in an earlier level must not
  // reach this level's victory window.
  _sceneLoaded = engine::ScopedSubscription(engine().scenes().sceneLoaded, *this,
                                            [this](const engine::Scene& s) {
                                              if (s.name == Constants::SceneKeys::MainSceneName)
                                                ClearCachedTexture();
                                            });
}

void ScreenshotManager::CacheTexture(engine::render::Texture2DPtr cachedTexture) {
  _cachedTexture = std::move(cachedTexture);
}

void ScreenshotManager::SaveCachedTexture() {
  if (_cachedTexture) TextureCapture::TextureSaver::SaveTexture(*_cachedTexture);
}

}  // namespace Managers::ScreenshotsSystem
