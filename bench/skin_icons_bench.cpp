// The skins' icons through the real renderer on SDL's offscreen driver: every catalogue skin's
// small, big and hidden icon drawn from its figure into an empty cache folder and on disk (what
// the first run that shows them all pays, once), then the small ones read back from that folder
// by a fresh run (what every later run pays instead); and what asking for one skin's icon costs
// the frame that asks, its files written on the writer thread, against the same skins written
// on the asking thread, in the same run.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// A hidden window on SDL's offscreen driver, SDL shut down with it.
struct OffscreenWindow {
  explicit OffscreenWindow(benchmark::State& state) {
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      state.SkipWithError("no video (SDL offscreen driver)");
      return;
    }
    sdl = true;
    engine::render::WindowConfig wc;
    wc.hidden = true;
    wc.vsync = false;
    std::string error;
    window = engine::render::Window::Create(wc, error);
    if (!window) state.SkipWithError("no GL context (SDL offscreen driver)");
    engine::Log::SetStderr(false);
  }
  ~OffscreenWindow() {
    window.reset();
    if (sdl) SDL_Quit();
  }
  std::unique_ptr<engine::render::Window> window;
  bool sdl = false;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void BM_AllSkinIcons(benchmark::State& state) {
  OffscreenWindow offscreen(state);
  if (!offscreen.window) return;
  auto& window = offscreen.window;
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
      const int drawn = SkinIcons::Of(run.engine).CacheAll();  // returns with the files written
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
}
BENCHMARK(BM_AllSkinIcons)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Every skin's small icon asked for one at a time into an empty cache, as the gallery asks one
// a frame: the time each Get takes on the asking thread (drawing, shrinking, handing the
// pictures to the writer), against the same with the files encoded and written before Get
// returns. The two take turns, the order alternating between iterations.
void BM_SkinIconFrame(benchmark::State& state) {
  OffscreenWindow offscreen(state);
  if (!offscreen.window) return;
  const auto dir = std::filesystem::temp_directory_path() / "horsegame-skin-icon-frame-bench";
  std::vector<double> frame, full;
  double written = 0;
  int rounds = 0;
  for (auto _ : state) {
    for (int side = 0; side < 2; ++side) {
      const bool background = (side == 0) == (rounds % 2 == 0);
      std::filesystem::remove_all(dir);
      IconRun run(dir.string(), *offscreen.window);
      if (!run.renderer->ok()) {
        state.SkipWithError("the shaders did not build");
        return;
      }
      auto& icons = SkinIcons::Of(run.engine);
      icons.SetBackgroundWrites(background);
      const auto& skins =
          Managers::DataSystem::DataManager::Instance().GetHorseResources().horseInfoDatas;
      glFinish();
      const auto start = std::chrono::steady_clock::now();
      for (const auto& entry : skins) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(icons.Get(entry.skin, SkinIcon::Small).get());
        const auto t1 = std::chrono::steady_clock::now();
        (background ? frame : full).push_back(std::chrono::duration<double>(t1 - t0).count() * 1e3);
      }
      icons.FinishWrites();
      const auto end = std::chrono::steady_clock::now();
      if (icons.skinsDrawn() != static_cast<int>(skins.size())) {
        state.SkipWithError("not every skin's icons were drawn");
        return;
      }
      if (background) written += std::chrono::duration<double>(end - start).count() * 1e3;
    }
    ++rounds;
  }
  std::filesystem::remove_all(dir);
  if (rounds > 0 && !frame.empty()) {
    state.counters["frame_median_ms"] = Median(frame);
    state.counters["frame_max_ms"] = *std::max_element(frame.begin(), frame.end());
    state.counters["full_median_ms"] = Median(full);
    state.counters["frame_full_ratio"] = Median(frame) / Median(full);
    state.counters["all_written_ms"] = written / rounds;
  }
}
BENCHMARK(BM_SkinIconFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
