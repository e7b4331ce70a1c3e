#pragma once
// Procedural pictures for icons: painted on the CPU with anti-aliased shapes into an RGBA
// image, uploaded by the interface renderer on first use. Nothing is loaded from files.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>
#include "engine/core/Color.h"
#include "engine/render/Image.h"

namespace engine::ui {

class Sprite {
 public:
  Sprite(std::string name, int width, int height);
  const std::string& name() const { return name_; }
  render::Image& image() { return image_; }
  const render::Image& image() const { return image_; }
  std::uint64_t id() const { return id_; }
  std::uint64_t version() const { return version_; }
  void Touch() { ++version_; }  // after painting

  // Painting in pixels (y down), blended over what is there.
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
  render::Image image_;
  std::uint64_t id_;
  std::uint64_t version_ = 1;
};

}  // namespace engine::ui
