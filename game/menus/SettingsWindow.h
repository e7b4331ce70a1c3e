#pragma once
// The settings: the sound and vibration switches, signing in to the games service (or, once
// signed in, its achievements screen), the privacy options or policy, and two ways to close.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Widgets.h"
#include "game/core/WindowController.h"

namespace Tallowmere::Managers::GameSettingsSystem {
class GameSettingsManager;
}

namespace UI::Settings {

class SettingsWindow : public UI::Common::WindowController {
 public:
  // Empty: the advertising provider's own policy page (assets/config/AdsConfig.json).
  std::string privacyUrl;
  engine::Handle<engine::ui::Button> exitPanelButton, exitButton;
  engine::Handle<engine::GameObject> connectButtonTransform;
  engine::Handle<engine::ui::Button> connectButton;
  engine::Handle<engine::GameObject> achievementsButtonTransform;
  engine::Handle<engine::ui::Button> achievementsButton;
  engine::Handle<engine::GameObject> privacyButtonTransform;
  engine::Handle<engine::ui::Button> privacyButton;
  engine::Handle<engine::ui::Toggle> soundToggle, vibrationToggle;
  // Real seconds in which a second press of the privacy or achievements button is the same
  // press: each opens a screen of its own that a quick double press must not open twice.
  double repeatGuardSeconds = 0.6;

  void Awake() override;
  void OnEnable() override;
  // The sign-in and achievements buttons follow the games service in the frame it answers.
  void LateUpdate() override;

  void EnablePolicy(bool enabled);
  void UpdateSettings();
  void OnSoundToggle(bool value);
  void OnVibrationToggle(bool value);
  void OnConnectButton();
  void OnAchievementsButton();
  void OnPolicy();
  void OnExit();
  void Unsubscribe();

 protected:
  void OnShow() override;

 private:
  void Subscribe();
  void UpdateConnectButtons();
  bool Repeated(double& lastAt);
  engine::Handle<Tallowmere::Managers::GameSettingsSystem::GameSettingsManager>
      _gameSettingsManager;
  bool _isNeedCheckConnect = false;
  bool _policyShown = false;
  double _lastPolicyAt = -1e9, _lastAchievementsAt = -1e9;
  engine::ScopedSubscription _soundSub, _vibrationSub, _exitPanelSub, _exitSub, _connectSub,
      _achievementsSub, _privacySub;
};

}  // namespace UI::Settings
