// Engine overhead: object churn and one frame over many live components, with a plain loop of
// virtual calls doing the same transform writes over the same number of objects as the baseline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "bench/Timing.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

constexpr int kObjects = 2500;  // two updating components each
const glm::vec3 kSpinAxis(0, 1, 0);

// Each update writes its object's transform: a position, a rotation.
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
  void Update() override {
    angle += engine().time().deltaTime();
    transform().SetLocalRotation(glm::angleAxis(angle, kSpinAxis));
  }
};
struct Idle : engine::Component {};

engine::EngineConfig BenchConfig() {
  auto dir = std::filesystem::temp_directory_path() / "horsegame-bench";
  std::filesystem::create_directories(dir);
  return engine::EngineConfig{dir.string(), 1, false};
}

void AddUpdatingObjects(engine::Engine& e) {
  for (int i = 0; i < kObjects; ++i) {
    auto& o = e.CreateObject("obj");
    o.AddComponent<Mover>();
    o.AddComponent<Spinner>();
  }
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
  AddUpdatingObjects(e);
  e.Frame(1.0 / 60);
  for (auto _ : state) e.Frame(1.0 / 60);
  state.counters["components"] = static_cast<double>(e.liveComponentCount());
}
BENCHMARK(BM_Frame5000Components)->Unit(benchmark::kMicrosecond);

// The same per-object work with no engine: objects holding a transform-like record written as
// engine::Transform writes its own (normalised rotation, dirty flag, version, children told),
// updated by direct virtual calls through a vector of owners.
struct RawTransform {
  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1, 0, 0, 0};
  bool dirty = true;
  unsigned long version = 0;
  std::vector<RawTransform*> children;

  void MarkDirty() {
    ++version;
    dirty = true;
    for (RawTransform* c : children) c->MarkDirty();
  }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition = p;
    MarkDirty();
  }
  void SetLocalRotation(const glm::quat& r) {
    localRotation = glm::normalize(r);
    MarkDirty();
  }
};
struct RawObject {
  RawTransform transform;
};
struct RawBase {
  explicit RawBase(RawObject& o) : owner(o) {}
  virtual ~RawBase() = default;
  virtual void Update(float dt) = 0;
  RawObject& owner;
};
struct RawMover : RawBase {
  using RawBase::RawBase;
  float speed = 1;
  void Update(float dt) override {
    auto p = owner.transform.localPosition;
    p.x += speed * dt;
    owner.transform.SetLocalPosition(p);
  }
};
struct RawSpinner : RawBase {
  using RawBase::RawBase;
  float angle = 0;
  void Update(float dt) override {
    angle += dt;
    owner.transform.SetLocalRotation(glm::angleAxis(angle, kSpinAxis));
  }
};

struct RawScene {
  std::vector<std::unique_ptr<RawObject>> objects;
  std::vector<std::unique_ptr<RawBase>> components;

  RawScene() {
    for (int i = 0; i < kObjects; ++i) {
      auto& o = *objects.emplace_back(std::make_unique<RawObject>());
      components.push_back(std::make_unique<RawMover>(o));
      components.push_back(std::make_unique<RawSpinner>(o));
    }
  }
  void Update() {
    float dt = 1.0f / 60;
    benchmark::DoNotOptimize(dt);  // not a constant the calls could be folded with
    for (auto& c : components) c->Update(dt);
    benchmark::ClobberMemory();  // every write is seen: none can be dropped or merged
  }
};

void BM_Baseline5000VirtualCalls(benchmark::State& state) {
  RawScene raw;
  for (auto _ : state) raw.Update();
  benchmark::DoNotOptimize(raw.objects.front()->transform.version);
}
BENCHMARK(BM_Baseline5000VirtualCalls)->Unit(benchmark::kMicrosecond);

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// The engine frame and its baseline stepped alternately in one run, so both see the same
// machine and the ratio is taken within the repetition.
void BM_Frame5000Components_VsVirtualCalls(benchmark::State& state) {
  engine::Log::SetStderr(false);
  engine::Engine e(BenchConfig());
  AddUpdatingObjects(e);
  RawScene raw;
  e.Frame(1.0 / 60);
  raw.Update();
  std::vector<double> frameUs, rawUs;
  int n = 0;
  for (auto _ : state) {
    // Alternate which goes first, so neither always runs on a warmer cache.
    if (n++ % 2 == 0) {
      frameUs.push_back(bench::MicrosOf([&] { e.Frame(1.0 / 60); }));
      rawUs.push_back(bench::MicrosOf([&] { raw.Update(); }));
    } else {
      rawUs.push_back(bench::MicrosOf([&] { raw.Update(); }));
      frameUs.push_back(bench::MicrosOf([&] { e.Frame(1.0 / 60); }));
    }
  }
  state.counters["frame_median_us"] = Percentile(frameUs, 0.5);
  state.counters["frame_p99_us"] = Percentile(frameUs, 0.99);
  state.counters["virtual_calls_median_us"] = Percentile(rawUs, 0.5);
  state.counters["virtual_calls_p99_us"] = Percentile(rawUs, 0.99);
  state.counters["components"] = static_cast<double>(e.liveComponentCount());
}
BENCHMARK(BM_Frame5000Components_VsVirtualCalls)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
