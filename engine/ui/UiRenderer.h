#pragma once
// Draws the canvases in the renderer's overlay hook: one vertex buffer per frame, one draw call
// per texture run (the glyph atlas, a sprite, a render target). A sprite's texture is uploaded
// on first use and again when its version changes; the GPU copy goes once the texture is gone.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include "engine/core/Event.h"
#include "engine/ui/Batch.h"

namespace engine::render {
class Renderer;
class Texture2D;
struct Viewport;
}  // namespace engine::render

namespace engine::ui {

class UiSystem;

class UiRenderer {
 public:
  UiRenderer(UiSystem& system, render::Renderer& renderer);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Sprite textures held on the GPU.
  std::size_t spriteTextureCount() const { return sprites_.size(); }

 private:
  void Draw(const render::Viewport& view);
  unsigned SpriteTexture(const Sprite& sprite);
  UiSystem& system_;
  render::Renderer& renderer_;
  ScopedSubscription subscription_;
  Batch batch_;
  unsigned program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0, atlas_ = 0, white_ = 0;
  int uCanvas_ = -1, uTex_ = -1;
  struct SpriteTex {
    unsigned texture = 0;
    std::uint64_t version = 0;
    std::weak_ptr<const render::Texture2D> owner;
  };
  void DropGoneTextures();
  std::unordered_map<std::uint64_t, SpriteTex> sprites_;
};

}  // namespace engine::ui
