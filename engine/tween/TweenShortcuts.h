#pragma once
// Ready-made tweens: transform moves, scales, rotations and punches, and fades, colours and fill
// amounts of any value an owner object exposes through a getter and a setter. Transform tweens
// take the transform as their target (DOKill(transform) ends them) and end quietly when its
// object is destroyed; value tweens take the owner as target and end with the owner.
#include <functional>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {

enum class RotateMode {
  Fast,           // the shortest way to the end rotation
  FastBeyond360,  // Euler angles move as given, so 720 spins twice
  WorldAxisAdd,   // the angles are added about the world axes
  LocalAxisAdd    // the angles are added about the object's own axes
};

// A value owned by an object: a widget's alpha, colour or fill amount.
template <class T>
struct Property {
  Object* owner = nullptr;  // tweens of it end when the owner is destroyed; may be absent
  std::function<T()> get;
  std::function<void(const T&)> set;
};

// ---- transforms ---------------------------------------------------------------------------
Tween DOMove(Transform& t, const glm::vec3& to, float duration, bool snapping = false);
Tween DOMoveX(Transform& t, float to, float duration, bool snapping = false);
Tween DOMoveY(Transform& t, float to, float duration, bool snapping = false);
Tween DOMoveZ(Transform& t, float to, float duration, bool snapping = false);
Tween DOLocalMove(Transform& t, const glm::vec3& to, float duration, bool snapping = false);
Tween DOLocalMoveX(Transform& t, float to, float duration, bool snapping = false);
Tween DOLocalMoveY(Transform& t, float to, float duration, bool snapping = false);
Tween DOLocalMoveZ(Transform& t, float to, float duration, bool snapping = false);
Tween DOScale(Transform& t, const glm::vec3& to, float duration);  // local scale
Tween DOScale(Transform& t, float to, float duration);
Tween DOScaleX(Transform& t, float to, float duration);
Tween DOScaleY(Transform& t, float to, float duration);
Tween DOScaleZ(Transform& t, float to, float duration);
// Euler degrees (applied Z, X, Y).
Tween DORotate(Transform& t, const glm::vec3& to, float duration,
               RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& t, const glm::vec3& to, float duration,
                    RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform& t, const glm::quat& to, float duration);
Tween DOLocalRotateQuaternion(Transform& t, const glm::quat& to, float duration);
// Shakes the local position or scale away from where it is and back, `vibrato` swings a second,
// the swings away from `punch` shrunk by `elasticity` (0..1); ends where it began.
Tween DOPunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                      float elasticity = 1, bool snapping = false);
Tween DOPunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                   float elasticity = 1);
// Ends (or completes) the transform's tweens; returns how many.
int DOKill(Transform& t, bool complete = false);
int DOComplete(Transform& t);

// ---- owned values -------------------------------------------------------------------------
Tween DOFade(const Property<float>& alpha, float to, float duration);
Tween DOFade(const Property<Color>& color, float toAlpha, float duration);  // alpha only
Tween DOColor(const Property<Color>& color, const Color& to, float duration);
Tween DOFillAmount(const Property<float>& fill, float to, float duration);  // clamped 0..1

// Any float, vector or colour through a getter and setter, guarded by `owner` when given.
Tween TweenTo(std::function<float()> get, std::function<void(const float&)> set, float to,
              float duration, Object* owner = nullptr);
Tween TweenTo(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set,
              const glm::vec3& to, float duration, Object* owner = nullptr);
Tween TweenTo(std::function<Color()> get, std::function<void(const Color&)> set, const Color& to,
              float duration, Object* owner = nullptr);

// The punch curve at fraction t of the tween: 0 at both ends.
glm::vec3 PunchOffset(const glm::vec3& punch, float t, float duration, int vibrato,
                      float elasticity);

}  // namespace engine
