#pragma once
// The loading scene's window: its bar runs for the loading duration (game time), then tells the
// loading manager the view is done (and starts over until the next scene takes over). Its fade,
// as every window's, runs on real time.
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/core/ProgressBar.h"

namespace UI::LoadingWindow {

class LoadingWindow : public engine::Component {
 public:
  engine::Handle<UI::Common::ProgressBar> _progressBar;
  float showFadeDuration = 0.5f;

  void Start() override;
  void Update() override;

  void StartLoading(float loadingDuration);
  void ResetParams();

  float progress() const { return _progress; }
  float loadingDuration() const { return _loadingDuration; }

 private:
  float _loadingDuration = 0;
  float _progressMultiplier = 0;
  float _passedTime = 0;
  float _progress = 0;
};

}  // namespace UI::LoadingWindow
