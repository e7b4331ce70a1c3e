#include "game/startup/LoadingWindow.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/startup/LoadingManager.h"

namespace UI::LoadingWindow {

using Tallowmere::UI::Loading::LoadingManager;

void LoadingWindow::Start() {
  StartLoading(LoadingManager::Instance().GetLoadingDuration());
}

void LoadingWindow::StartLoading(float loadingDuration) {
  ResetParams();
  _loadingDuration = loadingDuration;
  // A zero or negative duration would divide by zero: such a bar is simply full at once.
  _progressMultiplier = loadingDuration > 0 ? 1.0f / loadingDuration : 0.0f;
  if (loadingDuration <= 0) _progress = 1;
  _startedAt = engine().time().unscaledTime();
}

void LoadingWindow::ResetParams() {
  _passedTime = 0;
  _progress = 0;
  if (auto* bar = _progressBar.Get()) bar->SetZero();
}

void LoadingWindow::Update() {
  const bool held = engine().time().unscaledTime() - _startedAt >
                    std::max(0.0f, _loadingDuration) + maxHoldSeconds;
  if (held && !_gaveUp) {
    _gaveUp = true;
    engine::Log::Warning("[LoadingWindow] the loading view was held too long; the game goes on");
  }
  if (_passedTime <= _loadingDuration && _loadingDuration > 0 && !held) {
    // Game time: a full-screen advert over the loading view (time scale 0) holds the bar, so the
    // next scene does not take over under the advert.
    const float dt = engine().time().deltaTime();
    _passedTime += dt;
    _progress += dt * _progressMultiplier;
    if (auto* bar = _progressBar.Get()) bar->SetProgressForce(_progress);
    return;
  }
  LoadingManager::Instance().OnLoadViewFinish();
  _passedTime = 0;
  _progress = 0;
}

}  // namespace UI::LoadingWindow
