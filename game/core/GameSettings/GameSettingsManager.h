#pragma once
// The player's sound and vibration switches (saved), and the game's time scale, frame-rate
// target and screen sleep.
#include <functional>

#include "engine/core/Event.h"
#include "game/core/GameSettings/GameSettingsState.h"
#include "game/core/SaveServices/StateManager.h"

namespace Tallowmere::Managers::GameSettingsSystem {

class GameSettingsManager : public SaveServices::StateManager<GameSettingsState> {
 public:
  // The application's target frame rate.
  int frameRate = 30;

  // The first settings manager created; a second one removes itself.
  static GameSettingsManager* Instance() { return _instance.Get(); }

  engine::Event<> OnSoundSettingsEvent;  // the sound switch changed

  bool Vibrations() const { return State.Vibration; }
  bool Sounds() const { return State.Sound; }
  bool IsGamePaused() const { return _isGamePaused; }

  void SoundsActive(bool active);
  void VibrationsActive(bool active);

  void Pause();
  void UnPause();
  // Runs the game at `slowMotionTimeScale` for `slowMotionDuration` seconds of real time, then
  // back at 1 and calls `callback`. A newer slow motion, a pause or an un-pause takes over
  // from a running one (which then neither restores the scale nor calls back), and the end of
  // a slow motion never lifts a time scale of 0 that someone else set meanwhile (a pause, a
  // full-screen advert).
  void SlowMotion(float slowMotionDuration, float slowMotionTimeScale,
                  std::function<void()> callback = {});
  bool IsSlowMotionRunning() const { return _slowMotionRoutine != 0; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void CreateNewState() override { State = GameSettingsState{}; }

 private:
  engine::Routine SlowMotionRoutine(float duration, float timeScale,
                                    std::function<void()> callback);
  void StopSlowMotion();

  bool _isGamePaused = false;
  engine::RoutineId _slowMotionRoutine = 0;
  float _slowMotionScale = 1;
  bool _slowMotionOwnsScale = false;
  inline static engine::Handle<GameSettingsManager> _instance;
};

}  // namespace Tallowmere::Managers::GameSettingsSystem
