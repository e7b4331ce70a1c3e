#pragma once
// Scripted input for runs without a person: presses, releases and taps injected when the
// simulated clock reaches their times. A press made by Tap or PressKey is released on the next
// frame, so each one counts as exactly one press.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Input.h"

namespace engine {
class Engine;
}

namespace engine::input {

class InputScript {
 public:
  // The press (PressDown) at each time (what --taps asks for).
  static InputScript Taps(const std::vector<double>& seconds);

  void PressKey(double at, Key key);
  void Tap(double at, glm::vec2 position);

  // Called once before every frame with the game time the frame starts at.
  void Feed(Input& input, double now);
  bool finished() const { return next_ >= events_.size() && held_.empty(); }

 private:
  struct Event {
    double at;
    bool pointer;
    Key key;
    glm::vec2 position;
  };
  void Sort();

  std::vector<Event> events_;
  std::vector<Event> held_;
  size_t next_ = 0;
  bool sorted_ = true;
};

}  // namespace engine::input
