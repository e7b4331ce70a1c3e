#pragma once
// The bonus game a level leads to once its keys are collected: one chest a key, each holding
// coins or a bonus skin, then back to the next level.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

namespace Game::MainGame {

class BonusGameScreen : public engine::Component {
 public:
  static constexpr const char* kChestPrefix = "Chest";  // the chests are "Chest1", "Chest2", ...
  static constexpr const char* kContinue = "BonusContinueButton";

  std::vector<engine::Handle<engine::ui::Button>> chests;
  engine::Handle<engine::ui::Text> keysText, prizeText;
  engine::Handle<engine::ui::Button> continueButton;

  void Start() override;
  void OnChest(int index);
  void OnContinue();
  int opened() const { return _opened; }

 private:
  void Refresh();
  int _opened = 0;
  bool _leaving = false;
};

void BuildBonusGameScene(engine::Engine& engine);

}  // namespace Game::MainGame
