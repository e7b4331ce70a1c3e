/*
 * Builds the shared parts from which looks are assembled: bands, spots, wings, saddles, horns and
 * tufts, each appended to a Look as coloured meshes in the frame of one rig piece. At and Between
 * make the placing matrices, Limb, Arc and Chain lay solid strokes between points, and the larger
 * builders combine these with plain shapes. InPiece and Upright convert from the whole rig's rest
 * pose to a single piece. Nothing is remembered between calls, so a look depends only on the
 * arguments given.
 */
#include "game/horse/skins/Kit.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"

namespace Horse::Skins::Kit {
namespace {

using namespace Rig;

constexpr Piece kUpperLegs[] = {Piece::FrontLeftUpper, Piece::FrontRightUpper, Piece::HindLeftUpper,
                                Piece::HindRightUpper};
constexpr Piece kLowerLegs[] = {Piece::FrontLeftLower, Piece::FrontRightLower, Piece::HindLeftLower,
                                Piece::HindRightLower};

// A mirror image across the torso's middle (left from right).
glm::mat4 Mirror(const glm::mat4& m) {
  // The flip stands on the left, so it acts last, in the torso's frame: a wing already raised and
  // placed at x = 0.17 lands at x = -0.17.
  return glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1)) * m;
}

}  // namespace

// Fans triangles from the first point, so the outline needs three or more points, each visible
// from the first. The first three must not lie on one line, or the normal cannot be computed. Both
// faces are built, the second with reversed winding and normal: four points give 8 vertices and 12
// indices.
MeshPtr Panel(const std::vector<glm::vec3>& outline) {
  std::vector<engine::render::Vertex> v;
  std::vector<std::uint32_t> idx;
  const glm::vec3 n = glm::normalize(glm::cross(outline[1] - outline[0], outline[2] - outline[0]));
  for (int side = 0; side < 2; ++side) {
    const auto base = static_cast<std::uint32_t>(v.size());
    for (const glm::vec3& p : outline) v.push_back({p, side ? -n : n, glm::vec4(1)});
    for (std::uint32_t i = 1; i + 1 < outline.size(); ++i) {
      idx.push_back(base);
      idx.push_back(base + (side ? i + 1 : i));
      idx.push_back(base + (side ? i : i + 1));
    }
  }
  return std::make_shared<engine::render::Mesh>(std::move(v), std::move(idx));
}

// Scale acts first, then the turn, then the move, so scale runs along the shape's own axes and
// never shifts p.
glm::mat4 At(glm::vec3 p, glm::vec3 euler, glm::vec3 scale) {
  glm::mat4 m = glm::translate(glm::mat4(1), p);
  m *= glm::mat4_cast(engine::EulerDegrees(euler));
  return glm::scale(m, scale);
}

// Lays a shape's y axis along a to b, centred halfway. With stretch the height is multiplied by
// the distance, so the mesh must be one unit tall. Coinciding points fall back to straight up
// instead of dividing by zero.
glm::mat4 Between(glm::vec3 a, glm::vec3 b, bool stretch) {
  const glm::vec3 d = b - a;
  const float length = glm::length(d);
  const glm::vec3 y = length > 1e-6f ? d / length : glm::vec3(0, 1, 0);
  // Any two axes square to the segment will do: the shapes are round about it.
  const glm::vec3 helper = std::abs(y.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
  // The helper changes once the segment comes within about 26 degrees of x, since a cross product
  // of near-parallel axes would vanish here.
  const glm::vec3 z = glm::normalize(glm::cross(helper, y));
  const glm::vec3 x = glm::cross(y, z);
  glm::mat4 m(glm::vec4(x, 0), glm::vec4(y, 0), glm::vec4(z, 0), glm::vec4((a + b) * 0.5f, 1));
  return stretch ? glm::scale(m, glm::vec3(1, length, 1)) : m;
}

// Undoes the rest pose in reverse, first the position and then the turn, so points measured on the
// standing horse can be used in a piece's own frame.
glm::vec3 InPiece(Piece piece, glm::vec3 rigPoint) {
  const Rest& rest = RestOf(piece);
  return glm::inverse(engine::EulerDegrees(rest.euler)) * (rigPoint - rest.position);
}

// Negated angles undo a turn only while it is about a single axis; a rest pose with two non-zero
// angles would need a true inverse.
glm::vec3 Upright(Piece piece) {
  // The pieces turn about x alone.
  return -RestOf(piece).euler;
}

Color Hex(std::uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
          1};
}

