#pragma once
// Builds the menu over a level, with its settings and daily-quests windows and the level's toast,
// into the level windows' room (above the advert banner). The control names are what scripted
// presses (--press) use.
#include "engine/core/Engine.h"

namespace Game::MainGame {
class MainGameWindowsController;
}

namespace Game::Menus {

struct MenuControlNames {
  static constexpr const char* Settings = "SettingsButton";
  static constexpr const char* DailyQuests = "DailyQuestButton";
  static constexpr const char* Shop = "ShopButton";
  static constexpr const char* BuyUpgrade = "JumpUpgradeBuyButton";
  static constexpr const char* AdsUpgrade = "JumpUpgradeAdsButton";
  static constexpr const char* SoundToggle = "SoundToggle";
  static constexpr const char* VibrationToggle = "VibrationToggle";
  static constexpr const char* SignIn = "SignInButton";
  static constexpr const char* Achievements = "AchievementsButton";
  static constexpr const char* Privacy = "PrivacyButton";
  static constexpr const char* SettingsClose = "SettingsCloseButton";
  static constexpr const char* QuestsContinue = "QuestsContinueButton";
};

// The menu, then the settings and quests windows over it (all hidden until shown).
void BuildMainMenu(engine::Transform& room, Game::MainGame::MainGameWindowsController& windows);
// The short notices ("Not enough coins!"), over every window of the room.
void BuildToast(engine::Transform& room);

}  // namespace Game::Menus
