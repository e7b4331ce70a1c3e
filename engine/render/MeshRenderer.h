#pragma once
// Draws a mesh with a material at its object's transform while the component is enabled and its
// object active (turning `enabled` off hides it, which is how blinking works).
#include <array>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine::render {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshPtr mesh, MaterialPtr material)
      : mesh(std::move(mesh)), material_(std::move(material)) {}

  MeshPtr mesh;
  bool castShadows = true;

  // The material as shared with other renderers.
  const MaterialPtr& sharedMaterial() const { return material_; }
  void SetSharedMaterial(MaterialPtr m) {
    material_ = std::move(m);
    ownsMaterial_ = false;
  }
  // This renderer's own material: copied from the shared one on first use, so changing its
  // colour changes this renderer only.
  Material& material();

  void OnEnable() override;
  void OnDisable() override;

  // World placement, refreshed from the transform when it has changed (for the renderer).
  struct Placement {
    glm::mat4 model{1};
    glm::mat3 normal{1};
    glm::vec3 center{0};  // of the world bounding sphere
    float radius = 0;
  };
  const Placement& placement();

 private:
  MaterialPtr material_;
  bool ownsMaterial_ = false;
  Placement placement_;
  unsigned long placedVersion_ = ~0ul;
  std::uint64_t placedMesh_ = 0, placedMeshVersion_ = 0;
};

// The eight corners of a renderer's mesh box where it is drawn now.
std::array<glm::vec3, 8> WorldCorners(MeshRenderer& renderer);
// The world box round every renderer that has a mesh with triangles; none when no renderer has.
std::optional<Bounds> WorldBounds(const std::vector<MeshRenderer*>& renderers);

}  // namespace engine::render
