// Reads any bytes as a level file (assets/levels/*.json) the way the game does at start-up.
// A map that registers is then built and stepped a few physics steps, as a level would be, in
// a fresh engine each time (a registered name may replace a template).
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
#include "game/horse/HorseTemplates.h"
#include "game/maingame/MainMapSystem/LevelMaps.h"
#include "game/maingame/Props.h"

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

  maps::LevelMapReport report;
  const bool registered = maps::RegisterLevelMap(e, "assets/levels/fuzz.json", text, report);
  if (registered != report.errors.empty()) Fail("registration and its report disagree", text);
  if (registered != (report.registered.size() == 1)) Fail("registered, but not listed", text);
  if (!registered) return 0;
  engine::GameObject* map = e.templates().Instantiate(report.registered.front());
  if (!map) Fail("a registered map does not build", text);
  for (int i = 0; i < 5; ++i) e.Frame(0.02);
  return 0;
}
