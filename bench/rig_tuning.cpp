// Tries the horse rig's tuning without a rebuild: the game as `horsegame` runs it (the bot's
// headless play, its --report), or the heavy levels of level_bench's rig figures with --heavy,
// under the given overrides of the joints' solve, their projection and how the jump is shared.
// tools/rig_search.py runs a matrix of them over many seeds.
//
//   rig_tuning [overrides] --heavy                      the rig figures, as JSON on stdout
//   rig_tuning [overrides] <horsegame flags>            e.g. --headless --autoplay --levels 18
//
// Overrides:
//   --joint-passes N      every joint's solver passes (0: the contacts')
//   --rig-joint-passes N  the rig joints' own passes (0: the world's joint passes)
//   --joint-erp X         the share of a joint's error corrected a step
//   --held-factor X       how much further a joint of a piece held by the ground may open
//   --projection P        off, D,A (mm, degrees) or gap:D (the anchors' gap alone)
//   --jump J              torso (the jump part alone) or shared (by every rig body)
//   --turn-share X        with a shared jump, the share of a push's turn the rig takes
//   --no-extra-life       the bot declines the extra life: every death loses the level
//   --tap-spacing S       the bot's rhythm: seconds between its taps at the least (with --heavy
//                         too: another path through the heavy levels)
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/RigPlays.h"
#include "engine/app/App.h"
#include "engine/core/Engine.h"
#include "engine/physics/Joint.h"
#include "game/GameConfig.h"
#include "game/GameSetup.h"
#include "game/RunReport.h"
#include "game/economy/Skin.h"
#include "game/horse/HorseModel.h"
#include "game/horse/HorseMoveController.h"
#include "game/horse/SkinNames.h"
#include "game/maingame/AutoPlayer.h"

namespace {

struct RigOverrides {
  std::optional<int> rigJointPasses;
  enum class Projection { Keep, Off, Full, Gap } projection = Projection::Keep;
  float projectionMm = 0, projectionDeg = 0;
  std::optional<bool> sharedJump;
  std::optional<float> turnShare;

  // Puts the overrides on every horse rig in the scene; cheap enough for every frame, and a rig
  // made since the last frame gets them before it can jump.
  void Apply(engine::Engine& e) const {
    for (auto* rig : e.FindObjectsOfType<Horse::HorseRigidModelController>(true)) {
      for (const auto& handle : rig->rigidBodies) {
        auto* body = handle.Get();
        if (!body) continue;
        for (auto* joint : body->gameObject().GetComponents<engine::Joint>()) {
          if (dynamic_cast<engine::FixedJoint*>(joint)) continue;  // catches
          if (rigJointPasses && joint->solverIterations() != *rigJointPasses)
            joint->SetSolverIterations(*rigJointPasses);
          switch (projection) {
            case Projection::Keep:
              break;
            case Projection::Off:
              joint->DisableProjection();
              break;
            case Projection::Full:
              joint->SetProjection(projectionMm / 1000, projectionDeg);
              break;
            case Projection::Gap:
              joint->SetGapProjection(projectionMm / 1000);
              break;
          }
        }
      }
      auto* move = rig->moveController.Get();
      if (!move) continue;
      if (sharedJump && !*sharedJump) move->SetRigBodies({});
      if (turnShare) move->rigPushTurnShare = *turnShare;
    }
  }
};

[[noreturn]] void Refuse(const std::string& what) {
  std::fprintf(stderr, "rig_tuning: %s\n", what.c_str());
  std::exit(2);
}

float Number(const std::string& flag, const std::string& text) {
  try {
    size_t used = 0;
    const float v = std::stof(text, &used);
    if (used == text.size()) return v;
  } catch (const std::exception&) {
  }
  Refuse(flag + " takes a number, not '" + text + "'");
}

}  // namespace

