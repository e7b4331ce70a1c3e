#pragma once
// The shop as a player reaches it: the start-up (services, adverts on the simulated device),
// then the scene "Shop" through the loading scene, on a save of the test's own.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "game/GameSetup.h"
#include "game/core/DataSystem/DataManager.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/SkinsManager.h"
#include "game/maingame/LevelWindows.h"
#include "game/menus/shop/SkinShopWindow.h"
#include "game/startup/Constants.h"
#include "support/EnvGuard.h"
#include "support/Journal.h"
#include "support/TestEngine.h"
#include "tests/game/core/GameStart.h"

namespace shop_test {

using Managers::ShopManager::Skin;
using UI::SkinShopWindow::SkinShopWindow;
using UI::SkinShopWindow::SlotItem;
using UI::SkinShopWindow::SlotLook;
using UI::SkinShopWindow::SlotRandomRoulette;
using UI::SkinShopWindow::SlotsController;
using UI::SkinShopWindow::SlotsPurchasePanelController;

struct Save {
  int coins = 0;
  std::vector<Skin> owned{Skin::Default};
  Skin equipped = Skin::Default;
};

// The shop's own skins (the red panel, the roulette's candidates) as the shipped catalogue lists
// them.
inline std::vector<Skin> ShopSkins() {
  static const std::vector<Skin> skins = {
      Skin::BlackWhite, Skin::Bone,    Skin::Deer,  Skin::Donkey,      Skin::Zebra, Skin::Knight,
      Skin::Pony,       Skin::Troya,   Skin::Pig,   Skin::Kangaroo,    Skin::Sheep, Skin::PinkPony,
      Skin::Lion,       Skin::Giraffe, Skin::Chess, Skin::RockingHorse};
  return skins;
}

// Every shop skin but `locked`, owned.
inline std::vector<Skin> AllShopSkinsBut(const std::vector<Skin>& locked) {
  std::vector<Skin> owned{Skin::Default};
  for (Skin s : ShopSkins())
    if (std::find(locked.begin(), locked.end(), s) == locked.end()) owned.push_back(s);
  return owned;
}

class ShopRun {
 public:
  explicit ShopRun(const std::string& name, const Save& save, const std::string& simJson = "",
                   const std::string& language = "en", std::uint64_t seed = 1)
      : language_("HORSEGAME_LANGUAGE", language), engine_(name, seed) {
    std::string owned;
    for (Skin s : save.owned)
      owned += (owned.empty() ? "" : ", ") + std::to_string(static_cast<int>(s));
    game_test::WriteText(engine_.dir() + "/SavesJson.json", R"({"States": {
    "Managers.SkinSystem.SkinsManager": {
      "$type": "Managers.SkinSystem.SkinsState, Maneworks", "UnlockedSkins": [)" +
                                                                owned + R"(],
      "LastEquippedSkin": )" + std::to_string(static_cast<int>(save.equipped)) +
                                                                R"(},
    "Tallowmere.Managers.CurrencySystem.CurrencyManager": {
      "$type": "Tallowmere.Managers.CurrencySystem.CurrencyManagerState, Maneworks",
      "CurrencyCount": )" + std::to_string(save.coins) + "}}}");
    if (!simJson.empty()) game_test::WriteText(engine_.dir() + "/sim.json", simJson);
    Game::RunChoices choices;
    choices.startScene = Constants::SceneKeys::ShopScene;
    Game::RegisterContent(*engine_, choices);
    engine_->scenes().LoadScene(0);
  }

  engine::Engine& engine() { return *engine_; }
  const std::string& dir() const { return engine_.dir(); }

  // Frames until the shop is on screen; false if it never comes.
  bool Open() {
    const bool open = RunUntil([this] {
      auto* w = engine_->FindObjectOfType<SkinShopWindow>();
      return w && w->IsActiveWindow();
    });
    // One frame more: the panels' slots, made as it opened, are laid out where a tap finds them.
    Frames(1);
    return open;
  }
  void Frames(int n) { engine_.Frames(n); }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  bool RunUntil(const std::function<bool()>& done, double limit = 40) {
    for (double t = 0; t < limit; t += 1.0 / 60) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  double time() { return engine_->time().time(); }

  SkinShopWindow& window() { return *engine_->FindObjectOfType<SkinShopWindow>(); }
  SlotsPurchasePanelController& panel() { return *window().purchasePanelController; }
  SlotRandomRoulette& roulette() { return *panel().slotsRandomRoulette; }
  SlotsController& red() { return *window().slotsRedController; }
  Managers::SkinSystem::SkinsManager& skins() {
    return *Managers::ManagersContainer::Instance().skinsManager;
  }
  Tallowmere::Managers::CurrencySystem::CurrencyManager& currency() {
    return *Managers::ManagersContainer::Instance().currencyManager;
  }
  std::string save() { return game_test::ReadText(engine_.dir() + "/SavesJson.json"); }
  // Rewarded adverts shown, from the advert journal.
  int RewardedShown() {
    return testing_support::JournalLines(engine_.dir() + "/ads.log",
                                         {R"("call":"show rewarded","result":"opened")"});
  }
  // The topmost widget over the middle of `object` (a press there goes to it).
  engine::GameObject* WidgetOver(engine::GameObject& object) {
    auto& ui = engine::ui::UiSystem::Of(*engine_);
    for (auto* canvas : ui.canvases())
      if (const auto* node = canvas->NodeOf(object))
        return ui.WidgetAt((node->min + node->max) * 0.5f * canvas->scaleFactor());
    return nullptr;
  }

 private:
  testing_support::EnvGuard language_;
  testing_support::TestEngine engine_;
};

// Presses a control as a tap on it would land: refused when it is not on screen or another
// widget (the purchase overlay) lies over it.
inline ::testing::AssertionResult Press(ShopRun& run, engine::ui::Button* button) {
  if (!button) return ::testing::AssertionFailure() << "no such button";
  if (!button->gameObject().activeInHierarchy() || !button->IsInteractable())
    return ::testing::AssertionFailure() << button->gameObject().name() << " is not on screen";
  // The press goes to the widget under it or the nearest of its ancestors that takes presses.
  bool reaches = false;
  for (auto* o = run.WidgetOver(button->gameObject()); o && !reaches; o = o->parent())
    reaches = o == &button->gameObject();
  if (!reaches)
    return ::testing::AssertionFailure()
           << button->gameObject().name() << " is covered by "
           << (run.WidgetOver(button->gameObject()) ? run.WidgetOver(button->gameObject())->name()
                                                    : std::string("nothing"));
  button->OnClick.Raise();
  return ::testing::AssertionSuccess();
}

}  // namespace shop_test
