/*
 * Turns haptic requests into motor strengths and durations and plays them on a gamepad. Play asks
 * the Pad for a controller, which stays open between calls and is closed when it is detached or
 * the Pad is destroyed. A rumble that SDL refuses ends in the log, just like a missing gamepad.
 */
#include "game/core/GameSettings/Haptics.h"

#include <SDL.h>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Tallowmere::Managers::GameSettingsSystem {

HapticEffect VibrateEffect() {
  return {"Vibrate", 0.8f, 0.8f, 400};
}

HapticEffect EffectFor(HapticTypes type) {
  switch (type) {
    case HapticTypes::Selection:
      return {"Selection", 0.0f, 0.25f, 20};
    case HapticTypes::Success:
      return {"Success", 0.3f, 0.6f, 120};
    case HapticTypes::Warning:
      return {"Warning", 0.5f, 0.5f, 150};
    case HapticTypes::Failure:
      return {"Failure", 0.8f, 0.4f, 250};
    case HapticTypes::LightImpact:
      return {"LightImpact", 0.1f, 0.4f, 40};
    case HapticTypes::MediumImpact:
      return {"MediumImpact", 0.4f, 0.6f, 60};
    case HapticTypes::HeavyImpact:
      return {"HeavyImpact", 0.9f, 0.7f, 80};
    case HapticTypes::RigidImpact:
      return {"RigidImpact", 0.6f, 1.0f, 30};
    case HapticTypes::SoftImpact:
      return {"SoftImpact", 0.3f, 0.1f, 70};
    case HapticTypes::None:
      break;
  }
  // A value without a case also gets this zero-length effect, which Play drops without a log line.
  return {"None", 0, 0, 0};
}

struct GamepadHaptics::Pad {
  SDL_GameController* controller = nullptr;
  ~Pad() {
    if (controller) SDL_GameControllerClose(controller);
  }
  // Reuses the open controller while it is attached; otherwise closes it and tries the joysticks
  // in order. One that fails to open leaves null, so the search goes on to the next.
  SDL_GameController* Find() {
    if (controller && SDL_GameControllerGetAttached(controller)) return controller;
    if (controller) SDL_GameControllerClose(controller);
    controller = nullptr;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_IsGameController(i) && (controller = SDL_GameControllerOpen(i))) break;
    return controller;
  }
};

GamepadHaptics::GamepadHaptics() : pad_(std::make_unique<Pad>()) {}
// Defined here because unique_ptr needs the complete Pad to delete it.
GamepadHaptics::~GamepadHaptics() = default;

void GamepadHaptics::Play(const HapticEffect& effect) {
  if (effect.durationMs == 0) return;
  if (SDL_GameController* c = pad_->Find()) {
    // SDL takes strengths from 0 to 65535, so 0.8 becomes 52428; inputs must stay within 0..1 to
    // fit.
    auto motor = [](float v) { return static_cast<Uint16>(v * 0xFFFF); };
    if (SDL_GameControllerRumble(c, motor(effect.lowFrequency), motor(effect.highFrequency),
                                 effect.durationMs) == 0)
      return;
  }
  engine::Log::Info(fmt::format("[Vibration] {} ({} ms)", effect.name, effect.durationMs));
}

}  // namespace Tallowmere::Managers::GameSettingsSystem
