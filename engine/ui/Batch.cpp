/*
 * Turns a laid-out canvas into vertices, indices and draw commands. BuildBatch clears the batch,
 * lays out the canvas and hands the batch to the live, enabled graphics of each visible node in
 * drawing order. Add appends four vertices and six indices per quad and extends the latest command
 * where the texture allows.
 */
#include "engine/ui/Batch.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"

namespace engine::ui {

namespace {
void Bytes(const Color& c, std::uint8_t out[4]) {
  out[0] = static_cast<std::uint8_t>(ToByte(c.r));
  out[1] = static_cast<std::uint8_t>(ToByte(c.g));
  out[2] = static_cast<std::uint8_t>(ToByte(c.b));
  out[3] = static_cast<std::uint8_t>(ToByte(c.a));
}
}  // namespace

void Batch::Clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
}

void Batch::Add(const QuadParams& q) {
  if (q.max.x <= q.min.x || q.max.y <= q.min.y) return;
  const glm::vec2 centre = (q.shapeMin + q.shapeMax) * 0.5f;
  const glm::vec2 half = (q.shapeMax - q.shapeMin) * 0.5f;
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  const glm::vec4 shape(q.radius, q.outlineWidth, q.softness, static_cast<float>(q.mode));
  const glm::vec2 corners[4] = {
      {q.min.x, q.min.y}, {q.max.x, q.min.y}, {q.max.x, q.max.y}, {q.min.x, q.max.y}};
  const glm::vec2 uvs[4] = {
      {q.uv0.x, q.uv0.y}, {q.uv1.x, q.uv0.y}, {q.uv1.x, q.uv1.y}, {q.uv0.x, q.uv1.y}};
  for (int i = 0; i < 4; ++i) {
    UiVertex v{};
    v.position = corners[i];
    v.uv = uvs[i];
    // Measured from the centre of the whole shape, not of the drawn area, so a quad cut by a fill
    // still follows the full shape.
    v.local = corners[i] - centre;
    v.half = half;
    Bytes(i < 2 ? q.top : q.bottom, v.color);
    Bytes(q.outline, v.outline);
    v.shape = shape;
    v.radialFill = q.radialFill;
    vertices_.push_back(v);
  }
  for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + k);
  // Glyphs and shapes share the atlas binding: shapes ignore the texture.
  const bool shapeOnly = q.texture.kind == TextureRef::None;
  if (!commands_.empty()) {
    DrawCommand& last = commands_.back();
    // Only the last command can grow, which keeps the paint order. A shape, an atlas glyph and
    // another shape make one atlas command of 18 indices; a sprite after them starts a second.
    if (shapeOnly || last.texture == q.texture || last.texture.kind == TextureRef::None) {
      if (last.texture.kind == TextureRef::None) last.texture = q.texture;
      last.indexCount += 6;
      return;
    }
  }
  commands_.push_back({q.texture, static_cast<std::uint32_t>(indices_.size() - 6), 6});
}

void BuildBatch(Canvas& canvas, Batch& batch) {
  batch.Clear();
  canvas.Layout();
  batch.canvasSize = canvas.size();
  batch.pixel = 1.0f / canvas.scaleFactor();
  for (const Node& n : canvas.nodes()) {
    if (n.alpha <= 0) continue;
    for (const auto& c : n.object->components())
      if (c->IsAlive() && c->enabled())
        if (auto* g = dynamic_cast<Graphic*>(c.get())) g->Emit(batch, n, batch.pixel);
  }
}

}  // namespace engine::ui
