#pragma once
// Draws the RenderWorld with OpenGL 3.3 core or OpenGL ES 3.0 (the context must be current when
// it is made and every time it runs). Per camera: a shadow map from the sun, the sky, opaque
// batches, particles, then transparent batches; screen images last. Mesh and render-target GPU
// objects are made on first use and dropped once their CPU side is gone.
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

namespace engine::render {

class RenderWorld;
class MeshRenderer;

struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;  // pixels, GL convention (origin bottom left)
};

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  int visibleRenderers = 0;
  int culledRenderers = 0;
  int distinctPairs = 0;  // (mesh, material) pairs visible to the cameras, added up
  int particles = 0;
};

class Renderer final : public Subsystem {
 public:
  // gles: the context is OpenGL ES 3.0 (shaders get the ES version line).
  Renderer(Engine& engine, bool gles);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // False when the shaders did not build (the reason was logged); nothing is drawn then.
  bool ok() const { return ok_; }

  // The default framebuffer's size and the game view inside it (the rest shows as bars).
  void SetScreen(int drawableWidth, int drawableHeight, Viewport gameView);
  const Viewport& gameView() const { return gameView_; }
  // Skips drawing while off (the frames before a scripted screenshot).
  void SetEnabled(bool on) { enabled_ = on; }

  void Render(float interpolation) override;
  // Draws one frame now (as Render does); for tools and benchmarks.
  void DrawFrame();

  // The game view of the default framebuffer as last drawn (before the buffers swap).
  Image ReadScreen() const;
  // A render target's picture, rows top first. While drawing is off, the cameras that draw into
  // it draw first, so the picture is the scene as it is now, not one the skipped frames left.
  Image ReadTarget(const RenderTarget& target);
  // Draws `renderers` alone (active or not, registered or not) through `camera` into its
  // target texture now, outside the frame, and reads the picture back: pictures of things kept
  // out of the scene. No sky, shadows or particles; the camera need not be enabled. An empty
  // picture when the camera has no target or the shaders did not build.
  Image Capture(Camera& camera, const std::vector<MeshRenderer*>& renderers);
  // The GL texture holding a render target's picture, for interface code that draws it itself.
  unsigned TextureOf(const RenderTarget& target);

  // Raised after the 3D views and screen images with the screen bound and the game view set:
  // where the interface draws.
  Event<const Viewport&> overlays;

  const RenderStats& stats() const { return stats_; }
  bool gles() const { return gles_; }  // drawing to an OpenGL ES context

 private:
  struct Program;
  struct GpuMesh;
  struct GpuTarget;

  // `renderers` are what the camera may show; `sceneExtras` adds the sun's shadows and particles.
  void DrawCamera(Camera& camera, RenderWorld& world, const std::vector<MeshRenderer*>& renderers,
                  bool sceneExtras);
  Image ReadPixels(const RenderTarget& target);
  void ShadowPass(Camera& camera, RenderWorld& world, float aspect, glm::mat4& lightViewProj);
  void DrawBatches(const std::vector<Batch>& batches, unsigned instanceBuffer, bool depthOnly);
  void DrawParticles(RenderWorld& world, const glm::mat4& view, const glm::mat4& viewProj,
                     const glm::vec3& eye);
  void DrawImages(RenderWorld& world);
  GpuMesh& MeshFor(const MeshPtr& mesh);
  GpuTarget& TargetFor(const RenderTarget& target);
  void Sweep();

  Engine& engine_;
  bool gles_;
  bool ok_ = false;
  bool enabled_ = true;
  int drawableW_ = 720, drawableH_ = 1280;
  Viewport gameView_{0, 0, 720, 1280};
  RenderStats stats_;
  std::unique_ptr<Program> lit_, unlit_, depth_, sky_, particle_, image_;
  unsigned emptyVao_ = 0, quadVao_ = 0, quadVbo_ = 0, particleVbo_ = 0;
  unsigned instanceVbo_ = 0, shadowInstanceVbo_ = 0;
  unsigned shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 0;
  std::unordered_map<std::uint64_t, std::unique_ptr<GpuMesh>> meshes_;
  std::unordered_map<std::uint64_t, std::unique_ptr<GpuTarget>> targets_;
  DrawList colorList_, shadowList_;
  struct ParticleInstance {
    glm::vec4 posSize;
    glm::vec4 color;
    float shape;
    float depth;  // sort key, not uploaded past the stride
  };
  std::vector<ParticleInstance> alphaParticles_, addParticles_;
  std::uint64_t frames_ = 0;
};

}  // namespace engine::render
