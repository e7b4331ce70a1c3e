#pragma once
// The CPU half of drawing: culls renderers against a view, sorts what is left by shader,
// material and mesh, and groups equal neighbours into instanced batches. Opaque batches come
// first (front-to-back has no meaning for instanced groups, so order is by state); transparent
// items follow, farthest first, merged only where neighbours share mesh and material.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine::render {

class MeshRenderer;

struct Frustum {
  glm::vec4 planes[6];
  // Planes of a clip-space matrix (projection times view), pointing inwards.
  static Frustum FromMatrix(const glm::mat4& viewProj);
  bool IntersectsSphere(const glm::vec3& center, float radius) const;
};

// What one instance hands the vertex shader: its world matrix and normal matrix.
struct InstanceData {
  glm::mat4 model;
  glm::vec4 normal0, normal1, normal2;
};

struct Batch {
  const MeshPtr* mesh;
  const Material* material;  // null for shadow casters
  std::uint32_t first;       // into the instance list
  std::uint32_t count;
};

class DrawList {
 public:
  enum class Mode { Color, ShadowCasters };

  void Build(const std::vector<MeshRenderer*>& renderers, const Frustum& frustum,
             const glm::vec3& eye, Mode mode);

  std::vector<InstanceData> instances;
  std::vector<Batch> opaque;
  std::vector<Batch> transparent;
  int visible = 0;
  int culled = 0;
  // Different (mesh, material) pairs among the visible renderers.
  int distinctPairs = 0;

 private:
  struct Item {
    std::uint64_t stateKey;  // transparency, shader, material
    std::uint64_t meshKey;   // mesh, or distance order for transparent items
    const MeshPtr* mesh;
    const Material* material;
    MeshRenderer* renderer;
  };
  std::vector<Item> items_;
};

}  // namespace engine::render
