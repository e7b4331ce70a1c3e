// Cost of the horse in a frame: engine frames of 0.02 s (one physics step each) on a field with
// a few static obstacles, first without a horse (the baseline), then with the horse template
// jumping every 1.8 s (12 bodies, 11 joints, 10 trigger sensors, the move controller and the
// landing relays). Both phases run in the same process, one after the other (one engine exists
// at a time). Counters give medians in microseconds.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameConfig.h"
#include "game/core/DataSystem/Data/GameData.h"
#include "game/horse/HorseModel.h"
#include "game/horse/HorseTemplates.h"

namespace {

constexpr double kDt = 0.02;
constexpr int kJumpEvery = 90;  // frames
constexpr int kFrames = 3000;

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void BM_HorseFrame_VsEmptyField(benchmark::State& state) {
  engine::LogCapture quiet;
  const auto dir =
      std::filesystem::temp_directory_path() / ("horsegame-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  engine::Engine e(engine::EngineConfig{dir.string(), 1, false, Game::PhysicsTuning()});
  engine::PhysicsWorld::Of(e);
  Horse::RegisterHorseTemplates(e);
  engine::GameObject& ground = e.CreateObject("Ground");
  ground.SetTag("Ground");
  ground.transform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<engine::BoxCollider>().SetSize({20, 1, 400});
  for (int i = 0; i < 40; ++i) {
    engine::GameObject& box = e.CreateObject("Obstacle");
    box.SetTag("Obstacle");
    box.transform().SetPosition({3.0f, 0.4f, -5.0f * static_cast<float>(i)});
    box.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(0.8f));
  }
  auto timeFrames = [&](Horse::HorseModel* horse) {
    std::vector<double> us;
    for (int f = 0; f < kFrames; ++f) {
      if (horse && f % kJumpEvery == 10) horse->Jump();
      const auto t0 = Clock::now();
      e.Frame(kDt);
      us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    return Median(us);
  };
  double emptyUs = 0, horseUs = 0;
  for (auto _ : state) {
    emptyUs = timeFrames(nullptr);
    auto* root = e.templates().Instantiate(Horse::kDefaultHorseTemplate);
    auto* horse = root->GetComponent<Horse::HorseModel>();
    horse->Init(Managers::DataSystem::Data::HorseModelData{});
    horseUs = timeFrames(horse);
    e.Destroy(root);
    e.Frame(kDt);
  }
  state.counters["empty_field_median_us"] = emptyUs;
  state.counters["horse_field_median_us"] = horseUs;
  state.counters["horse_cost_median_us"] = horseUs - emptyUs;
  state.counters["ratio"] = emptyUs > 0 ? horseUs / emptyUs : 0;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HorseFrame_VsEmptyField)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
