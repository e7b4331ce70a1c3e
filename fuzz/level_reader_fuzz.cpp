// Reads any bytes as a level file (assets/levels/*.json) the way the game does at start-up, with
// the game's templates registered. A map that registers is then built and stepped a few physics
// steps, as a level would be, in a fresh engine each time; the game's own templates must still
// build what they built (a map may never take their names).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "fuzz/FuzzSupport.h"
#include "game/GameConfig.h"
#include "game/core/Layers.h"
#include "game/horse/HorseModel.h"
#include "game/horse/HorseTemplates.h"
#include "game/maingame/MainMapSystem/LevelMaps.h"
#include "game/maingame/MainMapSystem/MainMapModel.h"
#include "game/maingame/Props.h"
#include "game/obstacles/Collectables.h"
#include "game/obstacles/ObstacleTemplates.h"

using namespace fuzz_support;
namespace maps = Game::MainGame::MainMapSystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetStderr(false), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::Engine e(engine::EngineConfig{ScratchDir(), 1, false, Game::PhysicsTuning()});
  engine::PhysicsWorld::Of(e);
  Layers::Configure(e);
  Game::MainGame::RegisterProps(e);
  Horse::RegisterHorseTemplates(e);
  Obstacles::RegisterObstacleTemplates(e);

  maps::LevelMapReport report;
  const bool registered = maps::RegisterLevelMap(e, "assets/levels/fuzz.json", text, report);
  if (registered != report.errors.empty()) Fail("registration and its report disagree", text);
  if (registered != (report.registered.size() == 1)) Fail("registered, but not listed", text);
  if (!registered) return 0;
  engine::GameObject* map = e.templates().Instantiate(report.registered.front());
  if (!map) Fail("a registered map does not build", text);
  if (!map->GetComponent<maps::MainMapModel>()) Fail("a registered map has no map model", text);
  for (int i = 0; i < 5; ++i) e.Frame(0.02);
  engine::GameObject* coin = e.templates().Instantiate("Coin");
  if (!coin || !coin->GetComponent<Obstacles::GoldCollectable>())
    Fail("the coin was replaced", text);
  engine::GameObject* horse = e.templates().Instantiate(Horse::kDefaultHorseTemplate);
  if (!horse || !horse->GetComponent<Horse::HorseModel>()) Fail("the horse was replaced", text);
  return 0;
}
