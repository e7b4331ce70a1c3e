#pragma once
// The camera rig follows the centre of its targets with a damped spring and widens the main
// camera's field of view with their spread.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace Game::MainGame {

class CameraMultipleTarget : public engine::Component {
 public:
  std::vector<engine::Handle<engine::GameObject>> targets;
  glm::vec3 offset{0.0f};
  glm::vec3 velocity{0.0f};
  float smoothTime = 0.5f;
  bool constantX = false, constantY = false, constantZ = false;
  float minZoom = 40;
  float maxZoom = 10;
  float zoomLimiter = 50;
  float zoomTime = 0.9f;

  void Init(const std::vector<engine::Transform*>& followTargets);
  void Start() override;
  void LateUpdate() override;

  // Unity-style critically damped spring towards `target`.
  static glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target,
                              glm::vec3& velocity, float smoothTime, float dt);

  engine::render::Camera* mainCamera() const { return _mainCamera.Get(); }
  void SetMainCamera(engine::render::Camera* camera) { _mainCamera = camera; }

 private:
  engine::Handle<engine::render::Camera> _mainCamera;
};

// Keeps a second camera's field of view equal to the main camera's.
class CopyMainCameraFov : public engine::Component {
 public:
  engine::Handle<engine::render::Camera> mainCamera;
  void Start() override { _camera = GetComponent<engine::render::Camera>(); }
  void Update() override {
    if (auto* own = _camera.Get())
      if (auto* main = mainCamera.Get()) own->fieldOfView = main->fieldOfView;
  }

 private:
  engine::Handle<engine::render::Camera> _camera;
};

}  // namespace Game::MainGame
