#pragma once
// Triangle meshes kept on the CPU; the renderer uploads each one the first time it is drawn and
// again whenever its version changes. The procedural shapes are centred on the origin, +Y up.
// Their default detail is low on purpose: the look is low-poly, and without a GPU (Mesa's
// llvmpipe) the frame's cost grows with the triangles drawn.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace engine::render {

struct Vertex {
  glm::vec3 position{0};
  glm::vec3 normal{0, 1, 0};
  glm::vec4 color{1};  // multiplied with the material's base colour
};

struct Bounds {
  glm::vec3 min{0}, max{0};
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
};

class Mesh {
 public:
  Mesh();
  Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  void Set(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
  // Paints every vertex (combined meshes keep a colour per part).
  void SetColor(const Color& c);
  // Gives every triangle its own vertices and face normal: the faceted low-poly look.
  void Flatten();

  const Bounds& bounds() const { return bounds_; }
  std::uint64_t id() const { return id_; }
  std::uint64_t version() const { return version_; }

 private:
  void Changed();

  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  Bounds bounds_;
  std::uint64_t id_;
  std::uint64_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

// One piece of a combined mesh: a shape placed by a matrix and painted a colour.
struct MeshPart {
  MeshPtr mesh;
  glm::mat4 transform{1};
  Color color = Color::White();
};

namespace Meshes {
MeshPtr Box(glm::vec3 size = glm::vec3(1));
// A box whose edges are rounded with the given radius (clamped to half the smallest side).
MeshPtr RoundedBox(glm::vec3 size = glm::vec3(1), float radius = 0.1f, int segments = 2);
MeshPtr Sphere(float radius = 0.5f, int segments = 12, int rings = 8);
// Total height includes both caps; the axis is Y.
MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12, int capRings = 3);
MeshPtr Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 12);
// Base at y = -height/2, tip at +height/2.
MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 12);
// In the XZ plane, facing +Y.
MeshPtr Plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);
MeshPtr Combine(const std::vector<MeshPart>& parts);
}  // namespace Meshes

}  // namespace engine::render
