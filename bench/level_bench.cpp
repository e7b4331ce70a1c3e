// A level as the game plays it headless: the cost of one frame of the heaviest shipped level
// with every component, and how much faster than real time the bot plays a whole level.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/GameSetup.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/LevelManager.h"
#include "game/maingame/AutoPlayer.h"
#include "game/maingame/MainGameController.h"

namespace {

constexpr int kHeaviestLevel = 7;  // the last farm level: the longest track, the most pieces

engine::EngineConfig Config(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / "horsegame-bench" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return engine::EngineConfig{dir.string(), 1, false};
}

// Runs frames until the level scene is playing the given level with the bot.
Game::MainGame::AutoPlayer& StartLevel(engine::Engine& e, int level) {
  Game::RegisterContent(e);
  auto& bot = e.CreateObject("AutoPlayer").AddComponent<Game::MainGame::AutoPlayer>();
  bot.out = nullptr;
  bot.levelsToPlay = 1;
  e.scenes().LoadScene(0);
  while (!Managers::ManagersContainer::IsAwake() ||
         !Managers::ManagersContainer::Instance().levelManager)
    e.Frame(1.0 / 60);
  Managers::ManagersContainer::Instance().levelManager->State.CurrentLevel = level;
  for (int i = 0; i < 60 * 10; ++i) {
    e.Frame(1.0 / 60);
    auto* c = e.FindObjectOfType<Game::MainGame::MainGameController>();
    if (c && c->started()) break;
  }
  return bot;
}

void BM_HeaviestLevelHeadlessFrame(benchmark::State& state) {
  engine::Log::SetStderr(false);
  engine::Engine e(Config("frame"));
  StartLevel(e, kHeaviestLevel);
  e.Frame(1.0 / 60);
  for (auto _ : state) e.Frame(1.0 / 60);
  engine::Log::SetInfoEnabled(true);
}
BENCHMARK(BM_HeaviestLevelHeadlessFrame)->Iterations(1200)->Unit(benchmark::kMicrosecond);

// Simulated seconds per real second over whole levels played by the bot (loading included).
void BM_WholeLevelRealtimeFactor(benchmark::State& state) {
  engine::Log::SetStderr(false);
  double simulated = 0, real = 0;
  for (auto _ : state) {
    engine::Engine e(Config("whole"));
    auto& bot = StartLevel(e, kHeaviestLevel);
    const double t0 = e.time().time();
    const auto start = std::chrono::steady_clock::now();
    while (bot.levelsPlayed() < 1 && e.time().time() - t0 < 200) e.Frame(1.0 / 60);
    real += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += e.time().time() - t0;
    engine::Log::SetInfoEnabled(true);
  }
  state.counters["realtime_factor"] = simulated / real;
}
BENCHMARK(BM_WholeLevelRealtimeFactor)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
