#include "engine/ui/Factory.h"

namespace engine::ui {

Canvas& CreateCanvas(Engine& engine, const std::string& name, int sortOrder) {
  auto& o = engine.CreateObject(name);
  Rect::Of(o).Stretch();
  auto& c = o.AddComponent<Canvas>();
  c.sortOrder = sortOrder;
  return c;
}

GameObject& CreateWidget(Transform& parent, const std::string& name, glm::vec2 anchor,
                         glm::vec2 offset, glm::vec2 size) {
  auto& o = parent.gameObject().engine().CreateObject(name, &parent);
  Rect::Of(o).Pin(anchor, offset, size);
  return o;
}

GameObject& CreateStretched(Transform& parent, const std::string& name, glm::vec4 insets) {
  auto& o = parent.gameObject().engine().CreateObject(name, &parent);
  Rect::Of(o).Stretch(insets);
  return o;
}

Image& CreatePanel(Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                   glm::vec2 size, Color color, float radius) {
  auto& o = CreateWidget(parent, name, anchor, offset, size);
  auto& img = o.AddComponent<Image>();
  img.color = color;
  img.cornerRadius = radius;
  img.shadow = true;
  return img;
}

Text& CreateText(Transform& parent, const std::string& name, const std::string& text,
                 glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, float fontSize, Color color) {
  auto& o = CreateWidget(parent, name, anchor, offset, size);
  auto& t = o.AddComponent<Text>();
  t.SetText(text);
  t.fontSize = fontSize;
  t.color = color;
  return t;
}

Button& CreateButton(Transform& parent, const std::string& name, const std::string& label,
                     glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, Color top, Color bottom) {
  auto& o = CreateWidget(parent, name, anchor, offset, size);
  auto& img = o.AddComponent<Image>();
  img.color = top;
  img.gradient = true;
  img.gradientBottom = bottom;
  img.cornerRadius = size.y * 0.5f;
  img.outlineWidth = 6;
  img.outlineColor = theme::kButtonRim;
  img.shadow = true;
  img.shadowOffset = {0, 12};
  auto& b = o.AddComponent<Button>();
  auto& lo = CreateStretched(o.transform(), "Label", {24, 8, 24, 14});
  auto& t = lo.AddComponent<Text>();
  t.SetText(label);
  t.bold = true;
  t.color = Color::White();
  t.shadow = true;
  t.bestFit = true;
  t.minSize = 24;
  t.maxSize = size.y * 0.46f;
  t.wrap = false;
  return b;
}

Toggle& CreateToggle(Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                     bool on) {
  auto& o = CreateWidget(parent, name, anchor, offset, {180, 96});
  auto& track = o.AddComponent<Image>();
  track.color = theme::kTrack;
  track.cornerRadius = 48;
  track.outlineWidth = 4;
  track.outlineColor = theme::kPanelRim;
  auto& knobOff = CreateWidget(o.transform(), "KnobOff", {0, 0.5f}, {48, 0}, {76, 76});
  auto& k2 = knobOff.AddComponent<Image>();
  k2.shape = ImageShape::Ellipse;
  k2.shadow = true;
  k2.shadowOffset = {0, 4};
  k2.raycastTarget = false;
  // The "on" look: a green track with the knob on the right, shown only while on.
  auto& onFace = CreateStretched(o.transform(), "On");
  auto& green = onFace.AddComponent<Image>();
  green.color = theme::kGreen;
  green.gradient = true;
  green.gradientBottom = theme::kGreenBottom;
  green.cornerRadius = 48;
  green.outlineWidth = 4;
  green.outlineColor = Color{0.14f, 0.42f, 0.12f, 1};
  green.raycastTarget = false;
  auto& knobOn = CreateWidget(onFace.transform(), "Knob", {1, 0.5f}, {-48, 0}, {76, 76});
  auto& k1 = knobOn.AddComponent<Image>();
  k1.shape = ImageShape::Ellipse;
  k1.shadow = true;
  k1.shadowOffset = {0, 4};
  k1.raycastTarget = false;
  auto& t = o.AddComponent<Toggle>();
  t.graphicOn = &onFace;
  t.targetGraphic = &track;
  t.SetIsOn(on, false);
  return t;
}

Slider& CreateSlider(Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                     glm::vec2 size, float value) {
  auto& o = CreateWidget(parent, name, anchor, offset, size);
  // The object's own image is a transparent hit area taller than the track.
  auto& hit = o.AddComponent<Image>();
  hit.color = Color::Clear();
  auto& track = CreateWidget(o.transform(), "Track", {0.5f, 0.5f}, {0, 0}, {size.x, 28});
  auto& ti = track.AddComponent<Image>();
  ti.color = theme::kTrack;
  ti.cornerRadius = 14;
  ti.raycastTarget = false;
  auto& fillO = CreateStretched(track.transform(), "Fill");
  auto& fi = fillO.AddComponent<Image>();
  fi.color = theme::kButton;
  fi.cornerRadius = 14;
  fi.type = ImageType::Filled;
  fi.raycastTarget = false;
  auto& knob = CreateWidget(o.transform(), "Handle", {0, 0.5f}, {0, 0}, {72, 72});
  Rect::Of(knob).pivot = {0.5f, 0.5f};
  auto& ki = knob.AddComponent<Image>();
  ki.shape = ImageShape::Ellipse;
  ki.outlineWidth = 5;
  ki.outlineColor = theme::kButtonRim;
  ki.shadow = true;
  ki.shadowOffset = {0, 5};
  ki.raycastTarget = false;
  auto& s = o.AddComponent<Slider>();
  s.fill = &fi;
  s.handle = &Rect::Of(knob);
  s.targetGraphic = &ki;
  s.SetValue(value, false);
  return s;
}

Image& CreateBar(Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                 glm::vec2 size, Color fill) {
  auto& o = CreateWidget(parent, name, anchor, offset, size);
  auto& track = o.AddComponent<Image>();
  track.color = Color{0.2f, 0.14f, 0.1f, 0.55f};
  track.cornerRadius = size.y * 0.5f;
  track.outlineWidth = 4;
  track.outlineColor = Color{1, 1, 1, 0.85f};
  track.raycastTarget = false;
  auto& fo = CreateStretched(o.transform(), "Fill", {8, 8, 8, 8});
  auto& f = fo.AddComponent<Image>();
  f.color = fill;
  f.gradient = true;
  f.gradientBottom = Color{fill.r * 0.7f, fill.g * 0.7f, fill.b * 0.7f, 1};
  f.cornerRadius = size.y * 0.5f - 8;
  f.type = ImageType::Filled;
  f.fillAmount = 0;
  f.raycastTarget = false;
  return f;
}

}  // namespace engine::ui
