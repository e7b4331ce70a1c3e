#pragma once
// Decides which of the level's windows show when: the HUD and the menu at level start (no menu
// on an installation's very first level; the upgrade tutorial over it on the second level), the
// in-level window from the first jump, the prize-skin progress and the victory window at the
// finish, the extra-life offer and then the defeat window on death.
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/DataSystem/Data/LevelsResources.h"

namespace UI::HUD {
class HUDWindow;
}
namespace UI::GameWindow {
class MainGameWindow;
}
namespace UI::VictoryWindow {
class VictoryWindow;
}
namespace UI::ExtraLifeWindow {
class ExtraLifeWindow;
}
namespace UI::Defeat {
class DefeatWindow;
}
namespace UI::UniqueSkin {
class UniqueSkinWindow;
}
namespace UI {
class UpgradeTutorialWindow;
}
namespace UI::MenuWindow {
class MainMenuWindow;
}
namespace UI::DailyQuests {
class DailyQuestsWindow;
}

namespace Game::MainGame {

class MainGameProgress;

class MainGameWindowsController : public engine::Component {
 public:
  engine::Handle<UI::GameWindow::MainGameWindow> mainGameWindow;
  engine::Handle<UI::ExtraLifeWindow::ExtraLifeWindow> extraLifeWindow;
  engine::Handle<UI::Defeat::DefeatWindow> defeatWindow;
  engine::Handle<UI::VictoryWindow::VictoryWindow> victoryWindow;
  engine::Handle<UI::HUD::HUDWindow> hudWindow;
  engine::Handle<UI::UniqueSkin::UniqueSkinWindow> uniqueSkinWindow;
  engine::Handle<UI::UpgradeTutorialWindow> tutorialUpgradeWindow;
  engine::Handle<UI::MenuWindow::MainMenuWindow> mainMenuWindow;
  engine::Handle<UI::DailyQuests::DailyQuestsWindow> dailyQuestsWindow;

  // The level is lost for good: the defeat window is shown (an extra life taken is no loss).
  engine::Event<> DefeatShownEvent;

  void Init(const Managers::DataSystem::Data::LevelInformationData& levelInformation,
            MainGameProgress* progress);
  void Subscribe();
  void Unsubscribe();

  float progress() const { return _progress; }

 private:
  void ShowMainMenu(const Managers::DataSystem::Data::LevelInformationData& levelInformation);
  void ShowUpgradeTutorial();
  void OnGameStart();
  void OnProgressChange(float progress);
  void OnGameVictory();
  void OnGameOver();
  bool TryShowUniqueSkinWindow();
  void ShowVictoryWindow();
  void ShowDefeat();

  engine::Handle<MainGameProgress> _progressSource;
  float _progress = 0;
  engine::ScopedSubscription _progressSub, _startSub, _victorySub, _overSub;
};

}  // namespace Game::MainGame
