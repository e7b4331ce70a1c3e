/*
 * Turns a list of renderers into instance data and batches for one view. Build skips what cannot
 * be drawn, culls by bounding sphere, gives each survivor a pair of sort keys, sorts, and then
 * writes instances in that order while merging neighbours. A batch is therefore a contiguous range
 * of the instance list, and the order must not change afterwards.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/render/MeshRenderer.h"

namespace engine::render {

// A clip-space point is inside when -w <= x, y, z <= w, so each plane is the w row plus or minus
// another row. glm indexes by column first, which is why the rows are gathered by hand.
Frustum Frustum::FromMatrix(const glm::mat4& m) {
  Frustum f;
  const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  f.planes[0] = row3 + row0;
  f.planes[1] = row3 - row0;
  f.planes[2] = row3 + row1;
  f.planes[3] = row3 - row1;
  f.planes[4] = row3 + row2;
  f.planes[5] = row3 - row2;
  // Dividing by the normal's length makes plane distances true lengths, which IntersectsSphere
  // needs to compare them with a radius.
  for (auto& p : f.planes) p /= glm::length(glm::vec3(p));
  return f;
}

// Rejects a sphere only when it lies wholly outside one plane. A centre 1.5 outside with radius 2
// is kept, and a sphere near a corner may pass without touching the view.
bool Frustum::IntersectsSphere(const glm::vec3& c, float r) const {
  for (const auto& p : planes)
    if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
  return true;
}

void DrawList::Build(const std::vector<MeshRenderer*>& renderers, const Frustum& frustum,
                     const glm::vec3& eye, Mode mode) {
  items_.clear();
  instances.clear();
  opaque.clear();
  transparent.clear();
  visible = culled = distinctPairs = 0;
  const bool shadows = mode == Mode::ShadowCasters;
  for (MeshRenderer* r : renderers) {
    const MaterialPtr& mat = r->sharedMaterial();
    if (!r->mesh || !mat || r->mesh->indices().empty()) continue;
    if (shadows && (!r->castShadows || mat->transparent())) continue;
    const auto& place = r->placement();
    if (!frustum.IntersectsSphere(place.center, place.radius)) {
      ++culled;
      continue;
    }
    ++visible;
    Item it{};
    // Points at the renderer's own mesh pointer, so batches are good only while the renderer lives
    // and keeps its mesh.
    it.mesh = &r->mesh;
    // Without a material, shadow casters that share a mesh merge whatever their materials are.
    it.material = shadows ? nullptr : mat.get();
    it.renderer = r;
    if (shadows) {
      it.stateKey = 0;
      it.meshKey = r->mesh->id();
    } else if (mat->transparent()) {
      // Farthest first: invert the distance's (positive float) bit pattern.
      const float d = glm::length(place.center - eye);
      // The top bit sorts transparent items behind opaque ones and marks them for the second pass.
      // Opaque keys must keep it clear, so shader values have to stay below 128.
      it.stateKey = 1ull << 63;
      // Bits of non-negative floats order like the numbers: 2.0 is 0x40000000 and 1.0 is
      // 0x3F800000, so after inversion 2.0 sorts first.
      it.meshKey = ~static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(d));
    } else {
      it.stateKey = (static_cast<std::uint64_t>(mat->shader()) << 56) | mat->id();
      it.meshKey = r->mesh->id();
    }
    items_.push_back(it);
  }
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.stateKey != b.stateKey) return a.stateKey < b.stateKey;
    return a.meshKey < b.meshKey;
  });

  instances.reserve(items_.size());
  const Item* prev = nullptr;
  for (const Item& it : items_) {
    const auto& place = it.renderer->placement();
    InstanceData d;
    d.model = place.model;
    d.normal0 = glm::vec4(place.normal[0], 0);
    d.normal1 = glm::vec4(place.normal[1], 0);
    d.normal2 = glm::vec4(place.normal[2], 0);
    const auto index = static_cast<std::uint32_t>(instances.size());
    instances.push_back(d);
    const bool isTransparent = (it.stateKey >> 63) != 0;
    std::vector<Batch>& list = isTransparent ? transparent : opaque;
    const bool samePair =
        prev && prev->material == it.material && prev->mesh->get() == it.mesh->get();
    if (!samePair) ++distinctPairs;
    // Extends the last batch only if it ends right at this instance. Pairs A, A, B give batches
    // (first 0, count 2) and (first 2, count 1).
    if (samePair && !list.empty() && list.back().first + list.back().count == index) {
      ++list.back().count;
    } else {
      list.push_back({it.mesh, it.material, index, 1});
    }
    prev = &it;
  }
  // Transparent items are ordered by distance, so a pair can come back later: count pairs by
  // identity rather than by neighbours there.
  if (!transparent.empty()) {
    std::vector<std::pair<const Mesh*, const Material*>> pairs;
    for (const Item& it : items_) pairs.emplace_back(it.mesh->get(), it.material);
    std::sort(pairs.begin(), pairs.end());
    // Sorting first matters because std::unique drops only adjacent repeats. For A, B, A the
    // neighbour count was 3, and this gives 2.
    distinctPairs = static_cast<int>(std::unique(pairs.begin(), pairs.end()) - pairs.begin());
  }
}

}  // namespace engine::render
