#pragma once
// Cameras, the sun, off-screen render targets and screen images of a render target.
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Image.h"

namespace engine::render {

// The rotation that turns an object's +Z to `forward` with its +Y as close to `up` as it goes.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

// An off-screen picture a camera can draw into. Its GPU side is made by the renderer on first
// use; ReadPixels reads it back.
class RenderTarget : public std::enable_shared_from_this<RenderTarget> {
 public:
  RenderTarget(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  std::uint64_t id() const { return id_; }
  // What the GPU holds, RGBA rows top first, width x height; none when no renderer runs
  // (headless).
  std::optional<Image> TryReadPixels() const;
  // The same, or a blank picture of the target's size when nothing renders.
  Image ReadPixels() const;

 private:
  int width_, height_;
  std::uint64_t id_;
};

using RenderTargetPtr = std::shared_ptr<RenderTarget>;

enum class ClearFlags { Sky, SolidColor, DepthOnly };

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 500.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in metres
  ClearFlags clearFlags = ClearFlags::Sky;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  float depth = 0;  // cameras draw in increasing depth
  RenderTargetPtr targetTexture;

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(float aspect) const;
  // Aspect of what it draws to, given the screen's.
  float Aspect(int screenWidth, int screenHeight) const;
  // A world point in the camera's picture: x and y from 0 to 1 from the bottom left, z the
  // distance in front of the camera along its forward axis (negative behind it).
  glm::vec3 WorldToViewportPoint(const glm::vec3& world, float aspect) const;
  // The same in pixels of a picture of the given size (origin bottom left).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world, int width, int height) const;

  void OnEnable() override;
  void OnDisable() override;

  // The main camera of the running engine (see RenderWorld::mainCamera), or null.
  static Camera* main();
};

// Light from far away along the object's forward (+Z) direction.
class DirectionalLight : public Component {
 public:
  Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1.0f;
  bool shadows = true;
  float shadowStrength = 0.65f;  // 0: no darkening, 1: only ambient light in shadow

  void OnEnable() override;
  void OnDisable() override;
};

// Shows a render target on the screen, over the 3D view, in a rectangle given in fractions of
// the game view (x, y from the top left, width, height).
class RenderTargetImage : public Component {
 public:
  RenderTargetPtr target;
  glm::vec4 rect{0, 0, 1, 1};
  Color tint = Color::White();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine::render
