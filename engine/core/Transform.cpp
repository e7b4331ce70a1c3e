/*
 * Stores each object's placement relative to its parent and works out the world placement only
 * when asked. Setters write local values and call MarkDirty, which flags the object and its whole
 * subtree. World getters go through Refresh, which asks the parent's getters first and so climbs
 * to the nearest ancestor whose cache is still valid. The links themselves live in the GameObject,
 * and parentless objects in the engine's root list, so hierarchy calls read and edit those lists.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

// The rightmost factor acts first. For example (0, 90, 0) turns +Z onto +X.
glm::quat EulerDegrees(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 ToEulerDegrees(const glm::quat& qIn) {
  // Inverse of Y * X * Z: read the angles off the rotation matrix.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // m[col][row]; with R = Ry Rx Rz, R[2][1] (row 1, col 2) = -sin(x).
  float sx = -m[2][1];
  // Rounding can push the sine just past 1, where asin would return NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Near a pitch of 90 degrees either way, Y and Z turn about the same axis and only their
  // combination can be recovered. Z is then fixed at 0 and Y carries the whole turn: y - z at +90,
  // y + z at -90.
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  // Negative angles wrap, so -90 is reported as 270.
  for (int i = 0; i < 3; ++i)
    if (deg[i] < 0) deg[i] += 360.0f;
  return deg;
}

Transform* Transform::parent() const {
  return owner_.parent_ ? &owner_.parent_->transform_ : nullptr;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent()) t = t->parent();
  return *t;
}

int Transform::childCount() const {
  return static_cast<int>(owner_.children_.size());
}

// An index out of range, negative ones included, throws std::out_of_range from at().
Transform& Transform::GetChild(int index) const {
  return owner_.children_.at(index)->transform_;
}

Transform* Transform::Find(std::string_view childName) const {
  // Children flagged destroyed_ are skipped here, though childCount and GetChild still count them.
  for (const auto& c : owner_.children_)
    if (!c->destroyed_ && c->name() == childName) return &c->transform_;
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  const auto& list = owner_.parent_ ? owner_.parent_->children_ : owner_.engine().roots();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &owner_) return static_cast<int>(i);
  return -1;
}

void Transform::SetSiblingIndex(int index) {
  auto& list = owner_.parent_ ? owner_.parent_->children_ : owner_.engine_.roots_;
  int from = GetSiblingIndex();
  if (from < 0) return;
  // The index is the final place, counted after removal: in A B C D, moving A to 2 gives B C A D.
  // Clamping is what lets SetAsLastSibling pass a huge number.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  // Moved out first, so the erase drops an empty pointer and not the object.
  auto moving = std::move(list[from]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + index, std::move(moving));
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
  SetSiblingIndex(0);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  for (Transform* t = newParent; t; t = t->parent())
    if (t == this) return;  // would make a cycle
  // Copies, not references: the getters return the caches, which are recomputed under the new
  // parent.
  const glm::vec3 wp = position();
  const glm::quat wr = rotation();
  const glm::vec3 ws = lossyScale();
  owner_.engine_.Reparent(owner_, newParent ? &newParent->owner_ : nullptr);
  if (worldPositionStays) {
    // Must follow Reparent, since it converts into the space of the current parent.
    SetPositionAndRotation(wp, wr);
    const glm::vec3 ps = newParent ? newParent->lossyScale() : glm::vec3(1);
    // World scale 2 under a parent scale of -4 gives 2 / 4 * -1 = -0.5. The floor of 1e-6 prevents
    // a division by zero.
    SetLocalScale(ws / glm::max(glm::abs(ps), glm::vec3(1e-6f)) * glm::sign(ps));
  } else {
    // The local values stay, but the world values they lead to have changed.
    MarkDirty();
  }
}

// Does not stop at transforms that are already dirty: version_ has to rise for every change, even
// if nobody read the world values in between.
void Transform::MarkDirty() {
  ++version_;
  dirty_ = true;
  for (const auto& c : owner_.children_) c->transform_.MarkDirty();
}

void Transform::Refresh() const {
  if (!dirty_) return;
  if (const Transform* p = parent()) {
    const glm::quat& pr = p->rotation();
    const glm::vec3& ps = p->lossyScale();
    // Scale, then rotate, then move: local x 3 under an unrotated parent at x 1 with scale 2 lands
    // at 7.
    worldPosition_ = p->position() + pr * (ps * localPosition_);
    worldRotation_ = glm::normalize(pr * localRotation_);
    lossyScale_ = ps * localScale_;
  } else {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    lossyScale_ = localScale_;
  }
  dirty_ = false;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& r) {
  localRotation_ = glm::normalize(r);
  MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkDirty();
}
glm::vec3 Transform::localEulerAngles() const {
  return ToEulerDegrees(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
  SetLocalRotation(EulerDegrees(d));
}

const glm::vec3& Transform::position() const {
  Refresh();
  return worldPosition_;
}
const glm::quat& Transform::rotation() const {
  Refresh();
  return worldRotation_;
}
const glm::vec3& Transform::lossyScale() const {
  Refresh();
  return lossyScale_;
}

void Transform::SetPosition(const glm::vec3& p) {
  if (const Transform* par = parent())
    localPosition_ = par->InverseTransformPoint(p);
  else
    localPosition_ = p;
  MarkDirty();
}

void Transform::SetRotation(const glm::quat& r) {
  if (const Transform* par = parent())
    localRotation_ = glm::normalize(glm::inverse(par->rotation()) * r);
  else
    localRotation_ = glm::normalize(r);
  MarkDirty();
}

// Sets both parts before a single MarkDirty, so the version rises once and not twice.
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
  if (const Transform* par = parent()) {
    localPosition_ = par->InverseTransformPoint(p);
    localRotation_ = glm::normalize(glm::inverse(par->rotation()) * r);
  } else {
    localPosition_ = p;
    localRotation_ = glm::normalize(r);
  }
  MarkDirty();
}

glm::vec3 Transform::eulerAngles() const {
  return ToEulerDegrees(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& d) {
  SetRotation(EulerDegrees(d));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return position() + rotation() * (lossyScale() * local);
}

// Undoes TransformPoint in reverse order: move, rotation, scale. An axis with zero scale is
// divided by 1 to keep the result finite.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  const glm::vec3 s = lossyScale();
  const glm::vec3 safe(s.x != 0 ? s.x : 1, s.y != 0 ? s.y : 1, s.z != 0 ? s.z : 1);
  return (glm::inverse(rotation()) * (world - position())) / safe;
}

// Multiplying on the right turns about the object's own axes, not the parent's.
void Transform::Rotate(const glm::vec3& localEulerDegrees) {
  SetLocalRotation(localRotation_ * EulerDegrees(localEulerDegrees));
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1), position()) * glm::mat4_cast(rotation());
  return glm::scale(m, lossyScale());
}

}  // namespace engine
