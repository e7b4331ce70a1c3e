#pragma once
// Scene names, preference keys and text keys shared across the game.

namespace Constants {

struct SceneKeys {
  static constexpr const char* MainSceneName = "Main";
  static constexpr const char* ShopScene = "Shop";
  static constexpr const char* BonusGameScene = "BonusGame";
};

struct PrefsKeys {
  static constexpr const char* ADS_DISABLED = "ads_disabled";  // declared only
  static constexpr const char* FIRST_LOAD = "first_load";
  static constexpr const char* FIRST_PLAY = "first_level";
  static constexpr const char* RATE_US_SHOW_COUNT = "rate_us";
  static constexpr const char* TUTORIAL_UPGRADE = "upgrade_tutorial";
};

struct LocalizationKeys {
  static constexpr const char* NOT_ENOUGH_MONEY = "not_enough_money_text";
  static constexpr const char* PUSH_NOTIFICATION_1 = "push_1";
};

}  // namespace Constants
