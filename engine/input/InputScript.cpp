#include "engine/input/InputScript.h"

#include <algorithm>

namespace engine::input {

InputScript InputScript::Taps(const std::vector<double>& seconds) {
  InputScript s;
  for (double t : seconds) s.PressKey(t, Key::Space);
  return s;
}

void InputScript::PressKey(double at, Key key) {
  events_.push_back({at, false, key, glm::vec2(0)});
  sorted_ = false;
}

void InputScript::Tap(double at, glm::vec2 position) {
  events_.push_back({at, true, Key::Unknown, position});
  sorted_ = false;
}

void InputScript::Sort() {
  std::stable_sort(events_.begin() + static_cast<long>(next_), events_.end(),
                   [](const Event& a, const Event& b) { return a.at < b.at; });
  sorted_ = true;
}

void InputScript::Feed(Input& input, double now) {
  if (!sorted_) Sort();
  for (const Event& e : held_) {
    if (e.pointer)
      input.PointerRelease(e.position);
    else
      input.ReleaseKey(e.key);
  }
  held_.clear();
  // One press per frame: a second press due at the same time comes a frame later, after the
  // first was released, so it is not lost.
  if (next_ < events_.size() && now + 1e-9 >= events_[next_].at) {
    const Event& e = events_[next_++];
    if (e.pointer)
      input.PointerPress(e.position);
    else
      input.PressKey(e.key);
    held_.push_back(e);
  }
}

}  // namespace engine::input
