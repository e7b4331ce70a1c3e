#pragma once
// Photos from the scene: CameraCapture reads what a camera drew into its off-screen image back
// into a picture; TextureSaver shows a picture as a sprite and writes it as a PNG file.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace TextureCapture {

using Texture2D = engine::render::Texture2D;
using Texture2DPtr = engine::render::Texture2DPtr;

class CameraCapture : public engine::Component {
 public:
  // A camera drawing into an off-screen image; unset, the camera on this object.
  engine::Handle<engine::render::Camera> captureCamera;

  // Takes the camera's off-screen image.
  void Awake() override;

  // A new picture of the camera's off-screen image as it is now (the image's size, RGBA8, rows
  // top first). None, with a warning, when there is nothing to read: no camera, a camera that
  // draws to the screen, or a run without a renderer (headless).
  Texture2DPtr CameraCaptureTexture();

 private:
  engine::render::Camera* ResolveCamera();
  engine::render::RenderTargetPtr _renderTexture;
};

class TextureSaver {
 public:
  static constexpr float kPixelsPerUnit = 100.0f;
  static constexpr const char* kFolderName = "Photo";
  static constexpr const char* kFileName = "photo.png";

  // A sprite over the whole picture, pivot at its centre, 100 pixels per unit; none for none.
  static std::shared_ptr<engine::ui::Sprite> TextureConvertToSprite(
      const Texture2DPtr& rendererTexture2D);
  // Writes the picture as "photo.png" in the cache folder's "Photo" folder (made when missing,
  // an earlier photo replaced) and logs its size and place. Returns the file's path, or "" when
  // the picture is empty or the file cannot be written (a warning says why).
  static std::string SaveTexture(const Texture2D& texture);
  // "<cache folder>/Photo".
  static std::string Folder();
};

}  // namespace TextureCapture
