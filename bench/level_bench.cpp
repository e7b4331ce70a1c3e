// A level as the game plays it headless: the cost of one frame of the heaviest shipped level
// with every component, how much faster than real time the bot plays a whole level, what a coin
// pick-up adds to a frame, and how many durable saves a start and one level make.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "bench/BulletClone.h"
#include "bench/Levels.h"
#include "bench/RigPlays.h"
#include "bench/Timing.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameConfig.h"
#include "game/GameSetup.h"
#include "game/core/ManagersContainer.h"
#include "game/core/SaveServices/LocalSaveProvider.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/LevelManager.h"
#include "game/horse/HorseModel.h"
#include "game/maingame/AutoPlayer.h"
#include "game/maingame/MainGameController.h"
#include "game/obstacles/Collectables.h"
#include "game/startup/Constants.h"
#include "game/startup/LoadingManager.h"

namespace {

using bench::kFarmLevel;
using bench::kHeaviestLevel;
using bench::MicrosOf;
using bench::StartLevel;
using bench::ThreadCpuSeconds;

engine::EngineConfig Config(const char* name, std::uint64_t seed = 1) {
  return bench::FreshConfig(name, seed, Game::PhysicsTuning());
}

// Whether the level is being played (not loading, not between a result and the next start).
bool Playing(engine::Engine& e) {
  auto* c = e.FindObjectOfType<Game::MainGame::MainGameController>();
  return c && c->started();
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

// Simulated seconds per real second of the heaviest level played by the bot until it wins (at
// most five attempts; a lost attempt is a level played too). Only the level's own frames count:
// from the start of play to the reload after the result, not the loading scene between attempts.
void BM_WholeLevelRealtimeFactor(benchmark::State& state) {
  engine::Log::SetStderr(false);
  double simulated = 0, real = 0, cpu = 0;
  int attempts = 0, victories = 0;
  std::uint64_t frames = 0, steps = 0;
  for (auto _ : state) {
    engine::Engine e(Config("whole"));
    int level = -1;
    auto& bot = StartLevel(e, kHeaviestLevel, &level);
    bot.levelsToPlay = 5;
    auto won = [&] {
      return !bot.lines().empty() && bot.lines().back().find("victory") != std::string::npos;
    };
    while (!won() && bot.levelsPlayed() < bot.levelsToPlay) {
      const bool playing = e.FindObjectOfType<Game::MainGame::MainGameController>() != nullptr;
      const double t0 = e.time().time();
      const auto start = std::chrono::steady_clock::now();
      const double cpu0 = ThreadCpuSeconds();
      const std::uint64_t steps0 = e.time().fixedStepCount();
      e.Frame(1.0 / 60);
      if (!playing) continue;
      real += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      cpu += ThreadCpuSeconds() - cpu0;
      simulated += e.time().time() - t0;
      steps += e.time().fixedStepCount() - steps0;
      ++frames;
    }
    attempts += bot.levelsPlayed();
    const std::string expected = fmt::format("level {}:", level + 1);
    for (const auto& line : bot.lines())
      if (line.rfind(expected, 0) != 0)
        state.SkipWithError(("another level was played: " + line).c_str());
    victories += won() ? 1 : 0;
    engine::Log::SetInfoEnabled(true);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["realtime_factor"] = simulated / real;
  // The same by the thread's processor time: what the level costs without the waits for the
  // disk (a frame that changed the save writes it once) and for other programs on the machine.
  state.counters["cpu_time_factor"] = simulated / cpu;
  state.counters["simulated_s"] = simulated / runs;
  state.counters["attempts"] = attempts / runs;
  state.counters["victories"] = victories / runs;
  // A play that takes another path can spend longer in slow motion, where a frame costs its
  // updates but steps less: the factor then falls with no step costing more. Per step and per
  // frame, the same play's costs compare across paths.
  state.counters["frames"] = static_cast<double>(frames) / runs;
  state.counters["steps"] = static_cast<double>(steps) / runs;
  state.counters["cpu_us_per_step"] = steps ? cpu * 1e6 / static_cast<double>(steps) : 0;
  state.counters["cpu_us_per_frame"] = frames ? cpu * 1e6 / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_WholeLevelRealtimeFactor)->Iterations(3)->Unit(benchmark::kMillisecond);

// Times each fixed step alone: added last, its BeginFrame runs after every other subsystem's and
// its FixedStep after the physics world's, so a span covers every component's FixedUpdate, the
// physics step and the contact and trigger calls, and none of the per-frame work. The samples
// are this frame's only: a frame that owes no step (slow motion, pause) leaves none, and a later
// step of the same frame is timed from the end of the one before.
class FixedStepTimer : public engine::Subsystem {
 public:
  void BeginFrame() override {
    steps.clear();
    mark_ = std::chrono::steady_clock::now();
  }
  void FixedStep(float) override {
    const auto now = std::chrono::steady_clock::now();
    steps.push_back(std::chrono::duration<double, std::micro>(now - mark_).count());
    mark_ = now;
  }
  std::vector<double> steps;  // microseconds, one per fixed step of the last frame

 private:
  std::chrono::steady_clock::time_point mark_;
};

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// One fixed step of the heaviest level with every component, the bot playing, against the same
// bodies and joints in bare Bullet. Before each frame the clone takes the moving objects' state
// from the game's world, so both step from the same moment all through the level (the clone's
// horse jumps, tumbles and lands as the game's does). The order alternates. A frame that owes the
// game no step (slow motion) gives no step sample and its bare step is dropped too: a zero would
// pull the per-step median down without any step having run, and a bare step with no game step
// beside it would weigh the slowed moments twice on the baseline's side only. Every frame counts
// for the frame figures.
void LevelStepFullVsBullet(benchmark::State& state, const char* map) {
  engine::Log::SetStderr(false);
  engine::Engine e(Config("step"));
  int level = -1;
  auto& bot = StartLevel(e, map, &level);
  bot.levelsToPlay = 1 << 20;  // keep playing (and replaying) the level for the whole run
  auto& timer = e.AddSubsystem<FixedStepTimer>();
  auto& physics = engine::PhysicsWorld::Of(e);
  auto& world = physics.bulletWorld();
  std::unique_ptr<bench::BulletClone> bullet;
  std::vector<double> step, frame, bare;
  int n = 0, framesWithoutStep = 0;
  auto& levels = *Managers::ManagersContainer::Instance().levelManager;
  for (auto _ : state) {
    // After a victory or a defeat the level loads again: loading frames are not level steps.
    levels.State.CurrentLevel = level;
    while (!Playing(e)) e.Frame(0.02);
    if (!bullet || !bullet->Mirrors(world))
      bullet = std::make_unique<bench::BulletClone>(world, physics.settings());
    const auto poses = bullet->Snapshot();
    const bool gameFirst = n++ % 2 == 0;
    if (gameFirst) frame.push_back(MicrosOf([&] { e.Frame(0.02); }));
    bullet->Apply(poses);
    const double bareUs = MicrosOf([&] { bullet->Step(); });
    if (!gameFirst) frame.push_back(MicrosOf([&] { e.Frame(0.02); }));
    if (timer.steps.empty()) {
      ++framesWithoutStep;
      continue;
    }
    step.insert(step.end(), timer.steps.begin(), timer.steps.end());
    bare.push_back(bareUs);
  }
  if (step.empty()) {
    state.SkipWithError("no frame stepped the physics");
    return;
  }
  const double sm = Percentile(step, 0.5), bm = Percentile(bare, 0.5);
  state.counters["level_step_us"] = sm;
  state.counters["level_step_p99_us"] = Percentile(step, 0.99);
  state.counters["level_frame_us"] = Percentile(frame, 0.5);
  state.counters["level_frame_p99_us"] = Percentile(frame, 0.99);
  state.counters["level_raw_bullet_step_us"] = bm;
  state.counters["level_raw_bullet_p99_us"] = Percentile(bare, 0.99);
  state.counters["level_step_ratio"] = sm / bm;
  state.counters["level_frame_ratio"] = Percentile(frame, 0.5) / bm;
  state.counters["bullet_objects"] = world.getNumCollisionObjects();
  state.counters["joints"] = world.getNumConstraints();
  state.counters["frames_without_step"] = framesWithoutStep;
  engine::Log::SetInfoEnabled(true);
}
void BM_HeaviestLevelStep_FullVsBullet(benchmark::State& state) {
  LevelStepFullVsBullet(state, kHeaviestLevel);
}
BENCHMARK(BM_HeaviestLevelStep_FullVsBullet)->Iterations(3000)->Unit(benchmark::kMicrosecond);
void BM_FarmLevelStep_FullVsBullet(benchmark::State& state) {
  LevelStepFullVsBullet(state, kFarmLevel);
}
BENCHMARK(BM_FarmLevelStep_FullVsBullet)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The same clone twice from the same state each frame, once as the game sets up its joints and
// once with every joint on the world's solver passes: what the joints' own passes cost a bare
// step at the states the bot's play visits. The order alternates.
void BM_HeaviestLevelJointPasses_VsWorldPasses(benchmark::State& state) {
  engine::Log::SetStderr(false);
  engine::Engine e(Config("joint-passes"));
  int level = -1;
  auto& bot = StartLevel(e, kHeaviestLevel, &level);
  bot.levelsToPlay = 1 << 20;
  auto& physics = engine::PhysicsWorld::Of(e);
  auto& world = physics.bulletWorld();
  std::unique_ptr<bench::BulletClone> tuned, plain;
  std::vector<double> tunedUs, plainUs;
  auto& levels = *Managers::ManagersContainer::Instance().levelManager;
  int n = 0;
  for (auto _ : state) {
    levels.State.CurrentLevel = level;
    while (!Playing(e)) e.Frame(0.02);
    if (!tuned || !tuned->Mirrors(world)) {
      tuned = std::make_unique<bench::BulletClone>(world, physics.settings());
      plain = std::make_unique<bench::BulletClone>(world, physics.settings());
      plain->UseWorldPassesForJoints();
    }
    const auto poses = tuned->Snapshot();
    const bool tunedFirst = n++ % 2 == 0;
    for (int k = 0; k < 2; ++k) {
      auto& clone = (k == 0) == tunedFirst ? *tuned : *plain;
      clone.Apply(poses);
      (&clone == tuned.get() ? tunedUs : plainUs).push_back(MicrosOf([&] { clone.Step(); }));
    }
    e.Frame(0.02);
  }
  const double t = Percentile(tunedUs, 0.5), p = Percentile(plainUs, 0.5);
  state.counters["joint_passes_step_us"] = t;
  state.counters["world_passes_step_us"] = p;
  state.counters["joint_passes_step_ratio"] = t / p;
  engine::Log::SetInfoEnabled(true);
}
BENCHMARK(BM_HeaviestLevelJointPasses_VsWorldPasses)
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

// How well the player's rig holds together while the bot plays the heavy levels until it wins
// each (at most five attempts): after every fixed step, each of the rig's own joints (not the
// catches that hold it to an obstacle) is read while the rig is a ragdoll: the distance between
// the joint's two anchors and the degrees it is turned past its limits.
void BM_RigJointsOverTheHeavyLevels(benchmark::State& state) {
  engine::Log::SetStderr(false);
  bench::RigPlayFigures f;
  for (auto _ : state) f = bench::PlayHeavyLevels(Game::PhysicsTuning(), {});
  if (!f.error.empty()) state.SkipWithError(f.error.c_str());
  if (f.samples == 0) {
    state.SkipWithError("the rig never moved as a ragdoll");
    return;
  }
  state.SetLabel(f.worst);  // where each level's worst moment was, to look at
  state.counters["separation_max_mm"] = f.separationMax;
  state.counters["separation_mean_mm"] = f.separationSum / static_cast<double>(f.samples);
  state.counters["separation_p99_mm"] = Percentile(f.separations, 0.99);
  state.counters["overshoot_max_deg"] = f.overshootMax;
  state.counters["overshoot_mean_deg"] = f.overshootSum / static_cast<double>(f.samples);
  state.counters["joint_samples"] = static_cast<double>(f.samples);
  state.counters["simulated_s"] = f.simulated;
  state.counters["levels_played"] = f.levelsPlayed;
  state.counters["victories"] = f.victories;
}
BENCHMARK(BM_RigJointsOverTheHeavyLevels)->Iterations(1)->Unit(benchmark::kMillisecond);

// Collects its coin during Update, as the horse's trigger would during the fixed step: the
// frame then pays for the pick-up and its saves. An inactive coin is not collected.
class CoinPicker : public engine::Component {
 public:
  engine::Handle<Obstacles::GoldCollectable> coin;
  void Update() override {
    if (auto* c = coin.Get()) c->Collect();
  }
};

// Frames of the heaviest level (0.02 s: one fixed step each) with the bot playing, every other
// one with a coin picked up; the frames without are the baseline of the same run. The coin lies
// far below the track, so only the picker collects it.
void BM_CoinPickupFrame(benchmark::State& state) {
  using SaveServices = Tallowmere::SaveServices::LocalSaveProvider;
  engine::Log::SetStderr(false);
  engine::Engine e(Config("coin"));
  int level = -1;
  auto& bot = StartLevel(e, kHeaviestLevel, &level);
  bot.levelsToPlay = 1 << 20;
  engine::GameObject* coinObject = e.templates().Instantiate("Coin", {0, -500, 0});
  if (!coinObject) throw std::runtime_error("no Coin template");
  e.DontDestroyOnLoad(*coinObject);
  coinObject->SetActive(false);
  auto& pickerObject = e.CreateObject("CoinPicker");
  e.DontDestroyOnLoad(pickerObject);
  pickerObject.AddComponent<CoinPicker>().coin =
      coinObject->GetComponent<Obstacles::GoldCollectable>();
  auto& levels = *Managers::ManagersContainer::Instance().levelManager;
  auto& currency = *Managers::ManagersContainer::Instance().currencyManager;
  std::vector<double> coinFrames, plainFrames;
  std::uint64_t coinWrites = 0, plainWrites = 0;
  int n = 0;
  for (auto _ : state) {
    levels.State.CurrentLevel = level;
    while (!Playing(e)) e.Frame(0.02);
    const bool withCoin = n++ % 2 == 0;
    if (withCoin) coinObject->SetActive(true);
    const int coinsBefore = currency.CurrencyCount();
    const std::uint64_t writesBefore = SaveServices::DurableWrites();
    const double us = MicrosOf([&] { e.Frame(0.02); });
    const std::uint64_t writes = SaveServices::DurableWrites() - writesBefore;
    if (withCoin) {
      if (currency.CurrencyCount() < coinsBefore + 100)
        state.SkipWithError("the coin was not picked up");
      coinFrames.push_back(us);
      coinWrites += writes;
    } else {
      plainFrames.push_back(us);
      plainWrites += writes;
    }
  }
  const double coin = Percentile(coinFrames, 0.5), plain = Percentile(plainFrames, 0.5);
  state.counters["coin_frame_us"] = coin;
  state.counters["coin_frame_p99_us"] = Percentile(coinFrames, 0.99);
  state.counters["plain_frame_us"] = plain;
  state.counters["plain_frame_p99_us"] = Percentile(plainFrames, 0.99);
  state.counters["coin_frame_ratio"] = coin / plain;
  state.counters["coin_frame_writes"] =
      static_cast<double>(coinWrites) / static_cast<double>(coinFrames.size());
  state.counters["plain_frame_writes"] =
      static_cast<double>(plainWrites) / static_cast<double>(plainFrames.size());
  engine::Log::SetInfoEnabled(true);
}
BENCHMARK(BM_CoinPickupFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The durable saves of a first start with the bot playing one level, as `horsegame --headless
// --autoplay --levels 1` runs it: from an empty data folder to the quit and the engine's end.
void BM_StartAndOneLevelSaves(benchmark::State& state) {
  using SaveServices = Tallowmere::SaveServices::LocalSaveProvider;
  engine::Log::SetStderr(false);
  std::uint64_t total = 0, worstFrame = 0, frames = 0;
  for (auto _ : state) {
    const std::uint64_t start = SaveServices::DurableWrites();
    {
      engine::Engine e(Config("start-one-level"));
      Game::RegisterContent(e);
      auto& bot = e.CreateObject("AutoPlayer").AddComponent<Game::MainGame::AutoPlayer>();
      bot.out = nullptr;
      bot.levelsToPlay = 1;
      e.scenes().LoadScene(0);
      while (!e.quitRequested()) {
        const std::uint64_t before = SaveServices::DurableWrites();
        e.Frame(1.0 / 60);
        worstFrame = std::max(worstFrame, SaveServices::DurableWrites() - before);
        ++frames;
      }
      if (bot.levelsPlayed() != 1) state.SkipWithError("the bot did not finish its level");
      e.NotifyQuit();
    }
    total += SaveServices::DurableWrites() - start;
    engine::Log::SetInfoEnabled(true);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["durable_writes"] = static_cast<double>(total) / runs;
  state.counters["max_writes_per_frame"] = static_cast<double>(worstFrame);
  state.counters["frames"] = static_cast<double>(frames) / runs;
}
BENCHMARK(BM_StartAndOneLevelSaves)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
