#include "game/RunReport.h"

#include "engine/core/Engine.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/LevelManager.h"
#include "game/maingame/AutoPlayer.h"
#include "game/maingame/MainGameController.h"
#include "game/maingame/MainMapSystem/MainMapModel.h"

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
    // The map's template name: which level is being played (a broken one is skipped).
    std::string map;
    if (auto* model = controller->mapModel()) {
      map = model->gameObject().name();
      if (const auto clone = map.rfind("(Clone)"); clone != std::string::npos) map.erase(clone);
    }
    report["level"] = {{"ready", controller->levelReady()},
                       {"started", controller->isGameStart()},
                       {"horse", controller->horseModel() != nullptr},
                       {"map", map}};
  }
  if (auto* bot = engine.FindObjectOfType<MainGame::AutoPlayer>(true)) {
    report["bot"] = {{"levelsPlayed", bot->levelsPlayed()},
                     {"results", bot->results()},
                     {"lines", bot->lines()}};
  }
}

}  // namespace Game
