// Tween runner cost: one frame with 1,000 endless position tweens playing, against the same
// 1,000 objects moved by components through the same ease (the baseline), and a frame that
// starts and finishes 1,000 short tweens (creation and clean-up included).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"

namespace {

constexpr int kCount = 1000;

engine::EngineConfig BenchConfig() {
  auto dir = std::filesystem::temp_directory_path() / "horsegame-bench";
  std::filesystem::create_directories(dir);
  return engine::EngineConfig{dir.string(), 1, false};
}

// Moves its object back and forth itself, as a tween with yoyo loops would.
struct EasedMover : engine::Component {
  float t = 0;
  void Update() override {
    t += engine().time().deltaTime();
    float phase = t - static_cast<float>(static_cast<int>(t / 2)) * 2;
    float u = phase < 1 ? phase : 2 - phase;
    transform().SetPosition({engine::Evaluate(engine::Ease::InOutSine, u) * 5, 0, 0});
  }
};

void BM_Frame1000ComponentMovers(benchmark::State& state) {
  engine::Log::SetStderr(false);
  engine::Engine e(BenchConfig());
  for (int i = 0; i < kCount; ++i) e.CreateObject("o").AddComponent<EasedMover>();
  for (auto _ : state) e.Frame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Frame1000ComponentMovers)->Unit(benchmark::kMicrosecond);

void BM_Frame1000Tweens(benchmark::State& state) {
  engine::Log::SetStderr(false);
  engine::Engine e(BenchConfig());
  engine::TweenRunner::Of(e);
  for (int i = 0; i < kCount; ++i) {
    auto& o = e.CreateObject("o");
    engine::DOMoveX(o.transform(), 5, 1)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  for (auto _ : state) e.Frame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Frame1000Tweens)->Unit(benchmark::kMicrosecond);

void BM_Start1000ShortTweens(benchmark::State& state) {
  engine::Log::SetStderr(false);
  engine::Engine e(BenchConfig());
  auto& runner = engine::TweenRunner::Of(e);
  std::vector<engine::Transform*> ts;
  for (int i = 0; i < kCount; ++i) ts.push_back(&e.CreateObject("o").transform());
  for (auto _ : state) {
    for (auto* t : ts) engine::DOScale(*t, 2, 0.01f);
    e.Frame(1.0 / 60);  // every tween starts and ends in this frame
    benchmark::DoNotOptimize(runner.ActiveCount());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Start1000ShortTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
