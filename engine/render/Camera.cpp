/*
 * Turns camera settings and Transforms into view and projection matrices, maps world points to
 * picture coordinates, and gives render targets their size and identity. WorldToScreenPoint builds
 * on WorldToViewportPoint, which combines both matrices. Cameras, lights and target images enter
 * lists in the engine's RenderWorld when enabled and leave them when disabled. Reading a target
 * back goes through the Renderer subsystem and copes with there being none.
 */
#include "engine/render/Camera.h"

#include <atomic>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"

namespace engine::render {
namespace {
// Counting starts at 1, and the atomic counter keeps ids distinct even when targets are made on
// several threads.
std::uint64_t NextTargetId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
}  // namespace

// Builds right, up and forward axes as matrix columns; `forward` must not be zero, since it is
// normalized.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  const glm::vec3 f = glm::normalize(forward);
  glm::vec3 r = glm::cross(up, f);
  // With `up` parallel to `forward` the cross product vanishes, so world Z stands in for `up`. If
  // `forward` lies along Z as well, the right axis is simply X.
  if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
  if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
  r = glm::normalize(r);
  return glm::quat_cast(glm::mat3(r, glm::cross(f, r), f));
}

// Sizes are at least 1 x 1, so Aspect can divide by a target's height.
RenderTarget::RenderTarget(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), id_(NextTargetId()) {}

std::optional<Image> RenderTarget::TryReadPixels() const {
  if (Engine* e = Engine::TryGet())
    if (auto* r = e->GetSubsystem<Renderer>()) return r->ReadTarget(*this);
  return std::nullopt;
}

Image RenderTarget::ReadPixels() const {
  auto pixels = TryReadPixels();
  return pixels ? std::move(*pixels) : Image(width_, height_);
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  // The world is left-handed as the game's data sees it: looking along +Z, +X is to the right.
  // Eye space is GL's (looking down -Z), so the inverse placement is mirrored in Z; the mirror
  // flips the winding on screen, which the renderer allows for.
  const glm::mat4 place = glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation());
  // A point 10 ahead of the camera is at z = 10 after the inverse and at z = -10 after the mirror,
  // where GL looks. The Transform's scale plays no part.
  return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(place);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  if (orthographic) {
    // Size 5 with aspect 1.6 gives half extents of 8 by 5, a view 16 wide and 10 high.
    const float h = orthographicSize, w = h * aspect;
    return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

float Camera::Aspect(int screenWidth, int screenHeight) const {
  if (targetTexture)
    return static_cast<float>(targetTexture->width()) / static_cast<float>(targetTexture->height());
  return screenHeight > 0 ? static_cast<float>(screenWidth) / static_cast<float>(screenHeight)
                          : 1.0f;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world, float aspect) const {
  const glm::vec4 clip = ProjectionMatrix(aspect) * ViewMatrix() * glm::vec4(world, 1);
  const float depth = glm::dot(world - transform().position(), transform().forward());
  // Orthographic clip space has w = 1; a perspective point on the eye plane has no picture.
  const float w = std::abs(clip.w) > 1e-7f ? clip.w : 1e-7f;
  // Maps -1..1 to 0..1. Behind a perspective camera clip.w is negative and x and y come out
  // mirrored, so callers must check z before using them.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, depth};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, int width, int height) const {
  const glm::vec3 v = WorldToViewportPoint(world, Aspect(width, height));
  return {v.x * static_cast<float>(width), v.y * static_cast<float>(height), v.z};
}

void Camera::OnEnable() {
  auto& list = RenderWorld::Of(engine()).cameras;
  RenderWorld::Add(list, this);
  // Cameras of equal depth keep their order in the list. Depth is read here at the moment of
  // enabling.
  std::stable_sort(list.begin(), list.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

void Camera::OnDisable() {
  RenderWorld::Remove(RenderWorld::Of(engine()).cameras, this);
}

// Null when no engine runs or when it has no RenderWorld yet, so callers must check.
Camera* Camera::main() {
  Engine* e = Engine::TryGet();
  if (!e) return nullptr;
  auto* w = e->GetSubsystem<RenderWorld>();
  return w ? w->mainCamera() : nullptr;
}

void DirectionalLight::OnEnable() {
  RenderWorld::Add(RenderWorld::Of(engine()).lights, this);
}
void DirectionalLight::OnDisable() {
  RenderWorld::Remove(RenderWorld::Of(engine()).lights, this);
}

void RenderTargetImage::OnEnable() {
  RenderWorld::Add(RenderWorld::Of(engine()).images, this);
}
void RenderTargetImage::OnDisable() {
  RenderWorld::Remove(RenderWorld::Of(engine()).images, this);
}

}  // namespace engine::render
