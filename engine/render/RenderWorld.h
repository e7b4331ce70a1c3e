#pragma once
// What there is to draw, without any GPU: the enabled renderers, cameras, lights, particle
// systems and screen images register here, and the scene's look (sky, ambient light, fog,
// shadows) is set here. It exists in headless runs too, so game code never needs to ask whether
// a window is open. It also advances the particle systems after the frame's updates.
#include <algorithm>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Engine.h"

namespace engine::render {

class MeshRenderer;
class Camera;
class DirectionalLight;
class ParticleSystem;
class RenderTargetImage;

struct RenderSettings {
  Color skyTop{0.24f, 0.55f, 0.93f, 1};
  Color skyHorizon{0.80f, 0.92f, 1.0f, 1};
  Color ambientSky{0.62f, 0.70f, 0.85f, 1};
  Color ambientGround{0.42f, 0.36f, 0.30f, 1};
  bool fog = true;
  float fogStart = 35.0f;        // metres from the camera where fog begins
  float fogEnd = 140.0f;         // and where it hides everything (in the horizon colour)
  float shadowDistance = 45.0f;  // how far from the camera shadows are drawn
  int shadowMapSize = 2048;
};

class RenderWorld final : public Subsystem {
 public:
  // The world of this engine, added on first use.
  static RenderWorld& Of(Engine& engine);

  RenderSettings settings;
  // The size of the game view in pixels (set by the window; a headless run keeps the default).
  int screenWidth = 720;
  int screenHeight = 1280;

  template <class T>
  static void Add(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }
  template <class T>
  static void Remove(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
  }

  std::vector<MeshRenderer*> renderers;
  std::vector<Camera*> cameras;
  std::vector<DirectionalLight*> lights;
  std::vector<ParticleSystem*> particleSystems;
  std::vector<RenderTargetImage*> images;

  // The first enabled camera tagged "MainCamera", else the first that draws to the screen.
  Camera* mainCamera() const;
  DirectionalLight* sun() const { return lights.empty() ? nullptr : lights.front(); }

  void FrameUpdate(float dt, float unscaledDt) override;
};

}  // namespace engine::render
