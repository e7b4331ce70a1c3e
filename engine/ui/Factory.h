#pragma once
// Shorthands that build common widgets in the game's look: rounded panels with a soft shadow,
// bold buttons with a darker rim, readable labels. Each returns the component it made; the
// object is a child of `parent` pinned at `anchor` (0..1 of the parent, y down) plus `offset`.
#include <glm/glm.hpp>
#include <string>
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

namespace engine::ui {

namespace theme {
inline constexpr Color kPanel{1.0f, 0.98f, 0.94f, 1};
inline constexpr Color kPanelRim{0.55f, 0.36f, 0.20f, 1};
inline constexpr Color kInk{0.24f, 0.15f, 0.09f, 1};
inline constexpr Color kButton{1.0f, 0.62f, 0.16f, 1};
inline constexpr Color kButtonBottom{0.93f, 0.42f, 0.07f, 1};
inline constexpr Color kButtonRim{0.62f, 0.27f, 0.02f, 1};
inline constexpr Color kGreen{0.36f, 0.78f, 0.30f, 1};
inline constexpr Color kGreenBottom{0.20f, 0.60f, 0.18f, 1};
inline constexpr Color kTrack{0.86f, 0.80f, 0.72f, 1};
}  // namespace theme

// A canvas on a new root object, stretched over the screen.
Canvas& CreateCanvas(Engine& engine, const std::string& name, int sortOrder = 0);
// An empty widget object with a Rect.
GameObject& CreateWidget(Transform& parent, const std::string& name, glm::vec2 anchor,
                         glm::vec2 offset, glm::vec2 size);
// A widget stretched over its parent less the insets (left, top, right, bottom).
GameObject& CreateStretched(Transform& parent, const std::string& name,
                            glm::vec4 insets = glm::vec4(0));
Image& CreatePanel(Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                   glm::vec2 size, Color color = theme::kPanel, float radius = 48);
Text& CreateText(Transform& parent, const std::string& name, const std::string& text,
                 glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, float fontSize = 56,
                 Color color = theme::kInk);
// A button with a gradient face, a rim, a shadow and a centred bold label (its child "Label").
Button& CreateButton(Transform& parent, const std::string& name, const std::string& label,
                     glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, Color top = theme::kButton,
                     Color bottom = theme::kButtonBottom);
// A switch: a rounded track with a knob that slides right when on.
Toggle& CreateToggle(Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                     bool on);
// A horizontal slider: a track, its fill and a round knob.
Slider& CreateSlider(Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                     glm::vec2 size, float value);
// A bar: a rounded track and a horizontally filled image inside it (returned).
Image& CreateBar(Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                 glm::vec2 size, Color fill = theme::kGreen);

}  // namespace engine::ui
