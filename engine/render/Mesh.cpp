/*
 * Builds indexed triangle lists for basic shapes and keeps a mesh's box and version in step with
 * its data. The shape functions fill a Builder, round ones by way of Revolve and Disc, and Done
 * moves the result into a Mesh, whose Set stores it and calls Changed. Flatten and Combine work on
 * finished meshes. Indices are used unchecked, so they must point into the vertex list.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine::render {
namespace {

// Starts at 1, which leaves 0 free for MeshRenderer::placement() to mean no mesh.
std::uint64_t NextMeshId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

struct Builder {
  std::vector<Vertex> v;
  std::vector<std::uint32_t> i;
  std::uint32_t Add(glm::vec3 p, glm::vec3 n) {
    v.push_back({p, n, glm::vec4(1)});
    return static_cast<std::uint32_t>(v.size() - 1);
  }
  // Counter-clockwise as seen from the side the normal points to.
  void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { i.insert(i.end(), {a, b, c}); }
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  MeshPtr Done() { return std::make_shared<Mesh>(std::move(v), std::move(i)); }
};

// A surface of revolution around Y from a profile of (radius, y, normal in the rz plane) rings.
struct Ring {
  float radius, y;
  glm::vec2 normal;  // (outward, up)
};

// A ring gets segments + 1 vertices, the last at the first one's position, so s + 1 needs no
// wrap-around: 9 rings of 12 segments make 9 * 13 = 117. At a ring of radius 0, one triangle of
// each quad has no area.
void Revolve(Builder& b, const std::vector<Ring>& rings, int segments) {
  const auto base = static_cast<std::uint32_t>(b.v.size());
  for (const Ring& r : rings) {
    for (int s = 0; s <= segments; ++s) {
      const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
      // Angle 0 points to +Z and a quarter turn to +X, as in Disc, so caps meet the side point for
      // point.
      const glm::vec3 dir(std::sin(a), 0, std::cos(a));
      b.Add(dir * r.radius + glm::vec3(0, r.y, 0),
            glm::normalize(dir * r.normal.x + glm::vec3(0, r.normal.y, 0)));
    }
  }
  const auto stride = static_cast<std::uint32_t>(segments + 1);
  for (size_t k = 0; k + 1 < rings.size(); ++k) {
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      const std::uint32_t lo = base + static_cast<std::uint32_t>(k) * stride + s;
      const std::uint32_t hi = lo + stride;
      // Rings go from top to bottom; the angle grows counter-clockwise seen from above.
      b.Quad(hi, hi + 1, lo + 1, lo);
    }
  }
}

// A fan round a centre vertex. The rim is not shared with the side, because a vertex holds one
// normal and the cap's points up or down.
void Disc(Builder& b, float radius, float y, bool up, int segments) {
  const glm::vec3 n(0, up ? 1 : -1, 0);
  const std::uint32_t c = b.Add({0, y, 0}, n);
  const auto first = static_cast<std::uint32_t>(b.v.size());
  for (int s = 0; s <= segments; ++s) {
    const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
    b.Add({std::sin(a) * radius, y, std::cos(a) * radius}, n);
  }
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
    if (up)
      b.Tri(c, first + s, first + s + 1);
    else
      b.Tri(c, first + s + 1, first + s);
  }
}

}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) : id_(NextMeshId()) {
  Set(std::move(vertices), std::move(indices));
}

void Mesh::Set(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  Changed();
}

// Positions stay put, so the box needs no new pass, but the version must rise for the colours to
// be uploaded.
void Mesh::SetColor(const Color& c) {
  for (Vertex& v : vertices_) v.color = {c.r, c.g, c.b, c.a};
  ++version_;
}

// Copies the corners out one triangle at a time, so the indices become 0, 1, 2 and so on: a plain
// box goes from 24 vertices to 36. One or two leftover indices are dropped.
void Mesh::Flatten() {
  std::vector<Vertex> out;
  out.reserve(indices_.size());
  std::vector<std::uint32_t> idx;
  idx.reserve(indices_.size());
  for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
    Vertex a = vertices_[indices_[t]], b = vertices_[indices_[t + 1]],
           c = vertices_[indices_[t + 2]];
    glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    const float len = glm::length(n);
    // A triangle without area, as at a sphere's pole, has no direction of its own, so the first
    // corner's normal stays.
    n = len > 1e-12f ? n / len : a.normal;
    a.normal = b.normal = c.normal = n;
    for (const Vertex& v : {a, b, c}) {
      idx.push_back(static_cast<std::uint32_t>(out.size()));
      out.push_back(v);
    }
  }
  Set(std::move(out), std::move(idx));
}

// The box covers unindexed vertices too. It grows from the first vertex, since growing from zero
// would always pull the origin in.
void Mesh::Changed() {
  ++version_;
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  bounds_.min = bounds_.max = vertices_.front().position;
  for (const Vertex& v : vertices_) {
    bounds_.min = glm::min(bounds_.min, v.position);
    bounds_.max = glm::max(bounds_.max, v.position);
  }
}

namespace Meshes {

MeshPtr Box(glm::vec3 size) {
  return RoundedBox(size, 0.0f, 1);
}

// Negative sizes count as positive. Radius 0 sets segments to 0, leaving two samples per axis and
// a plain box of 6 * 4 = 24 vertices; a cube with the radius at its limit becomes a sphere.
MeshPtr RoundedBox(glm::vec3 size, float radius, int segments) {
  const glm::vec3 h = glm::abs(size) * 0.5f;
  const float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  const glm::vec3 inner = h - glm::vec3(r);
  segments = r > 0 ? std::max(1, segments) : 0;
  Builder b;
  // Each face is a grid whose lines sit at the rounding zones' samples; every grid point is
  // pushed out from the inner box by the radius, which rounds edges and corners alike.
  auto samples = [&](float half) {
    // With half 0.5, r 0.1 and 2 segments: -0.5, -0.45, -0.4, 0.4, 0.45, 0.5.
    std::vector<float> s;
    for (int k = 0; k <= segments; ++k)
      s.push_back(-half + (segments ? r * static_cast<float>(k) / segments : 0.0f));
    for (int k = 0; k <= segments; ++k)
      s.push_back(half - r + (segments ? r * static_cast<float>(k) / segments : r));
    // When r equals half, both zones meet at 0, and the doubled line would give quads without
    // area.
    s.erase(
        std::unique(s.begin(), s.end(), [](float a, float c) { return std::abs(a - c) < 1e-7f; }),
        s.end());
    return s;
  };
  for (int axis = 0; axis < 3; ++axis) {
    for (int sign = -1; sign <= 1; sign += 2) {
      const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
      const std::vector<float> us = samples(h[ua]), vs = samples(h[va]);
      const auto base = static_cast<std::uint32_t>(b.v.size());
      glm::vec3 faceN(0);
      faceN[axis] = static_cast<float>(sign);
      for (float vv : vs) {
        for (float uu : us) {
          glm::vec3 p;
          p[axis] = h[axis] * static_cast<float>(sign);
          p[ua] = uu;
          p[va] = vv;
          // The nearest point of the inner box. Over a face's flat middle d runs straight along
          // the axis and the point stays put; near an edge d leans and the point moves onto the
          // rounding.
          const glm::vec3 in = glm::clamp(p, -inner, inner);
          const glm::vec3 d = p - in;
          const float len = glm::length(d);
          const glm::vec3 n = len > 1e-7f ? d / len : faceN;
          b.Add(r > 0 ? in + n * r : p, r > 0 ? n : faceN);
        }
      }
      const auto nu = static_cast<std::uint32_t>(us.size());
      for (std::uint32_t y = 0; y + 1 < vs.size(); ++y) {
        for (std::uint32_t x = 0; x + 1 < nu; ++x) {
          const std::uint32_t a = base + y * nu + x;
          // (u, v, axis) is right-handed, so u-then-v is counter-clockwise seen from +axis.
          if (sign > 0)
            b.Quad(a, a + 1, a + nu + 1, a + nu);
          else
            b.Quad(a, a + nu, a + nu + 1, a + 1);
        }
      }
    }
  }
  return b.Done();
}

MeshPtr Sphere(float radius, int segments, int rings) {
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  std::vector<Ring> profile;
  for (int k = 0; k <= rings; ++k) {
    const float phi = glm::pi<float>() * static_cast<float>(k) / static_cast<float>(rings);
    // sin(pi) comes out a hair below zero in floats: keep the pole a point, not a sliver.
    const glm::vec2 n(k == rings ? 0.0f : std::sin(phi), std::cos(phi));
    profile.push_back({radius * n.x, radius * n.y, n});
  }
  Builder b;
  Revolve(b, profile, segments);
  return b.Done();
}

// Two quarter arcs, each with its own equator ring; the quads between those rings form the
// straight side. Radius 0.5 and height 2 centre the arcs at y = 0.5 and -0.5. A height below twice
// the radius gives a sphere.
MeshPtr Capsule(float radius, float height, int segments, int capRings) {
  segments = std::max(3, segments);
  capRings = std::max(1, capRings);
  const float half = std::max(0.0f, height * 0.5f - radius);
  std::vector<Ring> profile;
  for (int k = 0; k <= capRings; ++k) {
    const float phi = glm::half_pi<float>() * static_cast<float>(k) / static_cast<float>(capRings);
    const glm::vec2 n(std::sin(phi), std::cos(phi));
    profile.push_back({radius * n.x, half + radius * n.y, n});
  }
  for (int k = 0; k <= capRings; ++k) {
    const float phi = glm::half_pi<float>() * (1.0f + static_cast<float>(k) / capRings);
    const glm::vec2 n(k == capRings ? 0.0f : std::sin(phi), std::cos(phi));
    profile.push_back({radius * n.x, -half + radius * n.y, n});
  }
  Builder b;
  Revolve(b, profile, segments);
  return b.Done();
}

MeshPtr Cylinder(float radius, float height, int segments) {
  segments = std::max(3, segments);
  const float h = height * 0.5f;
  Builder b;
  Revolve(b, {{radius, h, {1, 0}}, {radius, -h, {1, 0}}}, segments);
  Disc(b, radius, h, true, segments);
  Disc(b, radius, -h, false, segments);
  return b.Done();
}

MeshPtr Cone(float radius, float height, int segments) {
  segments = std::max(3, segments);
  const float h = height * 0.5f;
  // At right angles to the slope, which runs (radius, -height): radius 0.5 and height 1 give about
  // (0.894, 0.447).
  const glm::vec2 n = glm::normalize(glm::vec2(height, radius));
  Builder b;
  Revolve(b, {{0.0f, h, n}, {radius, -h, n}}, segments);
  Disc(b, radius, -h, false, segments);
  return b.Done();
}

MeshPtr Plane(float width, float depth, int subdivisions) {
  subdivisions = std::max(1, subdivisions);
  Builder b;
  const auto n = static_cast<std::uint32_t>(subdivisions + 1);
  for (std::uint32_t z = 0; z < n; ++z)
    for (std::uint32_t x = 0; x < n; ++x)
      b.Add({width * (static_cast<float>(x) / subdivisions - 0.5f), 0,
             depth * (static_cast<float>(z) / subdivisions - 0.5f)},
            {0, 1, 0});
  for (std::uint32_t z = 0; z + 1 < n; ++z)
    for (std::uint32_t x = 0; x + 1 < n; ++x) {
      const std::uint32_t a = z * n + x;
      // Going along z first and x second is counter-clockwise from above; the other order would
      // face the plane down.
      b.Quad(a, a + n, a + n + 1, a + 1);
    }
  return b.Done();
}

// Sources are only read, so one mesh can serve several parts. A part without a mesh is skipped.
MeshPtr Combine(const std::vector<MeshPart>& parts) {
  std::vector<Vertex> v;
  std::vector<std::uint32_t> idx;
  for (const MeshPart& part : parts) {
    if (!part.mesh) continue;
    const auto base = static_cast<std::uint32_t>(v.size());
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.transform)));
    // A mirroring placement turns the triangles inside out unless their order flips too.
    const bool mirrored = glm::determinant(glm::mat3(part.transform)) < 0;
    const glm::vec4 tint(part.color.r, part.color.g, part.color.b, part.color.a);
    for (const Vertex& src : part.mesh->vertices()) {
      Vertex out = src;
      out.position = glm::vec3(part.transform * glm::vec4(src.position, 1));
      out.normal = glm::normalize(normalMatrix * src.normal);
      out.color = src.color * tint;
      v.push_back(out);
    }
    const auto& in = part.mesh->indices();
    for (size_t t = 0; t + 2 < in.size(); t += 3) {
      idx.push_back(base + in[t]);
      idx.push_back(base + in[mirrored ? t + 2 : t + 1]);
      idx.push_back(base + in[mirrored ? t + 1 : t + 2]);
    }
  }
  return std::make_shared<Mesh>(std::move(v), std::move(idx));
}

}  // namespace Meshes
}  // namespace engine::render
