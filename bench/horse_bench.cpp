// Cost of the horse in a frame: engine frames of 0.02 s (one physics step each) on a field with
// a few static obstacles, without a horse (the baseline) and with the horse template jumping
// every 1.8 s (12 bodies, 11 joints, 10 trigger sensors, the move controller and the landing
// relays). One engine exists at a time, so the two phases share one field and take turns in
// blocks of frames: each iteration is one round of both (a fresh horse each time), the order
// alternating from round to round, and its ratio is taken within the round. Counters give the
// medians over the rounds of each round's median frame, in microseconds.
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
constexpr int kJumpEvery = 90;     // frames
constexpr int kBlockFrames = 750;  // 15 s of play per phase and round

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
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
  auto timeBlock = [&](Horse::HorseModel* horse) {
    std::vector<double> us;
    us.reserve(kBlockFrames);
    for (int f = 0; f < kBlockFrames; ++f) {
      if (horse && f % kJumpEvery == 10) horse->Jump();
      const auto t0 = Clock::now();
      e.Frame(kDt);
      us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    return Median(us);
  };
  auto horseBlock = [&] {
    auto* root = e.templates().Instantiate(Horse::kDefaultHorseTemplate);
    auto* horse = root->GetComponent<Horse::HorseModel>();
    horse->Init(Managers::DataSystem::Data::HorseModelData{});
    const double us = timeBlock(horse);
    e.Destroy(root);
    e.Frame(kDt);  // the horse's destruction, untimed
    return us;
  };
  std::vector<double> emptyUs, horseUs, costUs, ratio;
  for (auto _ : state) {
    double empty = 0, withHorse = 0;
    if (emptyUs.size() % 2 == 0) {
      empty = timeBlock(nullptr);
      withHorse = horseBlock();
    } else {
      withHorse = horseBlock();
      empty = timeBlock(nullptr);
    }
    emptyUs.push_back(empty);
    horseUs.push_back(withHorse);
    costUs.push_back(withHorse - empty);
    ratio.push_back(empty > 0 ? withHorse / empty : 0);
  }
  state.counters["empty_field_median_us"] = Median(emptyUs);
  state.counters["horse_field_median_us"] = Median(horseUs);
  state.counters["horse_cost_median_us"] = Median(costUs);
  state.counters["ratio"] = Median(ratio);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HorseFrame_VsEmptyField)->Iterations(16)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
