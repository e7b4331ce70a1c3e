// One frame of a level-sized scene: 300 mesh renderers (12 meshes, 8 materials), 30 particle
// systems, a shadowing sun, one camera at 720x1280. Measures the CPU time of our frame code:
// culling, sorting and batching (DrawList), uniform and instance upload and draw submission.
// The GPU's work is kept out: each timed frame is followed, untimed, by glFinish. With Mesa's
// llvmpipe the "GPU" is the CPU, and some of its vertex work happens inside the draw calls;
// run with GALLIUM_NOOP=1 to see our side alone (Mesa then discards all rendering).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/HiddenWindow.h"
#include "bench/Levels.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "game/GameConfig.h"
#include "game/GameSetup.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/LevelManager.h"
#include "game/economy/TextureCapture.h"
#include "game/maingame/AutoPlayer.h"
#include "game/maingame/MainGameController.h"
#include "game/startup/Constants.h"

namespace {
using namespace engine::render;

struct Scene {
  std::unique_ptr<Window> window;
  std::unique_ptr<engine::Engine> engine;
  Renderer* renderer = nullptr;
  std::vector<engine::Transform*> movers;
  Camera* camera = nullptr;

  explicit Scene(bool withGl) {
    if (withGl) {
      if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
      if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
      WindowConfig wc;
      wc.hidden = true;
      wc.vsync = false;
      std::string error;
      window = Window::Create(wc, error);
      if (!window) return;
    }
    const auto dir = std::filesystem::temp_directory_path() / "horsegame-render-bench";
    engine = std::make_unique<engine::Engine>(engine::EngineConfig{dir.string(), 1, false});
    if (window) {
      renderer = &engine->AddSubsystem<Renderer>(*engine, window->gles());
      window->Apply(*renderer);
    }
    Build();
  }
  ~Scene() {
    engine.reset();
    window.reset();
    SDL_Quit();
  }

  void Build() {
    engine::Engine& e = *engine;
    std::vector<MeshPtr> meshes = {Meshes::Box(),
                                   Meshes::RoundedBox({1, 1, 1}, 0.15f, 3),
                                   Meshes::Sphere(),
                                   Meshes::Capsule(0.3f, 1.2f),
                                   Meshes::Cylinder(),
                                   Meshes::Cone(),
                                   Meshes::Box({4, 0.5f, 1}),
                                   Meshes::Sphere(0.5f, 8, 5),
                                   Meshes::Cylinder(0.2f, 3, 8),
                                   Meshes::Cone(0.8f, 2.5f, 7),
                                   Meshes::RoundedBox({2, 1, 2}, 0.3f, 2),
                                   Meshes::Capsule(0.2f, 0.8f, 10, 3)};
    std::vector<MaterialPtr> mats;
    for (int i = 0; i < 8; ++i)
      mats.push_back(Material::Lit({0.1f * i, 0.8f - 0.05f * i, 0.5f, 1}));
    auto ground = Material::Lit({0.5f, 0.8f, 0.3f, 1});
    e.CreateObject("ground")
        .AddComponent<MeshRenderer>(Meshes::Plane(200, 200), ground)
        .castShadows = false;
    for (int i = 0; i < 299; ++i) {
      auto& o = e.CreateObject("m");
      o.transform().SetPosition(
          {static_cast<float>(i % 12) * 1.6f - 9, 0.5f, static_cast<float>(i / 12) * 2.0f});
      o.AddComponent<MeshRenderer>(meshes[i % meshes.size()], mats[(i / 5) % mats.size()]);
      if (i % 10 == 0) movers.push_back(&o.transform());
    }
    for (int i = 0; i < 30; ++i) {
      ParticleSettings s;
      s.rateOverTime = 40;
      s.startLifetime = {1.0f};
      s.blend = i % 3 ? BlendMode::Alpha : BlendMode::Additive;
      auto& o = e.CreateObject("fx");
      o.transform().SetPosition(
          {static_cast<float>(i % 6) * 3 - 8, 0.2f, static_cast<float>(i) * 1.5f});
      o.AddComponent<ParticleSystem>(s);
    }
    auto& cam = e.CreateObject("cam");
    cam.transform().SetPosition({0, 9, -10});
    cam.transform().SetRotation(LookRotation({0, -0.5f, 1}));
    camera = &cam.AddComponent<Camera>();
    e.CreateObject("sun").AddComponent<DirectionalLight>().transform().SetRotation(
        LookRotation({-0.4f, -1, 0.5f}));
    // A second of frames so every particle system is full.
    if (renderer) renderer->SetEnabled(false);
    for (int i = 0; i < 60; ++i) e.Frame(1.0 / 60);
    if (renderer) renderer->SetEnabled(true);
  }

