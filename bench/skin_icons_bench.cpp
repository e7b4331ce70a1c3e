// The skins' icons through the real renderer on SDL's offscreen driver: every catalogue skin's
// small, big and hidden icon drawn from its figure into an empty cache folder (what the first
// run that shows them all pays, once), then the small ones read back from that folder by a
// fresh run (what every later run pays instead).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "game/GameConfig.h"
#include "game/GameSetup.h"
#include "game/core/DataSystem/DataManager.h"
#include "game/economy/SkinIcons.h"

namespace {

using Managers::SkinSystem::SkinIcon;
using Managers::SkinSystem::SkinIcons;

// The game's content and services on a data folder, drawing into the window's context.
struct IconRun {
  IconRun(const std::string& dir, engine::render::Window& window)
      : engine(engine::EngineConfig{dir, 1, false, Game::PhysicsTuning()}) {
    engine::render::RenderWorld::Of(engine);
    Game::RegisterContent(engine);
    renderer = &engine.AddSubsystem<engine::render::Renderer>(engine, window.gles());
    window.Apply(*renderer);
    renderer->SetEnabled(false);  // only the icons are timed
    engine.scenes().Register("ServicesOnly", [](engine::Engine& e) { Game::BuildServices(e); });
    engine.scenes().LoadScene("ServicesOnly");
    engine.Frame(1.0 / 60);
    engine.Frame(1.0 / 60);
  }
  engine::Engine engine;
  engine::render::Renderer* renderer = nullptr;
};

void BM_AllSkinIcons(benchmark::State& state) {
  if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no video (SDL offscreen driver)");
    return;
  }
  engine::render::WindowConfig wc;
  wc.hidden = true;
  wc.vsync = false;
  std::string error;
  auto window = engine::render::Window::Create(wc, error);
  if (!window) {
    SDL_Quit();
    state.SkipWithError("no GL context (SDL offscreen driver)");
    return;
  }
  engine::Log::SetStderr(false);
  const auto dir = std::filesystem::temp_directory_path() / "horsegame-skin-icons-bench";
  double drawMs = 0, readMs = 0;
  int skins = 0, rounds = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(dir);
    {
      IconRun run(dir.string(), *window);
      if (!run.renderer->ok()) {
        state.SkipWithError("the shaders did not build");
        break;
      }
      skins = static_cast<int>(
          Managers::DataSystem::DataManager::Instance().GetHorseResources().horseInfoDatas.size());
      glFinish();
      const auto t0 = std::chrono::steady_clock::now();
      const int drawn = SkinIcons::Of(run.engine).CacheAll();
      glFinish();
      const auto t1 = std::chrono::steady_clock::now();
      if (drawn != skins) {
        state.SkipWithError("not every skin's icons were drawn");
        break;
      }
      const double seconds = std::chrono::duration<double>(t1 - t0).count();
      state.SetIterationTime(seconds);
      drawMs += seconds * 1e3;
    }
    {
      IconRun again(dir.string(), *window);
      auto& icons = SkinIcons::Of(again.engine);
      const auto t0 = std::chrono::steady_clock::now();
      for (const auto& entry :
           Managers::DataSystem::DataManager::Instance().GetHorseResources().horseInfoDatas)
        benchmark::DoNotOptimize(icons.Get(entry.skin, SkinIcon::Small).get());
      const auto t1 = std::chrono::steady_clock::now();
      if (icons.skinsDrawn() != 0 || icons.filesRead() != skins) {
        state.SkipWithError("the second run did not read every icon from the cache");
        break;
      }
      readMs += std::chrono::duration<double>(t1 - t0).count() * 1e3;
    }
    ++rounds;
  }
  std::filesystem::remove_all(dir);
  if (rounds > 0) {
    state.counters["all_icons_ms"] = drawMs / rounds;
    state.counters["per_skin_ms"] = drawMs / rounds / skins;
    state.counters["cached_small_icons_ms"] = readMs / rounds;
    state.counters["skins"] = skins;
  }
  window.reset();
  SDL_Quit();
}
BENCHMARK(BM_AllSkinIcons)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
