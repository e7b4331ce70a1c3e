#pragma once
// A fill bar: the fill amount (0..1) is the progress. The filled image that shows it is
// attached by the interface layer; until then the bar keeps the value.
#include <functional>

#include "engine/core/Engine.h"

namespace UI::Common {

class ProgressBar : public engine::Component {
 public:
  // Receives every new fill amount (the filled image's setter).
  std::function<void(float)> progressLine;

  void SetZero() { SetFill(0); }
  void SetFull() { SetFill(1); }
  void SetProgressForce(float progress) { SetFill(progress); }
  // Moves the fill from where it stands to `progress` over `duration` seconds of game time.
  void SetProgressSmooth(float progress, float duration);

  float fillAmount() const { return _fill; }
  void Start() override { _passedTime = 0; }

 private:
  engine::Routine SmoothRoutine(float from, float to, float duration);
  void SetFill(float value);

  float _fill = 0;
  float _passedTime = 0;
  engine::RoutineId _smoothRoutine = 0;
};

}  // namespace UI::Common