  void Move(int frame) {
    for (size_t k = 0; k < movers.size(); ++k)
      movers[k]->SetPosition(movers[k]->position() +
                             glm::vec3(0, 0.01f * static_cast<float>((frame + k) % 3) - 0.01f, 0));
  }
};

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
  return v[i];
}

void BM_RenderFrameCpu(benchmark::State& state) {
  Scene scene(true);
  if (!scene.renderer || !scene.renderer->ok()) {
    state.SkipWithError("no GL context (SDL offscreen driver)");
    return;
  }
  std::vector<double> us;
  int frame = 0;
  for (auto _ : state) {
    scene.Move(frame++);
    const auto t0 = std::chrono::steady_clock::now();
    scene.renderer->DrawFrame();
    const auto t1 = std::chrono::steady_clock::now();
    const double s = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(s);
    us.push_back(s * 1e6);
    glFinish();  // the GPU's share, outside the measure
  }
  const RenderStats& st = scene.renderer->stats();
  state.counters["median_us"] = Percentile(us, 0.5);
  state.counters["p99_us"] = Percentile(us, 0.99);
  state.counters["draw_calls"] = st.drawCalls;
  state.counters["mesh_material_pairs"] = st.distinctPairs;
  state.counters["visible"] = st.visibleRenderers;
  state.counters["particles"] = st.particles;
}
BENCHMARK(BM_RenderFrameCpu)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);

// A photo: the synthetic scene also seen by a second camera drawing into a 1280x720 target, read
// back into a new picture (CameraCaptureTexture). The capture runs inside the frame's logic (a
// contact handler), so it is set against the frame's drawing of the same scene, both cameras,
// measured in the same iteration. The GPU is idle before each side (glFinish, untimed), so the
// capture's figure is the read-back, the row flip and the picture, not the frame's rendering.
void BM_PhotoCapture1280x720_VsFrame(benchmark::State& state) {
  Scene scene(true);
  if (!scene.renderer || !scene.renderer->ok()) {
    state.SkipWithError("no GL context (SDL offscreen driver)");
    return;
  }
  auto& photo = scene.engine->CreateObject("PhotoCamera");
  photo.transform().SetPosition({0, 4, -6});
  photo.transform().SetRotation(LookRotation({0, -0.4f, 1}));
  photo.AddComponent<Camera>().targetTexture = std::make_shared<RenderTarget>(1280, 720);
  auto& capture = photo.AddComponent<TextureCapture::CameraCapture>();
  std::vector<double> frameUs, captureUs;
  int frame = 0;
  for (auto _ : state) {
    scene.Move(frame++);
    glFinish();
    const auto t0 = std::chrono::steady_clock::now();
    scene.renderer->DrawFrame();
    glFinish();  // the frame's rendering is the baseline here: the capture waits for it too
    const auto t1 = std::chrono::steady_clock::now();
    const auto picture = capture.CameraCaptureTexture();
    const auto t2 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(picture.get());
    if (!picture || picture->width() != 1280) {
      state.SkipWithError("the capture gave no 1280x720 picture");
      return;
    }
    const double f = std::chrono::duration<double>(t1 - t0).count();
    const double c = std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(c);
    frameUs.push_back(f * 1e6);
    captureUs.push_back(c * 1e6);
  }
  state.counters["capture_median_us"] = Percentile(captureUs, 0.5);
  state.counters["capture_p99_us"] = Percentile(captureUs, 0.99);
  state.counters["frame_median_us"] = Percentile(frameUs, 0.5);
  state.counters["capture_frame_ratio"] = Percentile(captureUs, 0.5) / Percentile(frameUs, 0.5);
}
BENCHMARK(BM_PhotoCapture1280x720_VsFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);

