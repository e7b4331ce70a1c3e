#pragma once
// The bot's play of the heavy levels with the player's rig read after every fixed step: how far
// its joints open and bend past their limits. Shared by level_bench and the rig tuning tool, so
// both report the same figures for the same play.
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "bench/Levels.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameSetup.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/LevelManager.h"
#include "game/horse/HorseModel.h"
#include "game/maingame/AutoPlayer.h"
#include "game/maingame/MainGameController.h"
#include "game/startup/Constants.h"
#include "game/startup/LoadingManager.h"

namespace bench {

// The first farm's last level is measured too.
inline constexpr const char* kFarmLevel = "Map_Farm_04";

inline double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// An engine in a fresh data folder of its own under the temporary folder.
inline engine::EngineConfig FreshConfig(const std::string& name, std::uint64_t seed,
                                        const engine::PhysicsSettings& physics) {
  auto dir = std::filesystem::temp_directory_path() / "horsegame-bench" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return engine::EngineConfig{dir.string(), seed, false, physics};
}

// Starts the game as a player does, makes the given level the saved one, loads the level scene
// again through the loading scene, and hands the running level to the bot.
inline Game::MainGame::AutoPlayer& StartLevel(engine::Engine& e, const std::string& map,
                                              int* levelOut = nullptr) {
  Game::RegisterContent(e);
  e.scenes().LoadScene(0);
  auto controller = [&e] {
    auto* c = e.FindObjectOfType<Game::MainGame::MainGameController>();
    return c && c->started() ? c : nullptr;
  };
  // The managers appear with the first level scene, which has already picked its level.
  while (!controller()) e.Frame(1.0 / 60);
  const int level = LevelIndex(map);
  if (level < 0) throw std::runtime_error("no level " + map + " in the catalogue");
  if (levelOut) *levelOut = level;
  Managers::ManagersContainer::Instance().levelManager->State.CurrentLevel = level;
  Tallowmere::UI::Loading::LoadingManager::Instance().Load(Constants::SceneKeys::MainSceneName);
  while (e.FindObjectOfType<Game::MainGame::MainGameController>(true)) e.Frame(1.0 / 60);
  while (!controller()) e.Frame(1.0 / 60);
  auto& bot = e.CreateObject("AutoPlayer").AddComponent<Game::MainGame::AutoPlayer>();
  bot.out = nullptr;
  bot.levelsToPlay = 1;
  return bot;
}

// After every fixed step, each of the player's rig joints (not the catches that hold it to an
// obstacle) is read while the rig is a ragdoll: the distance between the joint's two anchors and
// the degrees it is turned past its limits.
class RigJointProbe : public engine::Subsystem {
 public:
  explicit RigJointProbe(engine::Engine& e) : engine_(e) {}
  void FixedStep(float) override {
    auto* c = engine_.FindObjectOfType<Game::MainGame::MainGameController>();
    auto* horse = c ? c->horseModel() : nullptr;
    auto* rig = horse ? horse->_horseRigidModelController.Get() : nullptr;
    if (!rig) return;
    for (const auto& handle : rig->rigidBodies) {
      auto* body = handle.Get();
      if (!body || body->isKinematic()) continue;
      for (auto* joint : body->gameObject().GetComponents<engine::Joint>()) {
        if (dynamic_cast<engine::FixedJoint*>(joint) || !joint->built()) continue;
        const double mm = joint->separation() * 1000.0;
        const double deg = joint->limitOvershoot();
        auto at = [&] {
          return fmt::format("{} {:.2f} s", body->gameObject().name(), engine_.time().time());
        };
        if (mm > separationMax) worstSeparation = at();
        if (deg > overshootMax) worstOvershoot = at();
        separationMax = std::max(separationMax, mm);
        overshootMax = std::max(overshootMax, deg);
        separationSum += mm;
        overshootSum += deg;
        separations.push_back(mm);
        ++samples;
      }
    }
  }
  double separationMax = 0, overshootMax = 0, separationSum = 0, overshootSum = 0;
  std::vector<double> separations;
  long samples = 0;
  std::string worstSeparation, worstOvershoot;  // the pieces whose joints did worst, and when

 private:
  engine::Engine& engine_;
};

// Each heavy level under three seeds: a joint opens most at rare impacts, so one play would
// leave the worst moment to chance (where the seed changes nothing, the plays repeat).
inline constexpr std::pair<const char*, std::uint64_t> kRigPlays[] = {
    {kHeaviestLevel, 1}, {kHeaviestLevel, 2}, {kHeaviestLevel, 3},
    {kFarmLevel, 1},     {kFarmLevel, 2},     {kFarmLevel, 3}};

struct RigPlayFigures {
  double separationMax = 0, overshootMax = 0, separationSum = 0, overshootSum = 0;
  std::vector<double> separations;
  long samples = 0;
  std::string worst;  // where each level's worst moment was, to look at
  std::string error;  // a play that left its level: the figures do not count
  int victories = 0, levelsPlayed = 0;
  double simulated = 0, cpuSeconds = 0;
  std::uint64_t steps = 0;
};

// The bot plays each heavy level until it wins it (at most five attempts), the rig read all the
// while; `everyFrame` (may be empty) runs before each frame of play.
inline RigPlayFigures PlayHeavyLevels(const engine::PhysicsSettings& physics,
                                      const std::function<void(engine::Engine&)>& everyFrame) {
  RigPlayFigures f;
  for (const auto& [map, seed] : kRigPlays) {
    engine::Engine e(FreshConfig("rig-joints", seed, physics));
    int level = -1;
    auto& bot = StartLevel(e, map, &level);
    bot.levelsToPlay = 5;
    auto& probe = e.AddSubsystem<RigJointProbe>(e);
    auto won = [&] {
      return !bot.lines().empty() && bot.lines().back().find("victory") != std::string::npos;
    };
    const double t0 = e.time().time(), cpu0 = ThreadCpuSeconds();
    const std::uint64_t steps0 = e.time().fixedStepCount();
    while (!won() && bot.levelsPlayed() < bot.levelsToPlay) {
      if (everyFrame) everyFrame(e);
      e.Frame(1.0 / 60);
    }
    f.cpuSeconds += ThreadCpuSeconds() - cpu0;
    f.steps += e.time().fixedStepCount() - steps0;
    f.simulated += e.time().time() - t0;
    const std::string expected = fmt::format("level {}:", level + 1);
    for (const auto& line : bot.lines())
      if (line.rfind(expected, 0) != 0) f.error = "another level was played: " + line;
    f.victories += won() ? 1 : 0;
    f.levelsPlayed += bot.levelsPlayed();
    f.worst += fmt::format("{} seed {}: gap {}, overshoot {}; ", map, seed, probe.worstSeparation,
                           probe.worstOvershoot);
    f.separationMax = std::max(f.separationMax, probe.separationMax);
    f.overshootMax = std::max(f.overshootMax, probe.overshootMax);
    f.separationSum += probe.separationSum;
    f.overshootSum += probe.overshootSum;
    f.samples += probe.samples;
    f.separations.insert(f.separations.end(), probe.separations.begin(), probe.separations.end());
    engine::Log::SetInfoEnabled(true);
  }
  return f;
}

}  // namespace bench
