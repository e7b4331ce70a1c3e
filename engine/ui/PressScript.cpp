/*
 * Plays a timed list of presses into the engine's input, frame by frame. Add queues a press; Feed
 * sorts those still to come, takes the next one that is due and asks Aim for a point to press. Aim
 * lays the canvases out and runs the interface's own hit test, so a press that would miss is
 * recorded with a reason instead of being sent. Each entry taken from the list leaves one outcome.
 */
#include "engine/ui/PressScript.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"

namespace engine::ui {

void PressScript::Add(std::string name, double at) {
  presses_.push_back({std::move(name), at});
  sorted_ = false;
}

void PressScript::Sort() {
  // Entries before next_ are already done and must keep their places, so only the rest is sorted.
  // The stable sort keeps presses with equal times in the order they were added.
  std::stable_sort(presses_.begin() + static_cast<long>(next_), presses_.end(),
                   [](const Press& a, const Press& b) { return a.at < b.at; });
  sorted_ = true;
}

bool PressScript::Aim(Engine& engine, const std::string& name, glm::vec2& point,
                      std::string& why) const {
  UiSystem* ui = UiSystem::Find(engine);
  if (!ui) {
    why = "there is no interface";
    return false;
  }
  // Laid out as it stands now: a window opened in the last frame is where a tap would find it.
  for (Canvas* c : ui->canvases()) c->Layout();
  const auto canvases = ui->SortedCanvases();
  bool seen = false;  // a widget of that name that takes no press
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    const auto& nodes = (*c)->nodes();
    for (auto n = nodes.rbegin(); n != nodes.rend(); ++n) {
      if (n->object->name() != name) continue;
      if (HandlersOf(*n->object).empty()) {
        seen = true;
        continue;
      }
      const glm::vec2 middle = (n->min + n->max) * 0.5f;
      const glm::vec2 size = (*c)->size();
      if (middle.x < 0 || middle.y < 0 || middle.x > size.x || middle.y > size.y) {
        why = "it lies off the screen";
        return false;
      }
      auto* selectable = n->object->GetComponent<Selectable>();
      if (!n->interactable || (selectable && !selectable->IsInteractable())) {
        why = "it is not interactable now";
        return false;
      }
      // Node rectangles are in canvas units, and scaleFactor turns them into screen pixels: (540,
      // 960) at 0.5 becomes (270, 480).
      point = middle * (*c)->scaleFactor();
      GameObject* hit = ui->WidgetAt(point);
      // The hit may be a child such as a button's label, so the walk goes up to the nearest object
      // with handlers, which must be this very widget.
      GameObject* target = hit;
      while (target && HandlersOf(*target).empty()) target = target->parent();
      if (target != n->object) {
        why = hit ? "'" + hit->name() + "' covers it" : "it does not catch the pointer";
        return false;
      }
      return true;
    }
  }
  why = seen ? "it takes no press" : "no control of that name is on screen";
  return false;
}

void PressScript::Feed(Engine& engine, double now) {
  if (!sorted_) Sort();
  Input& input = engine.input();
  if (holding_) {
    input.PointerRelease(held_);
    holding_ = false;
    released_ = true;
    return;
  }
  // A release and a press in one frame would click at once: a tap is down for a frame.
  if (released_) {
    released_ = false;
    return;
  }
  if (next_ >= presses_.size() || now + 1e-9 < presses_[next_].at) return;
  // The entry is used up whether or not the aim succeeds, so a failed press is not tried again.
  // After a press in frame 10 the release comes in 11, 12 stays idle, and 13 is the earliest for
  // the next press.
  const Press press = presses_[next_++];
  Outcome outcome{press.name, press.at, now, false, ""};
  glm::vec2 point(0);
  if (Aim(engine, press.name, point, outcome.note)) {
    outcome.pressed = true;
    input.PointerPress(point);
    held_ = point;
    holding_ = true;
    Log::Info(fmt::format("[Press] '{}' at {:.2f} s", press.name, now));
  } else {
    Log::Warning(
        fmt::format("[Press] '{}' is not pressed at {:.2f} s: {}", press.name, now, outcome.note));
  }
  outcomes_.push_back(std::move(outcome));
}

}  // namespace engine::ui
