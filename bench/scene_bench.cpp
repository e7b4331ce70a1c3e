// What the game's own logic costs at start-up and between levels, headless (no window, no GPU):
// from an empty engine to the first frame, from an empty engine to the first level playing (on
// the virtual clock, so the loading bar's deliberate wait costs only its frames), and one reload
// of the level scene "Main" with the heaviest level (what happens after every level, without the
// loading view in between). Counters: the median and 99th percentile in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "bench/Levels.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/GameConfig.h"
#include "game/GameSetup.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/LevelManager.h"
#include "game/maingame/MainGameController.h"
#include "game/startup/Constants.h"

namespace {

constexpr double kFrame = 1.0 / 60;

engine::EngineConfig Config(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / "horsegame-scene-bench" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return engine::EngineConfig{dir.string(), 1, false, Game::PhysicsTuning()};
}

Game::MainGame::MainGameController* PlayingController(engine::Engine& e) {
  auto* c = e.FindObjectOfType<Game::MainGame::MainGameController>();
  return c && c->started() && c->levelReady() ? c : nullptr;
}

double Ms(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void Report(benchmark::State& state, const std::vector<double>& ms) {
  state.counters["median_ms"] = Percentile(ms, 0.5);
  state.counters["p99_ms"] = Percentile(ms, 0.99);
}

// An engine, the game's content, the first scene and its first frame.
void BM_StartupLogicToFirstFrame(benchmark::State& state) {
  engine::Log::SetStderr(false);
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    {
      engine::Engine e(Config("first-frame"));
      Game::RegisterContent(e);
      e.scenes().LoadScene(0);
      e.Frame(kFrame);
      ms.push_back(Ms(t0));
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  Report(state, ms);
}
BENCHMARK(BM_StartupLogicToFirstFrame)->Iterations(20)->Unit(benchmark::kMillisecond);

// From an empty engine to the first level playing: every frame of the loading view included.
void BM_StartupLogicToFirstLevel(benchmark::State& state) {
  engine::Log::SetStderr(false);
  std::vector<double> ms;
  double simulated = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    {
      engine::Engine e(Config("first-level"));
      Game::RegisterContent(e);
      e.scenes().LoadScene(0);
      while (!PlayingController(e) && e.time().time() < 60) e.Frame(kFrame);
      ms.push_back(Ms(t0));
      simulated = e.time().time();
      state.PauseTiming();
      if (!PlayingController(e)) state.SkipWithError("the first level did not start");
    }
    state.ResumeTiming();
    engine::Log::SetInfoEnabled(true);
  }
  Report(state, ms);
  state.counters["simulated_s"] = simulated;
}
BENCHMARK(BM_StartupLogicToFirstLevel)->Iterations(10)->Unit(benchmark::kMillisecond);

// The heaviest level playing, then "Main" loaded again: the old level destroyed, the scene
// built, and the frame in which every new component starts and the level is built.
void BM_MainReload(benchmark::State& state) {
  engine::Log::SetStderr(false);
  engine::Engine e(Config("reload"));
  Game::RegisterContent(e);
  e.scenes().LoadScene(0);
  while (!Managers::ManagersContainer::IsAwake() ||
         !Managers::ManagersContainer::Instance().levelManager)
    e.Frame(kFrame);
  // The first level scene picks its level before this can be set: the timed reloads below
  // play the heaviest one.
  while (!PlayingController(e) && e.time().time() < 60) e.Frame(kFrame);
  Managers::ManagersContainer::Instance().levelManager->State.CurrentLevel =
      bench::LevelIndex(bench::kHeaviestLevel);
  std::vector<double> ms;
  for (auto _ : state) {
    for (int i = 0; i < 30; ++i) e.Frame(kFrame);  // a moment of play, untimed
    const engine::Handle<Game::MainGame::MainGameController> old = PlayingController(e);
    const auto t0 = std::chrono::steady_clock::now();
    e.scenes().LoadScene(Constants::SceneKeys::MainSceneName);
    int frames = 0;
    while ((old || !PlayingController(e)) && frames < 10) {
      e.Frame(kFrame);
      ++frames;
    }
    ms.push_back(Ms(t0));
    if (old || !PlayingController(e)) state.SkipWithError("the level did not start again");
    state.counters["frames"] = frames;
  }
  Report(state, ms);
  engine::Log::SetInfoEnabled(true);
}
BENCHMARK(BM_MainReload)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
