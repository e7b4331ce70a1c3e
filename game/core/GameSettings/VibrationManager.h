#pragma once
// The haptics service. Every trigger reads the vibration switch at once and does nothing while
// it is off.
#include <memory>

#include "engine/core/Object.h"
#include "game/core/GameSettings/GameSettingsManager.h"
#include "game/core/GameSettings/Haptics.h"
#include "game/core/Singleton.h"

namespace Tallowmere::Managers::GameSettingsSystem {

class VibrationManager : public Utilities::Singleton<VibrationManager> {
 public:
  // Configured; when unset, the settings manager's Instance.
  engine::Handle<GameSettingsManager> gameSettingsManager;

  void TriggerDefault() { Play(VibrateEffect()); }
  void TriggerVibrate() { Play(VibrateEffect()); }
  void TriggerSelection() { TriggerByType(HapticTypes::Selection); }
  void TriggerSuccess() { TriggerByType(HapticTypes::Success); }
  void TriggerWarning() { TriggerByType(HapticTypes::Warning); }
  void TriggerFailure() { TriggerByType(HapticTypes::Failure); }
  void TriggerLightImpact() { TriggerByType(HapticTypes::LightImpact); }
  void TriggerMediumImpact() { TriggerByType(HapticTypes::MediumImpact); }
  void TriggerHeavyImpact() { TriggerByType(HapticTypes::HeavyImpact); }
  void TriggerByType(HapticTypes type) { Play(EffectFor(type)); }

  // No settings manager counts as off.
  bool _vibrationDisabled() const;

  void UseHaptics(std::unique_ptr<IHaptics> haptics) { _haptics = std::move(haptics); }

 private:
  void Play(const HapticEffect& effect);
  std::unique_ptr<IHaptics> _haptics = std::make_unique<GamepadHaptics>();
};

}  // namespace Tallowmere::Managers::GameSettingsSystem
