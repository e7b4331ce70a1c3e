/*
 * Turns a camera's off-screen image into a picture, and a picture into a sprite or a PNG file.
 * CameraCapture takes the render target in Awake, or at a later capture if it had none, and from
 * then on reads that same target at each call. TextureSaver keeps no state: it works on the
 * picture it is handed, and a failure comes back as null or an empty path.
 */
#include "game/economy/TextureCapture.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"

namespace TextureCapture {

void CameraCapture::Awake() {
  // The target is null for a camera that draws to the screen; the member then stays empty and the
  // capture looks again.
  if (auto* camera = ResolveCamera()) _renderTexture = camera->targetTexture;
}

engine::render::Camera* CameraCapture::ResolveCamera() {
  if (auto* camera = captureCamera.Get()) return camera;
  return GetComponent<engine::render::Camera>();
}

Texture2DPtr CameraCapture::CameraCaptureTexture() {
  // Configured after it woke (a component added to an object already in the scene): the image
  // is taken now.
  if (!_renderTexture)
    if (auto* camera = ResolveCamera()) _renderTexture = camera->targetTexture;
  if (!_renderTexture) {
    engine::Log::Warning("[CameraCapture] No off-screen camera to take a photo with on '" +
                         gameObject().name() + "'");
    return nullptr;
  }
  auto pixels = _renderTexture->TryReadPixels();
  if (!pixels) {
    engine::Log::Warning("[CameraCapture] Nothing is drawn in this run: no photo");
    return nullptr;
  }
  return std::make_shared<Texture2D>(std::move(*pixels));
}

std::shared_ptr<engine::ui::Sprite> TextureSaver::TextureConvertToSprite(
    const Texture2DPtr& rendererTexture2D) {
  if (!rendererTexture2D) return nullptr;
  // At 100 pixels per unit, a photo 200 pixels wide gives a sprite 2 units wide.
  return std::make_shared<engine::ui::Sprite>("photo", rendererTexture2D, glm::vec2(0.5f, 0.5f),
                                              kPixelsPerUnit);
}

std::string TextureSaver::Folder() {
  return (std::filesystem::path(engine::Engine::Get().platform().temporaryCachePath()) /
          kFolderName)
      .string();
}

std::string TextureSaver::SaveTexture(const Texture2D& texture) {
  const auto png = texture.EncodeToPng();
  if (png.empty()) {
    engine::Log::Warning("[TextureSaver] The picture is empty: nothing saved");
    return {};
  }
  const std::string folder = Folder();
  // With an error code the call does not throw when the folder cannot be made; the write below
  // then fails and its message gives the reason.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string path = (std::filesystem::path(folder) / kFileName).string();
  // A photo is a keepsake, not progress: no flush to disk.
  const std::string failed = engine::WriteFileAtomically(
      path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), false);
  if (!failed.empty()) {
    engine::Log::Warning("[TextureSaver] The photo is not saved: " + failed);
    return {};
  }
  // Whole kilobytes, rounded down: 2500 bytes are logged as 2Kb, anything under 1024 as 0Kb.
  engine::Log::Info(fmt::format("{}Kb was saved as: {}", png.size() / 1024, folder));
  engine::Log::Info("Saved to: " + folder);
  return path;
}

}  // namespace TextureCapture
