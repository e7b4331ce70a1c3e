#pragma once
// Shorthands that build common widgets: rounded panels with a soft shadow, bold buttons with a
// darker rim, readable labels, switches, sliders, bars. Colours left out come from the style of
// the canvas the widget is made under (Canvas::style). Each returns the component it made; the
// object is a child of `parent` pinned at `anchor` (0..1 of the parent, y down) plus `offset`.
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

namespace engine::ui {

// The style of the nearest canvas at or above `t` (the defaults when there is none).
const WidgetStyle& StyleAt(const Transform& t);

// A canvas on a new root object, stretched over the screen.
Canvas& CreateCanvas(Engine& engine, const std::string& name, int sortOrder = 0,
                     const WidgetStyle& style = {});
// An empty widget object with a Rect.
GameObject& CreateWidget(Transform& parent, const std::string& name, glm::vec2 anchor,
                         glm::vec2 offset, glm::vec2 size);
// A widget stretched over its parent less the insets (left, top, right, bottom).
GameObject& CreateStretched(Transform& parent, const std::string& name,
                            glm::vec4 insets = glm::vec4(0));
Image& CreatePanel(Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                   glm::vec2 size, std::optional<Color> color = {}, float radius = 48);
Text& CreateText(Transform& parent, const std::string& name, const std::string& text,
                 glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, float fontSize = 56,
                 std::optional<Color> color = {});
// A button with a gradient face, a rim, a shadow and a centred bold label (its child "Label").
Button& CreateButton(Transform& parent, const std::string& name, const std::string& label,
                     glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                     std::optional<Color> top = {}, std::optional<Color> bottom = {});
// A switch: a rounded track with a knob that slides right when on.
Toggle& CreateToggle(Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                     bool on);
// A horizontal slider: a track, its fill and a round knob.
Slider& CreateSlider(Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                     glm::vec2 size, float value);
// A bar: a rounded track and a horizontally filled image inside it (returned).
Image& CreateBar(Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                 glm::vec2 size, std::optional<Color> fill = {});

}  // namespace engine::ui