// t is not clamped, and the result is opaque whatever the alpha of a and b. Saddle's 0.4 towards
// black keeps 60% of each channel.
Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

void Limb(Look& look, Piece on, glm::vec3 a, glm::vec3 b, float radius, Color color, int segments) {
  const float length = glm::length(b - a);
  look.Add(on, Meshes::Capsule(radius, std::max(length, 2 * radius), segments, 1), Between(a, b),
           color);
}

// Angles are in degrees from +x towards +y, at constant z. From 0 to 180 in 6 segments, each
// capsule covers 30 degrees and shares its end point with the next.
void Arc(Look& look, Piece on, glm::vec3 centre, float rx, float ry, float a0, float a1,
         float radius, Color color, int segments) {
  auto point = [&](int i) {
    const float a =
        glm::radians(a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments));
    return centre + glm::vec3(rx * std::cos(a), ry * std::sin(a), 0);
  };
  for (int i = 0; i < segments; ++i) Limb(look, on, point(i), point(i + 1), radius, color, 5);
}

void Chain(Look& look, Piece on, const std::vector<glm::vec3>& points, float r0, float r1,
           Color color, int segments) {
  // Cylinders with a ball at every bend: short thick capsules of few rings read as beads.
  const size_t n = points.size();
  // Written as i + 1 < n because n - 1 would wrap round for an empty list; fewer than two points
  // draw nothing.
  for (size_t i = 0; i + 1 < n; ++i) {
    // The last segment has index n - 2, so it gets exactly r1. Four points from 0.05 to 0.035 give
    // radii 0.05, 0.0425 and 0.035.
    const float t = n > 2 ? static_cast<float>(i) / static_cast<float>(n - 2) : 0.0f;
    const float r = r0 + (r1 - r0) * t;
    look.Add(on, Meshes::Cylinder(r, 1.0f, segments), Between(points[i], points[i + 1], true),
             color);
    look.Add(on, Meshes::Sphere(r, segments, 4), At(points[i + 1]), color);
  }
}

// The four legs take the same matrix unmirrored, so an offset in x goes the same way on left and
// right legs.
void OnLegs(Look& look, bool upper, const MeshPtr& mesh, const glm::mat4& at, Color color) {
  for (Piece p : upper ? kUpperLegs : kLowerLegs) look.Add(p, mesh, at, color);
}

void ShapeLegs(Look& look, glm::vec3 scale) {
  for (Piece p : kUpperLegs) look.Shape(p, At({0, 0, 0}, {0, 0, 0}, scale));
  for (Piece p : kLowerLegs) look.Shape(p, At({0, 0, 0}, {0, 0, 0}, scale));
}

void TorsoBands(Look& look, int count, float width, Color color, float z0, float z1) {
  // The extra 0.014 leaves the band 0.007 proud of the torso on each side, so the two surfaces do
  // not coincide.
  auto band = Meshes::RoundedBox({kTorsoSize.x + 0.014f, kTorsoSize.y + 0.014f, width}, 0.1f, 1);
  for (int i = 0; i < count; ++i) {
    // A lone band goes midway, which also avoids dividing by zero.
    const float t = count == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(count - 1);
    look.Add(Piece::Torso, band, At({0, 0, z0 + (z1 - z0) * t}), color);
  }
}

// Positions are fractions of a leg piece's length, 0.5 being its middle. Each one puts a band on
// all eight leg pieces.
void LegBands(Look& look, const std::vector<float>& at, float width, Color color) {
  auto upperBand = Meshes::Cylinder(kLegRadius + 0.025f, width, 6);
  auto lowerBand = Meshes::Cylinder(kLegRadius + 0.01f, width, 6);
  for (float f : at) {
    OnLegs(look, true, upperBand, At({0, (f - 0.5f) * kUpperLegLength, 0}), color);
    OnLegs(look, false, lowerBand, At({0, (f - 0.5f) * kLowerLegLength, 0}), color);
  }
}

