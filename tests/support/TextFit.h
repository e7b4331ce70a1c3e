#pragma once
// The look tests' check that interface texts fit: what a person would see cut off or spilling.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace testing_support {

// Texts under `root` (shown ones) whose laid-out glyphs leave their rectangle.
inline std::vector<std::string> Overflowing(engine::Engine& e, engine::GameObject& root) {
  std::vector<std::string> out;
  engine::ui::FontAtlas& fonts = engine::ui::UiSystem::Of(e).fonts();
  std::vector<engine::Transform*> todo{&root.transform()};
  while (!todo.empty()) {
    engine::Transform* t = todo.back();
    todo.pop_back();
    if (!t->gameObject().activeInHierarchy()) continue;
    for (int i = 0; i < t->childCount(); ++i) todo.push_back(&t->GetChild(i));
    auto* text = t->gameObject().GetComponent<engine::ui::Text>();
    auto* rect = t->gameObject().GetComponent<engine::ui::Rect>();
    if (!text || !rect || text->text().empty()) continue;
    const glm::vec2 box = rect->localSize;
    for (const auto& g : text->Arrange(fonts, box))
      if (g.min.x < -1 || g.min.y < -1 || g.max.x > box.x + 1 || g.max.y > box.y + 1) {
        out.push_back(t->gameObject().name() + ": \"" + text->text() + "\"");
        break;
      }
  }
  return out;
}

}  // namespace testing_support
