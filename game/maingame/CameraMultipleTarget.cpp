/*
 * Moves a camera rig after a group of targets and adjusts the field of view to their horizontal
 * spread. Each late update takes the middle of the box around the living targets, eases towards it
 * and blends the zoom.
 */
#include "game/maingame/CameraMultipleTarget.h"

#include <algorithm>

namespace Game::MainGame {

void CameraMultipleTarget::Init(const std::vector<engine::Transform*>& followTargets) {
  targets.clear();
  for (auto* t : followTargets)
    if (t) targets.emplace_back(&t->gameObject());
}

void CameraMultipleTarget::Start() {
  if (!_mainCamera) _mainCamera = engine::render::Camera::main();
}

// A damped spring whose velocity must persist between calls. From 10 to 0 at rest, with smoothTime
// 0.5 and dt 0.1, omega is 4, exp about 0.67 and the result about 9.38.
glm::vec3 CameraMultipleTarget::SmoothDamp(const glm::vec3& current, const glm::vec3& target,
                                           glm::vec3& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  // Also keeps the division by dt below from dividing by zero.
  if (dt <= 0) return current;
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const glm::vec3 change = current - target;
  const glm::vec3 temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  glm::vec3 output = target + (change + temp) * exp;
  // Never overshoot the goal.
  if (glm::dot(target - current, output - target) > 0) {
    output = target;
    velocity = (output - target) / dt;
  }
  return output;
}

void CameraMultipleTarget::LateUpdate() {
  std::vector<glm::vec3> points;
  for (auto& t : targets)
    if (auto* o = t.Get()) points.push_back(o->transform().position());
  auto* camera = _mainCamera.Get();
  if (points.empty() || !camera) return;

  glm::vec3 lo = points.front(), hi = points.front();
  for (const auto& p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const glm::vec3 centre = points.size() == 1 ? points.front() : (lo + hi) * 0.5f;
  // A constant axis takes the offset itself as its world coordinate.
  const glm::vec3 goal(constantX ? offset.x : centre.x + offset.x,
                       constantY ? offset.y : centre.y + offset.y,
                       constantZ ? offset.z : centre.z + offset.z);
  const float dt = engine().time().deltaTime();
  transform().SetPosition(SmoothDamp(transform().position(), goal, velocity, smoothTime, dt));

  const float width = hi.x - lo.x;
  const float t = std::clamp(width / zoomLimiter, 0.0f, 1.0f);
  // No spread gives maxZoom, half of zoomLimiter the midpoint, and zoomLimiter or more gives
  // minZoom.
  const float goalFov = maxZoom + (minZoom - maxZoom) * t;
  const float k = std::clamp(dt * zoomTime, 0.0f, 1.0f);
  camera->fieldOfView += (goalFov - camera->fieldOfView) * k;
}

}  // namespace Game::MainGame
