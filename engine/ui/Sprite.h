#pragma once
// Pictures the interface draws: a region of a texture (the whole of it here) with a pivot and a
// scale in pixels per unit. Icons are painted on the CPU with anti-aliased shapes into a texture
// of their own; a sprite can also show a texture made elsewhere (a photo read back from a render
// target), sharing its pixels. The interface renderer uploads the texture on first use.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>
#include "engine/core/Color.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace engine::ui {

class Sprite {
 public:
  // A blank texture of its own to paint on.
  Sprite(std::string name, int width, int height);
  // The whole of `texture` (shared, not copied).
  Sprite(std::string name, render::Texture2DPtr texture, glm::vec2 pivot = {0.5f, 0.5f},
         float pixelsPerUnit = 100.0f);

  const std::string& name() const { return name_; }
  const render::Texture2DPtr& texture() const { return texture_; }
  render::Image& image() { return texture_->image(); }
  const render::Image& image() const { return texture_->image(); }
  // Where the sprite's origin lies, as a fraction of its size from the bottom left.
  glm::vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // In pixels and in units (pixels / pixelsPerUnit).
  glm::ivec2 pixelSize() const { return {texture_->width(), texture_->height()}; }
  glm::vec2 size() const { return glm::vec2(pixelSize()) / pixelsPerUnit_; }

  // Painting in pixels (y down), blended over what is there; the GPU copy follows.
  void FillCircle(glm::vec2 c, float r, Color color);
  void FillRing(glm::vec2 c, float r, float width, Color color);
  void FillPolygon(const std::vector<glm::vec2>& points, Color color);
  void FillRoundRect(glm::vec2 min, glm::vec2 max, float radius, Color color);

  // Ready-made icons.
  static std::shared_ptr<Sprite> Star(int size, Color fill, Color outline);
  static std::shared_ptr<Sprite> Check(int size, Color color);
  static std::shared_ptr<Sprite> Speaker(int size, Color color);

 private:
  template <class Coverage>
  void Paint(glm::vec2 min, glm::vec2 max, Color color, Coverage&& coverage);
  std::string name_;
  render::Texture2DPtr texture_;
  glm::vec2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100.0f;
};

}  // namespace engine::ui
