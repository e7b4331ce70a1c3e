#pragma once
// The haptics the game can ask for, and where they go. On desktop: a gamepad's rumble when a
// gamepad is connected, otherwise a line in the log.
#include <cstdint>
#include <memory>
#include <string_view>

namespace Tallowmere::Managers::GameSettingsSystem {

enum class HapticTypes {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact,
  None,
};

struct HapticEffect {
  std::string_view name;
  float lowFrequency;   // 0..1, the heavy motor
  float highFrequency;  // 0..1, the light motor
  std::uint32_t durationMs;
};

// The plain vibration ("Vibrate") and the typed patterns.
HapticEffect VibrateEffect();
HapticEffect EffectFor(HapticTypes type);

class IHaptics {
 public:
  virtual ~IHaptics() = default;
  virtual void Play(const HapticEffect& effect) = 0;
};

// Rumbles the first connected gamepad; without one, writes a journal line.
class GamepadHaptics final : public IHaptics {
 public:
  GamepadHaptics();
  ~GamepadHaptics() override;
  GamepadHaptics(const GamepadHaptics&) = delete;
  GamepadHaptics& operator=(const GamepadHaptics&) = delete;
  void Play(const HapticEffect& effect) override;

 private:
  struct Pad;
  std::unique_ptr<Pad> pad_;
};

}  // namespace Tallowmere::Managers::GameSettingsSystem
