/*
 * Collects figures from whichever game objects exist when it is called and writes them into the
 * caller's JSON document, one top-level key per source. The progress key is written on each call,
 * while the level, gallery, skinIcons and bot keys appear when their object is found. A reader of
 * the report therefore has to treat a missing key as an absent object, not as zero.
 */
#include "game/RunReport.h"

#include "engine/core/Engine.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/LevelManager.h"
#include "game/economy/SkinIcons.h"
#include "game/horse/HorseModel.h"
#include "game/maingame/AutoPlayer.h"
#include "game/maingame/MainGameController.h"
#include "game/maingame/MainMapSystem/MainMapModel.h"
#include "game/menus/SkinGallery.h"

namespace Game {
namespace {

// Cuts from the last "(Clone)" to the end of the name, so "Coin(Clone)" gives "Coin"; a name
// without the mark comes back unchanged.
std::string WithoutClone(std::string name) {
  if (const auto clone = name.rfind("(Clone)"); clone != std::string::npos) name.erase(clone);
  return name;
}

}  // namespace

void AddToRunReport(engine::Engine& engine, nlohmann::json& report) {
  // Looked up, never made: a report must not create what the run did not.
  auto* managers = engine.FindObjectOfType<Managers::ManagersContainer>(true);
  // Made an object at once, so that without managers the report holds an empty {} and not null.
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
    // With no map yet, the name stays empty and the key is still written.
    if (auto* model = controller->mapModel()) {
      map = WithoutClone(model->gameObject().name());
    }
    // The horse's template name: which skin it wears.
    std::string horse;
    if (auto* model = controller->horseModel()) horse = WithoutClone(model->gameObject().name());
    report["level"] = {{"ready", controller->levelReady()},
                       {"started", controller->isGameStart()},
                       {"horse", controller->horseModel() != nullptr},
                       {"horseTemplate", horse},
                       {"map", map}};
  }
  if (auto* gallery = engine.FindObjectOfType<Menus::SkinGallery>())
    report["gallery"] = {
        {"page", gallery->page()}, {"pages", gallery->pageCount()}, {"photos", gallery->photos()}};
  if (auto* icons = engine.GetSubsystem<Managers::SkinSystem::SkinIcons>())
    report["skinIcons"] = {{"skinsDrawn", icons->skinsDrawn()}, {"filesRead", icons->filesRead()}};
  if (auto* bot = engine.FindObjectOfType<MainGame::AutoPlayer>(true)) {
    report["bot"] = {{"levelsPlayed", bot->levelsPlayed()},
                     {"results", bot->results()},
                     {"lines", bot->lines()}};
  }
}

}  // namespace Game
