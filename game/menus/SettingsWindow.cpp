/*
 * Connects the settings window's switches and buttons to the saved settings, the games service and
 * the adverts service. Awake takes the settings manager, fills the switches and only then
 * subscribes; each showing reads the saved values again. While the window is active, LateUpdate
 * polls the games service to choose between the sign-in and achievements buttons.
 */
#include "game/menus/SettingsWindow.h"

#include "game/ads/AdsService.h"
#include "game/core/GameSettings/GameSettingsManager.h"
#include "game/gameservice/GameServiceManager.h"
#include "game/sound/SoundManager.h"

namespace UI::Settings {

using GameServices::GameServiceManager;
using Tallowmere::Managers::GameSettingsSystem::GameSettingsManager;

namespace {

// A missing switch yields an empty subscription, so a layout without it still works.
engine::ScopedSubscription ToggleSubscription(engine::Component& owner,
                                              const engine::Handle<engine::ui::Toggle>& toggle,
                                              std::function<void(bool)> fn) {
  auto* t = toggle.Get();
  return t ? engine::ScopedSubscription(t->onValueChanged, owner, std::move(fn))
           : engine::ScopedSubscription();
}

// Compares with the current state first, because LateUpdate comes through here each frame and
// would otherwise set the same state again and again.
void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (auto* o = object.Get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

}  // namespace

void SettingsWindow::Awake() {
  WindowController::Awake();
  // Has to come before UpdateSettings, which does nothing without this handle.
  _gameSettingsManager = GameSettingsManager::Instance();
  _isNeedCheckConnect = true;
  UpdateSettings();
  Subscribe();
}

// Shows the privacy button on the first activation only, so a later EnablePolicy(false) survives
// the window being opened again.
void SettingsWindow::OnEnable() {
  if (_policyShown) return;
  _policyShown = true;
  EnablePolicy(true);
}

void SettingsWindow::Subscribe() {
  _soundSub = ToggleSubscription(*this, soundToggle, [this](bool v) { OnSoundToggle(v); });
  _vibrationSub =
      ToggleSubscription(*this, vibrationToggle, [this](bool v) { OnVibrationToggle(v); });
  _exitPanelSub = UI::Common::ClickSubscription(*this, exitPanelButton, [this] { OnExit(); });
  _exitSub = UI::Common::ClickSubscription(*this, exitButton, [this] { OnExit(); });
  _connectSub = UI::Common::ClickSubscription(*this, connectButton, [this] { OnConnectButton(); });
  _achievementsSub =
      UI::Common::ClickSubscription(*this, achievementsButton, [this] { OnAchievementsButton(); });
  _privacySub = UI::Common::ClickSubscription(*this, privacyButton, [this] { OnPolicy(); });
}

void SettingsWindow::Unsubscribe() {
  // The list holds pointers, so the members themselves are reset.
  for (auto* s : {&_soundSub, &_vibrationSub, &_exitPanelSub, &_exitSub, &_connectSub,
                  &_achievementsSub, &_privacySub})
    s->Reset();
}

void SettingsWindow::LateUpdate() {
  if (_isNeedCheckConnect) UpdateConnectButtons();
}

// One of the two objects is shown at a time: sign-in until the service reports the player signed
// in, achievements from then on.
void SettingsWindow::UpdateConnectButtons() {
  const bool signedIn = GameServiceManager::Instance().IsAutheticated();
  SetShown(connectButtonTransform, !signedIn);
  SetShown(achievementsButtonTransform, signedIn);
}

void SettingsWindow::EnablePolicy(bool enabled) {
  SetShown(privacyButtonTransform, enabled);
}

void SettingsWindow::UpdateSettings() {
  auto* settings = _gameSettingsManager.Get();
  if (!settings) return;
  // The switches show the saved values; setting them is not a change by the player.
  if (auto* t = soundToggle.Get()) t->SetIsOn(settings->Sounds(), false);
  if (auto* t = vibrationToggle.Get()) t->SetIsOn(settings->Vibrations(), false);
}

void SettingsWindow::OnShow() {
  WindowController::OnShow();
  UpdateSettings();
  // Shown already right, not a frame late.
  if (_isNeedCheckConnect) UpdateConnectButtons();
}

// The new value is stored before the click is requested, so the sound manager gets the request
// with the setting already changed.
void SettingsWindow::OnSoundToggle(bool value) {
  if (auto* settings = _gameSettingsManager.Get()) settings->SoundsActive(value);
  SoundManager::Instance().PlayOneShot(SoundType::UI_Click);
}

void SettingsWindow::OnVibrationToggle(bool value) {
  if (auto* settings = _gameSettingsManager.Get()) settings->VibrationsActive(value);
  SoundManager::Instance().PlayOneShot(SoundType::UI_Click);
}

void SettingsWindow::OnConnectButton() {
  auto& games = GameServiceManager::Instance();
  // One sign-in at a time: presses while one is under way ask for nothing more.
  if (games.IsSigningIn() || games.IsAutheticated()) return;
  // The result isn't awaited here; the polling in LateUpdate swaps the buttons once the sign-in
  // succeeds.
  games.Auth({}, false);
}

void SettingsWindow::OnAchievementsButton() {
  // While a sign-in is under way the first test ends the check, so that press doesn't start the
  // repeat guard.
  if (GameServiceManager::Instance().IsSigningIn() || Repeated(_lastAchievementsAt)) return;
  GameServiceManager::ShowAchievements();
}

void SettingsWindow::OnPolicy() {
  if (Repeated(_lastPolicyAt)) return;
  if (auto* ads = AdsSystem::AdsService::Live()) ads->PrivacyPolicy(privacyUrl);
}

void SettingsWindow::OnExit() {
  HideWindow();
}

bool SettingsWindow::Repeated(double& lastAt) {
  const double now = engine().time().unscaledTime();
  if (now - lastAt < repeatGuardSeconds) return true;
  lastAt = now;
  return false;
}

}  // namespace UI::Settings
