/*
 * Lists a renderer in the RenderWorld between OnEnable and OnDisable and works out where its mesh
 * stands in the world. placement() caches the matrices and bounding sphere; WorldCorners takes its
 * matrix from there, and WorldBounds merges those corners into one box.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace engine::render {

// Clones once; sharedMaterial() returns this copy from then on, until SetSharedMaterial clears the
// flag.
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
  // Ids are compared, not pointers, so a new mesh at a freed address is still noticed.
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
    // A unit box has extents of length 0.866; scaled by (1, 2, 1) its radius becomes 1.732.
    placement_.radius = glm::length(e) * scale;
  }
  return placement_;
}

std::array<glm::vec3, 8> WorldCorners(MeshRenderer& renderer) {
  std::array<glm::vec3, 8> out{};
  const Bounds b = renderer.mesh ? renderer.mesh->bounds() : Bounds{};
  const glm::mat4& m = renderer.placement().model;
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the sides: 5 is max x, min y, max z.
    const glm::vec3 c((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                      (i & 4) ? b.max.z : b.min.z);
    out[i] = glm::vec3(m * glm::vec4(c, 1));
  }
  return out;
}

std::optional<Bounds> WorldBounds(const std::vector<MeshRenderer*>& renderers) {
  std::optional<Bounds> box;
  for (MeshRenderer* r : renderers) {
    // A mesh without vertices has a zero box, which would stretch the result to its object's
    // origin.
    if (!r || !r->mesh || r->mesh->indices().empty()) continue;
    for (const glm::vec3& w : WorldCorners(*r)) {
      if (!box) box = Bounds{w, w};
      box->min = glm::min(box->min, w);
      box->max = glm::max(box->max, w);
    }
  }
  return box;
}

}  // namespace engine::render