void Saddle(Look& look, Color seat, Color cloth, float z) {
  const float top = kTorsoSize.y * 0.5f;
  // The cloth over the back and down both flanks.
  look.Add(Piece::Torso, Meshes::Box({0.39f, 0.02f, 0.36f}), At({0, top + 0.005f, z}), cloth);
  // The flank sheets reach from top + 0.01 down to top - 0.19, overlapping the edge of the sheet
  // above so that no gap shows.
  for (float side : {-1.0f, 1.0f})
    look.Add(Piece::Torso, Meshes::Box({0.012f, 0.2f, 0.36f}), At({side * 0.19f, top - 0.09f, z}),
             cloth);
  // The seat, its raised front and back, and the stirrups on their straps.
  look.Add(Piece::Torso, Meshes::RoundedBox({0.26f, 0.05f, 0.28f}, 0.02f, 1),
           At({0, top + 0.035f, z}), seat);
  look.Add(Piece::Torso, Meshes::RoundedBox({0.14f, 0.07f, 0.05f}, 0.02f, 1),
           At({0, top + 0.07f, z + 0.13f}), seat);
  look.Add(Piece::Torso, Meshes::RoundedBox({0.22f, 0.06f, 0.05f}, 0.02f, 1),
           At({0, top + 0.065f, z - 0.13f}), seat);
  for (float side : {-1.0f, 1.0f}) {
    // The strap ends at top - 0.25, inside the stirrup centred at top - 0.255; move them together.
    look.Add(Piece::Torso, Meshes::Box({0.01f, 0.26f, 0.025f}), At({side * 0.2f, top - 0.12f, z}),
             Mix(seat, Color::Black(), 0.4f));
    look.Add(Piece::Torso, Meshes::Box({0.03f, 0.015f, 0.07f}),
             At({side * 0.205f, top - 0.255f, z}), Hex(0xB8B8B8));
  }
}

void FeatherWings(Look& look, float span, Color feather, Color tip) {
  // Built as the horse's right wing along +x, feathers trailing backwards; then raised and
  // mirrored to the left.
  std::vector<engine::render::MeshPart> wing;
  wing.push_back(
      {Meshes::RoundedBox({span, 0.05f, 0.09f}, 0.02f, 1), At({span * 0.5f, 0, 0.02f}), feather});
  const int feathers = 6;
  for (int i = 0; i < feathers; ++i) {
    // t runs from 0 at the root to 1 at the tip, lengthening feathers from 0.16 to 0.32. At span
    // 0.55 their centres are about 0.092 apart and each is about 0.122 wide, so neighbours
    // overlap.
    const float t = static_cast<float>(i) / (feathers - 1);
    const float length = 0.16f + 0.16f * t;
    wing.push_back({Meshes::RoundedBox({span / feathers + 0.03f, 0.02f, length}, 0.01f, 1),
                    At({span * (0.12f + 0.84f * t), -0.01f, -length * 0.5f}, {0, -12.0f * t, 0}),
                    i >= feathers - 2 ? tip : feather});
  }
  const glm::mat4 raise = At({0.17f, 0.14f, 0.16f}, {0, 0, 38});
  for (const auto& p : wing) {
    look.Add(Piece::Torso, p.mesh, raise * p.transform, p.color);
    look.Add(Piece::Torso, p.mesh, Mirror(raise * p.transform), p.color);
  }
}

