/*
 * Holds the settings of the collider components and builds Bullet shapes from them. A setter
 * either refuses a bad value, logging it and keeping the old one, or stores it and calls
 * MarkDirty. That tells the physics world while the collider is registered, and otherwise just
 * leaves a flag. Each CreateShape returns a new shape with the given scale worked into its
 * dimensions, or null when the data cannot form one.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::Finite;
using physics_detail::ToBt;

namespace {

void RefuseValue(const Component& c, const char* what) {
  Log::Error(fmt::format("[Physics] {} of '{}' refused: it must be finite and not negative", what,
                         c.gameObject().name()));
}

bool PositiveFinite(float f) {
  return std::isfinite(f) && f > 0;
}

// Bullet rounds convex shapes by a margin kept inside their size; it must stay small next to it.
void FitMargin(btConvexInternalShape& s, float smallestHalfSize) {
  // A half-size of 0.05 gets a margin of 0.01; from 0.2 upwards the margin stays at 0.04.
  s.setMargin(std::min(0.04f, 0.2f * smallestHalfSize));
}

float MaxOf(float a, float b) {
  return std::max(std::abs(a), std::abs(b));
}

// Keeps the triangle data alive as long as the shape that reads it.
struct MeshHolder {
  std::unique_ptr<btTriangleMesh> mesh;
};
// The order of the bases matters: MeshHolder is built before the Bullet shape that reads the
// triangles, and destroyed after it.
class OwnedMeshShape final : private MeshHolder, public btBvhTriangleMeshShape {
 public:
  explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> m)
      : MeshHolder{std::move(m)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};

}  // namespace

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::OnEnable() {
  world_ = &PhysicsWorld::Of(engine());
  world_->Register(*this);
}

// Does nothing without a world or a registration, so OnDestroy can call it whatever the state.
void Collider::OnDisable() {
  if (world_ && registered_) world_->Unregister(*this);
}

void Collider::OnDestroy() {
  OnDisable();
}

void Collider::MarkDirty() {
  if (world_ && registered_)
    world_->ColliderChanged(*this);
  else
    dirty_ = true;
}

void Collider::SetIsTrigger(bool trigger) {
  // An unchanged value stops here, sparing the world a needless update.
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  MarkDirty();
}

void Collider::SetFriction(float f) {
  // NaN would pass the test for negatives alone, so Finite is needed as well. Zero is allowed.
  if (!Finite(f) || f < 0) return RefuseValue(*this, "Friction");
  friction_ = f;
  MarkDirty();
}

void Collider::SetBounciness(float b) {
  if (!Finite(b) || b < 0) return RefuseValue(*this, "Bounciness");
  bounciness_ = b;
  MarkDirty();
}

void Collider::SetCenter(const glm::vec3& c) {
  if (!Finite(c)) return RefuseValue(*this, "Centre");
  center_ = c;
  MarkDirty();
}

// ---- shapes ---------------------------------------------------------------------------------

void BoxCollider::SetSize(const glm::vec3& s) {
  if (!Finite(s) || s.x <= 0 || s.y <= 0 || s.z <= 0) return RefuseValue(*this, "Box size");
  size_ = s;
  MarkDirty();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale) const {
  // abs handles mirrored scales: size 2 with scale -3 gives a half-size of 3.
  const glm::vec3 half = glm::abs(size_ * scale) * 0.5f;
  auto shape = std::make_unique<btBoxShape>(ToBt(half));
  FitMargin(*shape, std::min({half.x, half.y, half.z}));
  return shape;
}

void SphereCollider::SetRadius(float r) {
  if (!PositiveFinite(r)) return RefuseValue(*this, "Sphere radius");
  radius_ = r;
  MarkDirty();
}

// A sphere cannot stretch, so the largest axis wins: radius 0.5 with scale (1, 2, -3) becomes 1.5.
std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec3& scale) const {
  return std::make_unique<btSphereShape>(
      radius_ * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)}));
}

void CapsuleCollider::SetRadius(float r) {
  if (!PositiveFinite(r)) return RefuseValue(*this, "Capsule radius");
  radius_ = r;
  MarkDirty();
}
void CapsuleCollider::SetHeight(float h) {
  if (!PositiveFinite(h)) return RefuseValue(*this, "Capsule height");
  height_ = h;
  MarkDirty();
}
void CapsuleCollider::SetDirection(int axis) {
  // 0, 1 and 2 stand for X, Y and Z; other values go to the nearest of them.
  direction_ = std::clamp(axis, 0, 2);
  MarkDirty();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec3& scale) const {
  const int a = direction_;
  // The remainder picks the two axes across the capsule: for a = 1 they are 2 and 0. The larger
  // scale is used because the cross-section must stay round.
  const float r = radius_ * MaxOf(scale[(a + 1) % 3], scale[(a + 2) % 3]);
  // Bullet's height leaves out the round caps, while height_ includes them: height 2 with radius
  // 0.5 leaves 1. A capsule shorter than its caps becomes a sphere.
  const float straight = std::max(0.0f, height_ * std::abs(scale[a]) - 2.0f * r);
  if (a == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
  if (a == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
  return std::make_unique<btCapsuleShape>(r, straight);
}

void CylinderCollider::SetRadius(float r) {
  if (!PositiveFinite(r)) return RefuseValue(*this, "Cylinder radius");
  radius_ = r;
  MarkDirty();
}
void CylinderCollider::SetHeight(float h) {
  if (!PositiveFinite(h)) return RefuseValue(*this, "Cylinder height");
  height_ = h;
  MarkDirty();
}
void CylinderCollider::SetDirection(int axis) {
  direction_ = std::clamp(axis, 0, 2);
  MarkDirty();
}

std::unique_ptr<btCollisionShape> CylinderCollider::CreateShape(const glm::vec3& scale) const {
  const int a = direction_;
  const float r = radius_ * MaxOf(scale[(a + 1) % 3], scale[(a + 2) % 3]);
  // Bullet's cylinders take half extents, so a height of 2 is passed as 1, in the slot of the
  // chosen axis.
  const float h = height_ * std::abs(scale[a]) * 0.5f;
  std::unique_ptr<btCylinderShape> shape;
  if (a == 0)
    shape = std::make_unique<btCylinderShapeX>(btVector3(h, r, r));
  else if (a == 2)
    shape = std::make_unique<btCylinderShapeZ>(btVector3(r, r, h));
  else
    shape = std::make_unique<btCylinderShape>(btVector3(r, h, r));
  FitMargin(*shape, std::min(r, h));
  return shape;
}

void ConvexHullCollider::SetPoints(std::vector<glm::vec3> points) {
  // All points are checked before any is stored, so one bad point leaves the old hull whole.
  for (const auto& p : points)
    if (!Finite(p)) return RefuseValue(*this, "Hull point");
  points_ = std::move(points);
  MarkDirty();
}

std::unique_ptr<btCollisionShape> ConvexHullCollider::CreateShape(const glm::vec3& scale) const {
  // Fewer than four points cannot enclose a volume.
  if (points_.size() < 4) {
    Log::Error(
        fmt::format("[Physics] Convex hull of '{}' needs at least 4 points", gameObject().name()));
    return nullptr;
  }
  auto shape = std::make_unique<btConvexHullShape>();
  // The false puts off the bounds update, which is then done once for all points.
  for (const auto& p : points_) shape->addPoint(ToBt(p * scale), false);
  shape->recalcLocalAabb();
  shape->setMargin(0.005f);  // hulls grow by their margin
  return shape;
}

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
  for (const auto& v : vertices)
    if (!Finite(v)) return RefuseValue(*this, "Mesh vertex");
  // This check is what lets CreateShape look up vertices without testing the indices again.
  for (auto i : indices)
    if (i >= vertices.size()) {
      Log::Error(fmt::format("[Physics] Mesh of '{}' refused: index {} is out of range",
                             gameObject().name(), i));
      return;
    }
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  // Drops the indices of an incomplete last triangle: 8 become 6.
  indices_.resize(indices_.size() / 3 * 3);
  MarkDirty();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const glm::vec3& scale) const {
  // Also reached when fewer than three indices were given, as SetMesh trims those to none.
  if (indices_.empty()) return nullptr;
  // Asks for 32-bit indices and three-component vertices.
  auto mesh = std::make_unique<btTriangleMesh>(true, false);
  for (size_t i = 0; i + 2 < indices_.size(); i += 3)
    mesh->addTriangle(ToBt(vertices_[indices_[i]] * scale),
                      ToBt(vertices_[indices_[i + 1]] * scale),
                      ToBt(vertices_[indices_[i + 2]] * scale));
  // The shape reads the triangles in place, so it takes ownership of them.
  return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

}  // namespace engine
