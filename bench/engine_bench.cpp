// Engine overhead: object churn and one frame over many live components, with a plain loop of
// virtual calls over the same number of objects as the baseline.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

struct Mover : engine::Component {
  float speed = 1;
  void Update() override {
    auto p = transform().localPosition();
    p.x += speed * engine().time().deltaTime();
    transform().SetLocalPosition(p);
  }
};
struct Spinner : engine::Component {
  float angle = 0;
  void Update() override { angle += engine().time().deltaTime(); }
};
struct Idle : engine::Component {};

engine::EngineConfig BenchConfig() {
  auto dir = std::filesystem::temp_directory_path() / "horsegame-bench";
  std::filesystem::create_directories(dir);
  return engine::EngineConfig{dir.string(), 1, false};
}

void BM_CreateDestroy10kObjects3Components(benchmark::State& state) {
  engine::Log::SetStderr(false);
  engine::Engine e(BenchConfig());
  std::vector<engine::GameObject*> objects;
  objects.reserve(10000);
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      auto& o = e.CreateObject("obj");
      o.AddComponent<Mover>();
      o.AddComponent<Spinner>();
      o.AddComponent<Idle>();
      objects.push_back(&o);
    }
    for (auto* o : objects) e.Destroy(o);
    objects.clear();
    e.Frame(0.0);  // destruction happens at the end of the frame
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_CreateDestroy10kObjects3Components)->Unit(benchmark::kMillisecond);

void BM_Frame5000Components(benchmark::State& state) {
  engine::Log::SetStderr(false);
  engine::Engine e(BenchConfig());
  for (int i = 0; i < 2500; ++i) {
    auto& o = e.CreateObject("obj");
    o.AddComponent<Mover>();
    o.AddComponent<Spinner>();
  }
  e.Frame(1.0 / 60);
  for (auto _ : state) e.Frame(1.0 / 60);
  state.counters["components"] = static_cast<double>(e.liveComponentCount());
}
BENCHMARK(BM_Frame5000Components)->Unit(benchmark::kMicrosecond);

// The same per-object work with no engine: a vector of owners and direct virtual calls.
struct RawBase {
  virtual ~RawBase() = default;
  virtual void Update(float dt) = 0;
};
struct RawMover : RawBase {
  float x = 0, speed = 1;
  void Update(float dt) override { x += speed * dt; }
};
struct RawSpinner : RawBase {
  float angle = 0;
  void Update(float dt) override { angle += dt; }
};

void BM_Baseline5000VirtualCalls(benchmark::State& state) {
  std::vector<std::unique_ptr<RawBase>> objects;
  for (int i = 0; i < 2500; ++i) {
    objects.push_back(std::make_unique<RawMover>());
    objects.push_back(std::make_unique<RawSpinner>());
  }
  for (auto _ : state) {
    for (auto& o : objects) o->Update(1.0f / 60);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Baseline5000VirtualCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
