#include "game/RunReport.h"

#include "engine/core/Engine.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/LevelManager.h"
#include "game/maingame/AutoPlayer.h"
#include "game/maingame/MainGameController.h"

namespace Game {

void AddToRunReport(engine::Engine& engine, nlohmann::json& report) {
  // Looked up, never made: a report must not create what the run did not.
  auto* managers = engine.FindObjectOfType<Managers::ManagersContainer>(true);
  nlohmann::json progress = nlohmann::json::object();
  if (managers) {
    if (auto* levels = managers->levelManager.Get())
      progress["currentLevel"] = levels->State.CurrentLevel;
    if (auto* currency = managers->currencyManager.Get())
      progress["coins"] = currency->CurrencyCount();
  }
  report["progress"] = progress;
  if (auto* controller = engine.FindObjectOfType<MainGame::MainGameController>()) {
    report["level"] = {{"ready", controller->levelReady()},
                       {"started", controller->isGameStart()},
                       {"horse", controller->horseModel() != nullptr}};
  }
  if (auto* bot = engine.FindObjectOfType<MainGame::AutoPlayer>(true)) {
    report["bot"] = {{"levelsPlayed", bot->levelsPlayed()},
                     {"results", bot->results()},
                     {"lines", bot->lines()}};
  }
}

}  // namespace Game
