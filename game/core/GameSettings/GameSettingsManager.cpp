#include "game/core/GameSettings/GameSettingsManager.h"

#include "engine/core/Log.h"
#include "game/startup/LoadingManager.h"

namespace Tallowmere::Managers::GameSettingsSystem {

void GameSettingsManager::Awake() {
  if (_instance && _instance.Get() != this) {
    // A second settings manager: the first keeps the record. This one must not register its
    // own record, or the document would stop following the first manager's switches.
    engine().Destroy(&gameObject());
    return;
  }
  _instance = this;
  StateManager::Awake();
}

void GameSettingsManager::Start() {
  if (_instance.Get() != this) return;
  engine().platform().SetSleepTimeout(-1);
  // Information lines only: warnings and errors always reach the log.
  engine::Log::SetInfoEnabled(false);
  if (engine().time().targetFrameRate() != frameRate) engine().time().SetTargetFrameRate(frameRate);
  UI::Loading::LoadingManager::Instance().LoadLevelEvent.Subscribe(*this, [this] { UnPause(); });
}

void GameSettingsManager::OnDestroy() {
  if (_instance.Get() != this) return;
  // The switch belongs to this manager's run; a later run starts with information lines on.
  engine::Log::SetInfoEnabled(true);
}

void GameSettingsManager::SoundsActive(bool active) {
  State.Sound = active;
  OnSoundSettingsEvent.Raise();
  Save(false);
}

void GameSettingsManager::VibrationsActive(bool active) {
  State.Vibration = active;
  Save(false);
}

void GameSettingsManager::StopSlowMotion() {
  if (_slowMotionRoutine != 0) StopCoroutine(_slowMotionRoutine);
  _slowMotionRoutine = 0;
}

void GameSettingsManager::Pause() {
  StopSlowMotion();
  engine().time().SetTimeScale(0);
  _isGamePaused = true;
}

void GameSettingsManager::UnPause() {
  StopSlowMotion();
  engine().time().SetTimeScale(1);
  _isGamePaused = false;
}

void GameSettingsManager::SlowMotion(float slowMotionDuration, float slowMotionTimeScale,
                                     std::function<void()> callback) {
  StopSlowMotion();
  _slowMotionRoutine = StartCoroutine(
      SlowMotionRoutine(slowMotionDuration, slowMotionTimeScale, std::move(callback)));
}

engine::Routine GameSettingsManager::SlowMotionRoutine(float duration, float timeScale,
                                                       std::function<void()> callback) {
  engine::Time& time = engine().time();
  // While the game stands still (paused, or an advert is showing) the slow motion only waits.
  _slowMotionOwnsScale = !_isGamePaused && time.timeScale() != 0;
  _slowMotionScale = timeScale < 0 ? 0 : timeScale;
  if (_slowMotionOwnsScale) time.SetTimeScale(_slowMotionScale);
  co_await engine::WaitForSecondsRealtime(duration);
  _slowMotionRoutine = 0;
  if (_slowMotionOwnsScale && !_isGamePaused && time.timeScale() == _slowMotionScale)
    time.SetTimeScale(1);
  if (callback) callback();
}

}  // namespace Tallowmere::Managers::GameSettingsSystem
