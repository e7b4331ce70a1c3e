/*
 * Paints anti-aliased shapes into a sprite's texture on the CPU and builds the star, check and
 * speaker icons from them. Each shape hands Paint a bounding box and a function giving the signed
 * distance in pixels from a point to the shape's edge. Paint turns that distance into coverage and
 * blends the colour over what is there, so the order of calls decides what ends up on top.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  // The lower bound on the divisor covers a segment whose ends coincide: t becomes 0 and the
  // result is the distance to `a`.
  const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t));
}
}  // namespace

Sprite::Sprite(std::string name, int width, int height)
    : Sprite(std::move(name), std::make_shared<render::Texture2D>(width, height)) {}

// A null texture is replaced by an empty 0 by 0 one, so texture_ can be dereferenced by the
// accessors without a check. A scale of zero or less becomes 100, because size() divides by it.
Sprite::Sprite(std::string name, render::Texture2DPtr texture, glm::vec2 pivot, float pixelsPerUnit)
    : name_(std::move(name)),
      texture_(texture ? std::move(texture) : std::make_shared<render::Texture2D>(0, 0)),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f) {}

template <class Coverage>
void Sprite::Paint(glm::vec2 min, glm::vec2 max, Color color, Coverage&& coverage) {
  render::Image& image = texture_->image();
  texture_->Apply();  // the GPU copy follows the paint
  const int x0 = std::max(0, static_cast<int>(std::floor(min.x)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(min.y)) - 1);
  const int x1 = std::min(image.width() - 1, static_cast<int>(std::ceil(max.x)) + 1);
  const int y1 = std::min(image.height() - 1, static_cast<int>(std::ceil(max.y)) + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // Signed distance (negative inside) to coverage of a one-pixel edge.
      const float d =
          coverage(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
      // A pixel centre right on the edge (d = 0) gets half coverage, d = -0.5 gets all of it and d
      // = 0.5 none.
      const float a = std::clamp(0.5f - d, 0.0f, 1.0f) * color.a;
      if (a <= 0) continue;
      const Color under = image.At(x, y);
      // Colours are stored without alpha multiplied in, hence the division by outA: 0.5 over an
      // alpha of 0.5 gives 0.75, and the new colour weighs 0.5 / 0.75, about 0.67.
      const float outA = a + under.a * (1 - a);
      Color c{0, 0, 0, outA};
      if (outA > 0) {
        c.r = (color.r * a + under.r * under.a * (1 - a)) / outA;
        c.g = (color.g * a + under.g * under.a * (1 - a)) / outA;
        c.b = (color.b * a + under.b * under.a * (1 - a)) / outA;
      }
      image.Set(x, y, c);
    }
}

void Sprite::FillCircle(glm::vec2 c, float r, Color color) {
  Paint(c - r, c + r, color, [&](glm::vec2 p) { return glm::length(p - c) - r; });
}

void Sprite::FillRing(glm::vec2 c, float r, float width, Color color) {
  // `r` is the middle of the band: a radius of 20 and a width of 4 paint from 18 to 22.
  Paint(c - r - width, c + r + width, color,
        [&](glm::vec2 p) { return std::abs(glm::length(p - c) - r) - width * 0.5f; });
}

void Sprite::FillRoundRect(glm::vec2 min, glm::vec2 max, float radius, Color color) {
  const glm::vec2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
  Paint(min, max, color, [&](glm::vec2 p) {
    // Measures from the rectangle shrunk by the radius, then takes the radius off again. With half
    // = (50, 20) and a radius of 10, the point 50 right of the centre has q = (10, -10) and a
    // distance of 10 + 0 - 10 = 0, on the edge; the centre itself gets -20.
    const glm::vec2 q = glm::abs(p - centre) - half + radius;
    return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  });
}

void Sprite::FillPolygon(const std::vector<glm::vec2>& pts, Color color) {
  if (pts.size() < 3) return;
  glm::vec2 min = pts[0], max = pts[0];
  for (const auto& p : pts) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  Paint(min, max, color, [&](glm::vec2 p) {
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      d = std::min(d, SegmentDistance(p, pts[j], pts[i]));
      // Even-odd test: each edge crossed to the right of the point flips `inside`. The first
      // condition also rules out horizontal edges, so the division never meets a zero height.
      if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
          p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
        inside = !inside;
    }
    return inside ? -d : d;
  });
}

namespace {
std::vector<glm::vec2> StarPoints(glm::vec2 c, float outer, float inner) {
  std::vector<glm::vec2> pts;
  for (int i = 0; i < 10; ++i) {
    // The points lie 36 degrees apart, outer and inner in turn. With y down, -cos makes the first
    // one point up.
    const float a = static_cast<float>(i) * 3.14159265f / 5.0f;
    const float r = i % 2 == 0 ? outer : inner;
    pts.push_back(c + glm::vec2(std::sin(a), -std::cos(a)) * r);
  }
  return pts;
}
}  // namespace

std::shared_ptr<Sprite> Sprite::Star(int size, Color fill, Color outline) {
  auto s = std::make_shared<Sprite>("star", size, size);
  const float h = static_cast<float>(size) * 0.5f;
  // The centre sits a little low because the star reaches further up than down: at size 100 the
  // outline runs from y = 5 to about 92.
  const glm::vec2 c(h, h * 1.06f);
  s->FillPolygon(StarPoints(c, h * 0.96f, h * 0.42f), outline);
  s->FillPolygon(StarPoints(c, h * 0.80f, h * 0.34f), fill);
  s->FillPolygon(StarPoints(c - glm::vec2(h * 0.08f, h * 0.1f), h * 0.34f, h * 0.15f),
                 Color{1, 1, 1, 0.45f});
  return s;
}

std::shared_ptr<Sprite> Sprite::Check(int size, Color color) {
  auto s = std::make_shared<Sprite>("check", size, size);
  const float f = static_cast<float>(size);
  const float w = f * 0.07f;
  const glm::vec2 a(f * 0.2f, f * 0.52f), b(f * 0.42f, f * 0.74f), c(f * 0.8f, f * 0.28f);
  s->Paint({0, 0}, {f, f}, color, [&](glm::vec2 p) {
    return std::min(SegmentDistance(p, a, b), SegmentDistance(p, b, c)) - w;
  });
  return s;
}

std::shared_ptr<Sprite> Sprite::Speaker(int size, Color color) {
  auto s = std::make_shared<Sprite>("speaker", size, size);
  const float f = static_cast<float>(size);
  s->FillPolygon({{f * 0.12f, f * 0.38f},
                  {f * 0.32f, f * 0.38f},
                  {f * 0.55f, f * 0.18f},
                  {f * 0.55f, f * 0.82f},
                  {f * 0.32f, f * 0.62f},
                  {f * 0.12f, f * 0.62f}},
                 color);
  s->Paint({f * 0.6f, 0}, {f, f}, color, [&](glm::vec2 p) {
    const glm::vec2 c(f * 0.5f, f * 0.5f);
    const float d = glm::length(p - c);
    const float ring = std::min(std::abs(d - f * 0.22f), std::abs(d - f * 0.36f)) - f * 0.035f;
    // A distance of 1 means no coverage, which cuts the two rings down to arcs right of the
    // speaker's body. At size 100 they have radii of 22 and 36, are 7 thick and begin at x = 62.
    return p.x < f * 0.62f ? 1.0f : ring;
  });
  return s;
}

}  // namespace engine::ui
