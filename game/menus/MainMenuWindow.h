#pragma once
// The menu over a level before its first jump: the level number, the level's place in its
// location as a row of marks, the jump-power block (buy the next step for coins or for an
// advert), and the ways to the shop, the daily quests and the settings. Its root takes no
// press itself, so a tap on the open field still starts the level.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/core/WindowController.h"
#include "game/maingame/LevelWindows.h"

namespace UI::Settings {
class SettingsWindow;
}
namespace UI::DailyQuests {
class DailyQuestsWindow;
}

namespace UI::HUD {

// A row of marks made afresh from a template: the levels of a location (those passed lit, the
// current one marked), the quests collected toward a prize. The marks are laid out left to
// right, centred in `itemsParent`, closer together when the row would not fit.
class ProgressItemBarController : public engine::Component {
 public:
  std::function<BarItem&(engine::Transform& parent)> barItemTemplate;
  engine::Handle<engine::GameObject> itemsParent;
  float spacing = 64;  // canvas units between the marks' centres, at most

  void Init(int totalItems);
  void SetBarItemEnableCounts(int count);
  void SetBarItemActive(int index);
  void SetAllBarItemsDisable();
  const std::vector<engine::Handle<BarItem>>& items() const { return _barItems; }

 private:
  std::vector<engine::Handle<BarItem>> _barItems;
};

}  // namespace UI::HUD

namespace UI::MenuWindow {

class MainMenuWindow : public UI::Common::WindowController {
 public:
  engine::Handle<UI::HUD::ProgressItemBarController> locationProgressBar;
  engine::Handle<UI::Settings::SettingsWindow> settingsWindow;
  engine::Handle<UI::DailyQuests::DailyQuestsWindow> dailyQuestsWindow;
  engine::Handle<engine::ui::Button> shopButton, dailyQuestButton, settingsButton;
  engine::Handle<engine::ui::Text> levelText;
  std::string levelTextKey = "level_value_text";
  engine::Handle<engine::ui::Button> jumpUpgradeBuyButton, jumpUpgradeAdsButton;
  engine::Handle<engine::ui::Text> jumpUpgradeCost;
  engine::Handle<engine::ui::Text> jumpPowerLevelText;
  std::string jumpPowerLevelTextKey = "upgrade_jump_power_text";

  void Awake() override;
  // The first activation takes the texts and the buttons' listeners.
  void OnEnable() override;

  void SetLocationProgress(int allLevelsCount, int getIndexInLocation);
  void UpdateLevelText();
  void UpdateUpgrade();

  void OnJumpUpgradeBuyButton();
  void OnJumpUpgradeAdsButton();
  void OnShopButton();
  void OnDailyQuestButton();
  void OnSettingsButton();

  // Drops the listeners of every button the menu listens to.
  void Unsubscribe();
  bool advertPending() const { return _advertPending; }

 protected:
  // The menu's own windows go with it: a level started from under them leaves none behind.
  void OnHide() override;

 private:
  void Subscribe();
  bool _initialised = false;
  bool _leaving = false;
  bool _advertPending = false;
  engine::ScopedSubscription _buySub, _adsSub, _shopSub, _questSub, _settingsSub, _upgradedSub;
};

}  // namespace UI::MenuWindow
