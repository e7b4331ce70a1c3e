#pragma once
// Scripted presses of named interface controls (--press NAME@S): at S simulated seconds the
// control whose object is named NAME is pressed as a tap on it would be: the pointer goes down
// on the middle of its rectangle and up a frame later, through the interface's own routing, so
// the control clicks exactly when a player's tap would click it. A name with no control on
// screen then, one another widget covers, or one that takes no press is logged and skipped.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Engine;
}

namespace engine::ui {

class PressScript {
 public:
  struct Outcome {
    std::string name;
    double at = 0;         // asked for
    double pressedAt = 0;  // the simulated time of the frame it was carried out in
    bool pressed = false;  // false: `note` says why not
    std::string note;
  };

  void Add(std::string name, double at);
  // Called once before every frame with the game time the frame starts at.
  void Feed(Engine& engine, double now);
  bool finished() const { return next_ >= presses_.size() && !holding_; }
  const std::vector<Outcome>& outcomes() const { return outcomes_; }

 private:
  struct Press {
    std::string name;
    double at;
  };
  void Sort();
  // Where a tap on `name` would land (screen pixels), or why there is none.
  bool Aim(Engine& engine, const std::string& name, glm::vec2& point, std::string& why) const;

  std::vector<Press> presses_;
  std::vector<Outcome> outcomes_;
  size_t next_ = 0;
  bool sorted_ = true;
  bool holding_ = false;   // a press is down; it goes up in the next frame
  bool released_ = false;  // the frame after a release: the next press waits for the one after
  glm::vec2 held_{0};
};

}  // namespace engine::ui
