#include "engine/render/Camera.h"

#include <atomic>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"

namespace engine::render {
namespace {
std::uint64_t NextTargetId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
}  // namespace

RenderTarget::RenderTarget(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), id_(NextTargetId()) {}

Image RenderTarget::ReadPixels() const {
  if (Engine* e = Engine::TryGet())
    if (auto* r = e->GetSubsystem<Renderer>()) return r->ReadTarget(*this);
  return Image(width_, height_);
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  // The camera looks along its object's +Z with the object's +Y up.
  const glm::vec3 eye = t.position();
  return glm::lookAt(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  if (orthographic) {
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

void Camera::OnEnable() {
  auto& list = RenderWorld::Of(engine()).cameras;
  RenderWorld::Add(list, this);
  std::stable_sort(list.begin(), list.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

void Camera::OnDisable() { RenderWorld::Remove(RenderWorld::Of(engine()).cameras, this); }

Camera* Camera::main() {
  Engine* e = Engine::TryGet();
  if (!e) return nullptr;
  auto* w = e->GetSubsystem<RenderWorld>();
  return w ? w->mainCamera() : nullptr;
}

void DirectionalLight::OnEnable() { RenderWorld::Add(RenderWorld::Of(engine()).lights, this); }
void DirectionalLight::OnDisable() {
  RenderWorld::Remove(RenderWorld::Of(engine()).lights, this);
}

void RenderTargetImage::OnEnable() { RenderWorld::Add(RenderWorld::Of(engine()).images, this); }
void RenderTargetImage::OnDisable() {
  RenderWorld::Remove(RenderWorld::Of(engine()).images, this);
}

}  // namespace engine::render
