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
  // Real seconds past its duration after which the view is done even if game time stood still
  // (an advert that never closes, a time scale left at 0): the loading never waits for ever.
  float maxHoldSeconds = 30;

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
  double _startedAt = 0;  // real seconds
  bool _gaveUp = false;
};

}  // namespace UI::LoadingWindow
