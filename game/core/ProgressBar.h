#pragma once
// A fill bar: the fill amount (0..1) of its filled image is the progress.
#include <functional>
#include "engine/core/Engine.h"
#include "engine/ui/Widgets.h"

namespace UI::Common {

class ProgressBar : public engine::Component {
 public:
  // The filled image that shows the progress.
  engine::Handle<engine::ui::Image> progressLine;
  // Told every new fill amount as well (a label showing the percentage, tests).
  std::function<void(float)> onFill;

  void SetZero() { SetFill(0); }
  void SetFull() { SetFill(1); }
  void SetProgressForce(float progress) { SetFill(progress); }
  // Moves the fill from where it stands to `progress` over `duration` seconds of game time: a
  // bar that counts something the game does waits while the game stands still.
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
