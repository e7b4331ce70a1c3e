/*
 * Passes an effect on only when a settings manager is found, its vibration switch is on and a
 * haptics backend is set; otherwise the request is dropped.
 */
#include "game/core/GameSettings/VibrationManager.h"

namespace Tallowmere::Managers::GameSettingsSystem {

bool VibrationManager::_vibrationDisabled() const {
  const GameSettingsManager* settings = gameSettingsManager.Get();
  if (!settings) settings = GameSettingsManager::Instance();
  return !settings || !settings->Vibrations();
}

void VibrationManager::Play(const HapticEffect& effect) {
  if (_vibrationDisabled() || !_haptics) return;
  _haptics->Play(effect);
}

}  // namespace Tallowmere::Managers::GameSettingsSystem
