#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace engine::render {

Material& MeshRenderer::material() {
  if (!ownsMaterial_) {
    material_ = material_ ? material_->Clone() : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return *material_;
}

void MeshRenderer::OnEnable() {
  RenderWorld::Add(RenderWorld::Of(engine()).renderers, this);
}

void MeshRenderer::OnDisable() {
  RenderWorld::Remove(RenderWorld::Of(engine()).renderers, this);
}

const MeshRenderer::Placement& MeshRenderer::placement() {
  const Transform& t = transform();
  const std::uint64_t meshId = mesh ? mesh->id() : 0, meshVersion = mesh ? mesh->version() : 0;
  if (t.version() == placedVersion_ && meshId == placedMesh_ && meshVersion == placedMeshVersion_)
    return placement_;
  placedVersion_ = t.version();
  placedMesh_ = meshId;
  placedMeshVersion_ = meshVersion;
  placement_.model = t.localToWorldMatrix();
  const glm::mat3 m(placement_.model);
  placement_.normal = glm::transpose(glm::inverse(m));
  if (mesh) {
    const Bounds& b = mesh->bounds();
    placement_.center = glm::vec3(placement_.model * glm::vec4(b.center(), 1));
    const glm::vec3 e = b.extents();
    // The longest scaled axis bounds every stretch of the local box.
    const float scale = std::max({glm::length(m[0]), glm::length(m[1]), glm::length(m[2])});
    placement_.radius = glm::length(e) * scale;
  }
  return placement_;
}

}  // namespace engine::render
