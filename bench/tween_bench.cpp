// Tween runner cost: one frame with 1,000 endless position tweens playing, against the same
// 1,000 objects moved by components through the same ease (the baseline), and a frame that
// starts and finishes 1,000 short tweens (creation and clean-up included). The ratio comes from
// blocks of frames of each taking turns in one run (one engine exists at a time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

void AddComponentMovers(engine::Engine& e) {
  for (int i = 0; i < kCount; ++i) e.CreateObject("o").AddComponent<EasedMover>();
}

void AddTweens(engine::Engine& e) {
  engine::TweenRunner::Of(e);
  for (int i = 0; i < kCount; ++i) {
    auto& o = e.CreateObject("o");
    engine::DOMoveX(o.transform(), 5, 1)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
}

void BM_Frame1000ComponentMovers(benchmark::State& state) {
  engine::Log::SetStderr(false);
  engine::Engine e(BenchConfig());
  AddComponentMovers(e);
  for (auto _ : state) e.Frame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Frame1000ComponentMovers)->Unit(benchmark::kMicrosecond);

void BM_Frame1000Tweens(benchmark::State& state) {
  engine::Log::SetStderr(false);
  engine::Engine e(BenchConfig());
  AddTweens(e);
  for (auto _ : state) e.Frame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Frame1000Tweens)->Unit(benchmark::kMicrosecond);

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// The median frame of a block of frames of a fresh engine set up by `add`.
constexpr int kBlockFrames = 300;
double BlockMedianUs(void (*add)(engine::Engine&)) {
  engine::Engine e(BenchConfig());
  add(e);
  for (int i = 0; i < 10; ++i) e.Frame(1.0 / 60);
  std::vector<double> us;
  us.reserve(kBlockFrames);
  for (int i = 0; i < kBlockFrames; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    e.Frame(1.0 / 60);
    us.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  return Median(us);
}

// Each iteration is one round: a block of tween frames and a block of component-mover frames,
// the order alternating from round to round; the ratio is taken within the round.
void BM_Frame1000Tweens_VsComponentMovers(benchmark::State& state) {
  engine::Log::SetStderr(false);
  std::vector<double> tweens, movers, ratio;
  for (auto _ : state) {
    double t = 0, m = 0;
    if (tweens.size() % 2 == 0) {
      t = BlockMedianUs(AddTweens);
      m = BlockMedianUs(AddComponentMovers);
    } else {
      m = BlockMedianUs(AddComponentMovers);
      t = BlockMedianUs(AddTweens);
    }
    tweens.push_back(t);
    movers.push_back(m);
    ratio.push_back(t / m);
  }
  state.counters["tweens_median_us"] = Median(tweens);
  state.counters["movers_median_us"] = Median(movers);
  state.counters["ratio"] = Median(ratio);
}
BENCHMARK(BM_Frame1000Tweens_VsComponentMovers)->Iterations(20)->Unit(benchmark::kMillisecond);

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