int main(int argc, char** argv) {
  engine::PhysicsSettings physics = Game::PhysicsTuning();
  RigOverrides rig;
  bool heavy = false, extraLife = true;
  std::optional<double> tapSpacing;
  std::vector<const char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Refuse(flag + " needs a value");
      return argv[++i];
    };
    if (flag == "--heavy") {
      heavy = true;
    } else if (flag == "--joint-passes") {
      physics.jointSolverIterations = static_cast<int>(Number(flag, value()));
    } else if (flag == "--rig-joint-passes") {
      rig.rigJointPasses = static_cast<int>(Number(flag, value()));
    } else if (flag == "--joint-erp") {
      physics.jointErrorCorrection = Number(flag, value());
    } else if (flag == "--held-factor") {
      physics.jointHeldProjectionFactor = Number(flag, value());
    } else if (flag == "--projection") {
      const std::string p = value();
      if (p == "off") {
        rig.projection = RigOverrides::Projection::Off;
      } else if (p.rfind("gap:", 0) == 0) {
        rig.projection = RigOverrides::Projection::Gap;
        rig.projectionMm = Number(flag, p.substr(4));
      } else if (const auto comma = p.find(','); comma != std::string::npos) {
        rig.projection = RigOverrides::Projection::Full;
        rig.projectionMm = Number(flag, p.substr(0, comma));
        rig.projectionDeg = Number(flag, p.substr(comma + 1));
      } else {
        Refuse("--projection takes off, D,A or gap:D");
      }
    } else if (flag == "--jump") {
      const std::string j = value();
      if (j != "torso" && j != "shared") Refuse("--jump takes torso or shared");
      rig.sharedJump = j == "shared";
    } else if (flag == "--tap-spacing") {
      tapSpacing = Number(flag, value());
    } else if (flag == "--no-extra-life") {
      extraLife = false;
    } else if (flag == "--turn-share") {
      rig.turnShare = Number(flag, value());
    } else {
      rest.push_back(argv[i]);
    }
  }
  auto apply = [rig](engine::Engine& e) { rig.Apply(e); };

  if (heavy) {
    engine::Log::SetStderr(false);
    // Another rhythm takes the bot along another path through the same levels.
    auto applyWithRhythm = [apply, tapSpacing](engine::Engine& e) {
      apply(e);
      if (!tapSpacing) return;
      for (auto* bot : e.FindObjectsOfType<Game::MainGame::AutoPlayer>(true))
        bot->tapSpacing = *tapSpacing;
    };
    const bench::RigPlayFigures f = bench::PlayHeavyLevels(physics, applyWithRhythm);
    nlohmann::json out;
    out["separation_max_mm"] = f.separationMax;
    out["separation_mean_mm"] = f.samples ? f.separationSum / static_cast<double>(f.samples) : 0;
    out["overshoot_max_deg"] = f.overshootMax;
    out["overshoot_mean_deg"] = f.samples ? f.overshootSum / static_cast<double>(f.samples) : 0;
    out["victories"] = f.victories;
    out["levels_played"] = f.levelsPlayed;
    out["steps"] = f.steps;
    out["cpu_us_per_step"] = f.steps ? f.cpuSeconds * 1e6 / static_cast<double>(f.steps) : 0;
    out["worst"] = f.worst;
    out["error"] = f.error;
    std::printf("%s\n", out.dump().c_str());
    return f.error.empty() && f.samples > 0 ? 0 : 1;
  }

  // From here on as horsegame's own main.
  std::vector<std::string> skins;
  for (const auto& n : Utilities::Json::EnumNames<Managers::ShopManager::Skin>::kNames)
    skins.emplace_back(n.name);
  std::string error;
  auto options = engine::ParseOptions(static_cast<int>(rest.size()), rest.data(), error, skins);
  if (!options) Refuse(error);
  const bool autoplay = options->autoplay;
  const int levels = options->levels;
  const bool scripted = !options->tapsAt.empty();
  Game::RunChoices choices;
  if (!options->skin.empty()) choices.skin = Horse::SkinFromCodeName(options->skin);
  if (Game::StartsThroughTheBootstrap(options->scene)) {
    choices.startScene = options->scene == "Main" ? "Main" : "";
    options->scene.clear();
  }
  engine::AppConfig app = Game::AppConfig();
  app.physics = physics;
  app.setup = [=](engine::Engine& engine) {
    Game::RegisterContent(engine, choices);
    if (!autoplay) return;
    auto& bot = engine.CreateObject("AutoPlayer").AddComponent<Game::MainGame::AutoPlayer>();
    bot.levelsToPlay = levels;
    bot.usePolicy = !scripted;
    bot.takeExtraLife = extraLife;
    if (tapSpacing) bot.tapSpacing = *tapSpacing;
  };
  app.beforeFrame = apply;
  app.report = Game::AddToRunReport;
  return engine::RunApp(*options, app);
}
