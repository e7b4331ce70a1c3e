#pragma once
// What the interface draws in one frame, built on the CPU (no GL): quads with the parameters
// of a signed-distance shape (rounded box or ellipse, outline, soft edge, radial fill) or of a
// glyph / picture, grouped into draw commands by texture.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>
#include "engine/core/Color.h"
#include "engine/render/Camera.h"

namespace engine::ui {

class Canvas;
class Sprite;

enum class QuadMode : std::uint8_t { Box = 0, Ellipse = 1, Glyph = 2, Picture = 3 };

struct UiVertex {
  glm::vec2 position;  // canvas units
  glm::vec2 uv;
  glm::vec2 local;  // from the shape's centre
  glm::vec2 half;   // the shape's half size
  std::uint8_t color[4];
  std::uint8_t outline[4];
  glm::vec4 shape;  // corner radius, outline width, edge softness, mode
  float radialFill;
};

struct TextureRef {
  enum Kind : std::uint8_t { None, Atlas, SpriteImage, Target } kind = None;
  const Sprite* sprite = nullptr;
  render::RenderTarget* target = nullptr;
  friend bool operator==(const TextureRef&, const TextureRef&) = default;
};

struct DrawCommand {
  TextureRef texture;
  std::uint32_t firstIndex = 0, indexCount = 0;
};

struct QuadParams {
  glm::vec2 min, max;            // drawn area (canvas units)
  glm::vec2 shapeMin, shapeMax;  // the whole shape, when a fill cuts the drawn area
  glm::vec2 uv0{0}, uv1{1};
  Color top, bottom;
  Color outline = Color::Clear();
  float radius = 0, outlineWidth = 0, softness = 0;
  QuadMode mode = QuadMode::Box;
  float radialFill = 1;
  TextureRef texture;
};

class Batch {
 public:
  void Clear();
  void Add(const QuadParams& q);
  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<DrawCommand>& commands() const { return commands_; }
  glm::vec2 canvasSize{1080, 1920};
  float pixel = 1;  // canvas units per screen pixel

 private:
  std::vector<UiVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<DrawCommand> commands_;
};

// Lays out and emits every widget of `canvas` into `batch` (cleared first).
void BuildBatch(Canvas& canvas, Batch& batch);

}  // namespace engine::ui
