#pragma once
// Position, rotation and scale of a scene object, local to its parent, with cached world values.
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;
  // Keeps the world placement when worldPositionStays, else the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform& GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  Transform* Find(std::string_view childName) const;  // direct children only
  Transform& root();

  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& r);
  void SetLocalScale(const glm::vec3& s);
  glm::vec3 localEulerAngles() const;  // degrees
  void SetLocalEulerAngles(const glm::vec3& degrees);

  const glm::vec3& position() const;
  const glm::quat& rotation() const;
  const glm::vec3& lossyScale() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& r);
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);
  glm::vec3 eulerAngles() const;  // degrees
  void SetEulerAngles(const glm::vec3& degrees);

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
  }
  void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(const glm::vec3& localEulerDegrees);
  glm::mat4 localToWorldMatrix() const;

  // Bumped on every change of this or an ancestor's placement; renderers and physics compare it.
  unsigned long version() const { return version_; }

 private:
  void MarkDirty();
  void Refresh() const;

  GameObject& owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1.0f};
  mutable glm::vec3 worldPosition_{0.0f};
  mutable glm::quat worldRotation_{1, 0, 0, 0};
  mutable glm::vec3 lossyScale_{1.0f};
  mutable bool dirty_ = true;
  unsigned long version_ = 0;
};

// Euler degrees as the data files and the Parts use them: applied Z, then X, then Y.
glm::quat EulerDegrees(const glm::vec3& degrees);
glm::vec3 ToEulerDegrees(const glm::quat& q);

}  // namespace engine
