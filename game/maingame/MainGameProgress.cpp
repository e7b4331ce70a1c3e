/*
 * Turns the target's position into a progress value at each fixed step while tracking runs. Init
 * supplies the three objects and starts tracking; FixedUpdate then broadcasts the value and, at 1
 * or more, raises the finish and stops itself.
 */
#include "game/maingame/MainGameProgress.h"

#include <cmath>

#include "engine/core/Log.h"

namespace Game::MainGame {

void MainGameProgress::Init(engine::Transform& startPoint, engine::Transform& finishPoint,
                            engine::Transform& target) {
  _startPoint = &startPoint.gameObject();
  _finishPoint = &finishPoint.gameObject();
  _target = &target.gameObject();
  _isRunning = true;
}

void MainGameProgress::ResetProgress() {
  _isRunning = false;
  ProgressChangedEvent.Raise(0.0f);
}

double MainGameProgress::Progress(double startZ, double finishZ, double targetZ) {
  const double length = finishZ - startZ;
  if (std::abs(length) < 1e-9) return 0;  // no track to measure along
  const double progress = (targetZ - startZ) / length;
  // Both differences carry a sign, so a track towards -z works too: start 0, finish -90 and target
  // -45 give -45 / -90 = 0.5.
  return progress < 0.001 ? 0 : progress;
}

void MainGameProgress::FixedUpdate() {
  if (!_isRunning) return;
  auto* start = _startPoint.Get();
  auto* finish = _finishPoint.Get();
  auto* target = _target.Get();
  if (!start || !finish || !target) return;
  const double startZ = start->transform().position().z;
  const double finishZ = finish->transform().position().z;
  if (std::abs(finishZ - startZ) < 1e-9 && !_reportedFlatTrack) {
    _reportedFlatTrack = true;
    engine::Log::Error(
        "[MainGameProgress] The finish stands at the start's z: no progress to measure");
  }
  const double progress = Progress(startZ, finishZ, target->transform().position().z);
  // Sent before the finish check, so listeners get the last value uncapped, possibly a little
  // above 1.
  ProgressChangedEvent.Raise(static_cast<float>(progress));
  if (progress >= 1) {
    FinishReachEvent.Raise();
    _isRunning = false;
  }
}

}  // namespace Game::MainGame