// The heaviest shipped level as the game draws it at 720x1280, the bot playing: the
// game's own scene, camera, HUD and effects. Each timed frame is one engine frame's drawing
// (DrawFrame after the frame's logic, which is not timed); glFinish follows, untimed.
void BM_HeaviestLevelRenderFrameCpu(benchmark::State& state) {
  std::unique_ptr<Window> window = bench::OpenHiddenWindow(state);
  if (!window) return;
  std::vector<double> us;
  int drawCalls = 0;
  {
    const auto dir = std::filesystem::temp_directory_path() / "horsegame-render-bench-level";
    std::filesystem::remove_all(dir);
    engine::Log::SetStderr(false);
    engine::Engine e(engine::EngineConfig{dir.string(), 1, false, Game::PhysicsTuning()});
    RenderWorld::Of(e);
    Game::RegisterContent(e);
    // Added last, as the program adds it: it draws what the other subsystems placed.
    Renderer& renderer = e.AddSubsystem<Renderer>(e, window->gles());
    window->Apply(renderer);
    renderer.SetEnabled(false);
    auto& bot = e.CreateObject("AutoPlayer").AddComponent<Game::MainGame::AutoPlayer>();
    bot.out = nullptr;
    bot.levelsToPlay = 1000;
    e.scenes().LoadScene(0);
    while (!Managers::ManagersContainer::IsAwake() ||
           !Managers::ManagersContainer::Instance().levelManager)
      e.Frame(1.0 / 60);
    auto playing = [&] {
      auto* c = e.FindObjectOfType<Game::MainGame::MainGameController>();
      return c && c->started() && c->levelReady();
    };
    // The first level scene has already picked its level: choose the heaviest, then reload.
    for (int i = 0; i < 60 * 20 && !playing(); ++i) e.Frame(1.0 / 60);
    Managers::ManagersContainer::Instance().levelManager->State.CurrentLevel =
        bench::LevelIndex(bench::kHeaviestLevel);
    e.scenes().LoadScene(Constants::SceneKeys::MainSceneName);
    for (int i = 0; i < 3; ++i) e.Frame(1.0 / 60);
    for (int i = 0; i < 60 * 20 && !playing(); ++i) e.Frame(1.0 / 60);
    for (int i = 0; i < 60; ++i) e.Frame(1.0 / 60);  // the bot is on its way
    if (!playing() || !renderer.ok()) {
      state.SkipWithError("the heaviest level did not start, or GL failed");
    } else {
      renderer.SetEnabled(true);
      for (auto _ : state) {
        renderer.SetEnabled(false);
        e.Frame(1.0 / 60);
        renderer.SetEnabled(true);
        const auto t0 = std::chrono::steady_clock::now();
        renderer.DrawFrame();
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        us.push_back(s * 1e6);
        glFinish();
        drawCalls = renderer.stats().drawCalls;
      }
    }
    engine::Log::SetInfoEnabled(true);
  }
  window.reset();
  SDL_Quit();
  if (us.empty()) return;
  state.counters["median_us"] = Percentile(us, 0.5);
  state.counters["p99_us"] = Percentile(us, 0.99);
  state.counters["draw_calls"] = drawCalls;
}
BENCHMARK(BM_HeaviestLevelRenderFrameCpu)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(500);

// Our code alone, without GL: culling, sorting and batching for the camera and the shadow map.
void BM_DrawListBuild(benchmark::State& state) {
  Scene scene(false);
  auto& world = RenderWorld::Of(*scene.engine);
  const glm::mat4 vp =
      scene.camera->ProjectionMatrix(720.0f / 1280.0f) * scene.camera->ViewMatrix();
  const Frustum f = Frustum::FromMatrix(vp);
  DrawList color, shadow;
  int frame = 0;
  for (auto _ : state) {
    scene.Move(frame++);
    color.Build(world.renderers, f, scene.camera->transform().position(), DrawList::Mode::Color);
    shadow.Build(world.renderers, f, scene.camera->transform().position(),
                 DrawList::Mode::ShadowCasters);
    benchmark::DoNotOptimize(color.instances.data());
    benchmark::DoNotOptimize(shadow.instances.data());
  }
  state.counters["batches"] = static_cast<double>(color.opaque.size());
  state.counters["pairs"] = color.distinctPairs;
}
BENCHMARK(BM_DrawListBuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