void MembraneWings(Look& look, float span, Color rib, Color membrane) {
  // Ribs fan out from the shoulder along the horse's right; the skin is stretched between their
  // tips and the root, then the whole wing is raised and mirrored.
  const glm::vec3 root(0, 0, 0);
  const std::vector<glm::vec3> tips = {{span, 0.12f, 0.05f},
                                       {span * 0.85f, 0.02f, -0.22f},
                                       {span * 0.6f, -0.04f, -0.38f},
                                       {span * 0.3f, -0.05f, -0.42f}};
  const glm::mat4 raise = At({0.17f, 0.14f, 0.14f}, {0, 0, 30});
  for (float side : {1.0f, -1.0f}) {
    const glm::mat4 m = side > 0 ? raise : Mirror(raise);
    for (const glm::vec3& tip : tips) {
      // Points are transformed rather than meshes, as Limb and Panel work from end points already
      // in the torso's frame.
      const glm::vec3 a = glm::vec3(m * glm::vec4(root, 1));
      const glm::vec3 b = glm::vec3(m * glm::vec4(tip, 1));
      Limb(look, Piece::Torso, a, b, 0.018f, rib, 5);
    }
    for (size_t i = 0; i + 1 < tips.size(); ++i) {
      // Each panel sags a little between its ribs.
      const glm::vec3 mid = (tips[i] + tips[i + 1]) * 0.5f * 0.85f;
      // The middle point is pulled to 85% of its distance from the root, a scaling that works only
      // because root is zero. Root must stay first: Panel fans from it, giving two triangles that
      // meet along the sag.
      std::vector<glm::vec3> panel = {root, tips[i], mid, tips[i + 1]};
      for (auto& p : panel) p = glm::vec3(m * glm::vec4(p, 1));
      look.Add(Piece::Torso, Panel(panel), glm::mat4(1), membrane);
    }
  }
}

void Horn(Look& look, float length, Color color, Color ring) {
  const glm::mat4 base = At({0, 0.09f, 0.02f}, {22, 0, 0});
  look.Add(Piece::Head, Meshes::Cone(0.032f, length, 6), base * At({0, length * 0.5f, 0}), color);
  for (int i = 1; i <= 3; ++i) {
    // Rings sit at a quarter, half and three quarters of the horn. Halfway, the ring's radius is
    // 0.021 against the cone's 0.016, so it stays visible as the horn narrows.
    const float t = static_cast<float>(i) / 4.0f;
    look.Add(Piece::Head, Meshes::Cylinder(0.034f * (1 - t) + 0.004f, 0.012f, 6),
             base * At({0, length * t, 0}, {0, 30.0f * i, 12}), ring);
  }
}

void TorsoSpots(Look& look, int count, float size, Color color, std::uint32_t seed) {
  auto spot = Meshes::Sphere(0.5f, 6, 4);
  std::uint32_t state = seed;
  auto next = [&state] {
    // A seeded sequence with unsigned wraparound, so the same seed gives the same coat every time.
    // Adding or reordering calls to next moves the spots that follow.
    state = state * 1664525u + 1013904223u;
    // Keeps the top 24 bits, which a float holds exactly, so the result stays below 1.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < count; ++i) {
    const float z = (next() - 0.5f) * (kTorsoSize.z - 0.2f);
    const float s = size * (0.7f + 0.6f * next());
    // Seven spots fall three on the right, two on the left and two on the back.
    const int face = i % 3;  // right side, left side, back
    if (face == 2) {
      const float x = (next() - 0.5f) * (kTorsoSize.x - 0.1f);
      look.Add(Piece::Torso, spot, At({x, kTorsoSize.y * 0.5f, z}, {0, 0, 0}, {s, 0.03f, s}),
               color);
    } else {
      const float side = face == 0 ? 1.0f : -1.0f;
      // Subtracting 0.4 rather than 0.5 shifts flank spots upwards, from -0.4 to 0.6 of the
      // reduced height.
      const float y = (next() - 0.4f) * (kTorsoSize.y - 0.12f);
      look.Add(Piece::Torso, spot, At({side * kTorsoSize.x * 0.5f, y, z}, {0, 0, 0}, {0.03f, s, s}),
               color);
    }
  }
}

void NeckTufts(Look& look, int count, float radius, Color color, float lift) {
  auto tuft = Meshes::Sphere(radius, 6, 4);
  for (int i = 0; i < count; ++i) {
    const float t = count == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(count - 1);
    // Tufts run from 0.45 of the neck's length below its middle to 0.5 above; a positive lift sets
    // them further behind the neck.
    const float y = -kNeckLength * 0.45f + kNeckLength * 0.95f * t;
    look.Add(Piece::Neck, tuft, At({0, y, -0.09f - lift}), color);
  }
}

}  // namespace Horse::Skins::Kit
