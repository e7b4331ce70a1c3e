/*
 * Builds ready-made interface objects, from a bare canvas to buttons, toggles, sliders and bars.
 * CreateWidget and CreateStretched make a child object and place its Rect; the finished widgets
 * are put together by calling these, adding components and setting their fields. Default colours
 * are looked up through StyleAt, starting from the parent. The toggle and the slider hold pointers
 * to their own parts, and their starting value is set only after those pointers are in place.
 */
#include "engine/ui/Factory.h"

namespace engine::ui {

const WidgetStyle& StyleAt(const Transform& t) {
  for (const Transform* p = &t; p; p = p->parent())
    if (const auto* c = p->gameObject().GetComponent<Canvas>()) return c->style;
  // Being static, the default outlives the call, so the returned reference stays valid when no
  // canvas is found. Otherwise the reference points into the canvas itself.
  static const WidgetStyle kDefault;
  return kDefault;
}

Canvas& CreateCanvas(Engine& engine, const std::string& name, int sortOrder,
                     const WidgetStyle& style) {
  auto& o = engine.CreateObject(name);
  Rect::Of(o).Stretch();
  auto& c = o.AddComponent<Canvas>();
  c.sortOrder = sortOrder;
  c.style = style;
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
                   glm::vec2 size, std::optional<Color> color, float radius) {
  auto& o = CreateWidget(parent, name, anchor, offset, size);
  auto& img = o.AddComponent<Image>();
  // value_or evaluates its argument first, so StyleAt walks up the parents even when a colour is
  // given; the given colour still wins.
  img.color = color.value_or(StyleAt(parent).panel);
  img.cornerRadius = radius;
  img.shadow = true;
  return img;
}

Text& CreateText(Transform& parent, const std::string& name, const std::string& text,
                 glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, float fontSize,
                 std::optional<Color> color) {
  auto& o = CreateWidget(parent, name, anchor, offset, size);
  auto& t = o.AddComponent<Text>();
  t.SetText(text);
  t.fontSize = fontSize;
  t.color = color.value_or(StyleAt(parent).ink);
  return t;
}

Button& CreateButton(Transform& parent, const std::string& name, const std::string& label,
                     glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, std::optional<Color> top,
                     std::optional<Color> bottom) {
  const WidgetStyle& style = StyleAt(parent);
  auto& o = CreateWidget(parent, name, anchor, offset, size);
  auto& img = o.AddComponent<Image>();
  img.color = top.value_or(style.button);
  img.gradient = true;
  img.gradientBottom = bottom.value_or(style.buttonBottom);
  img.cornerRadius = size.y * 0.5f;
  img.outlineWidth = 6;
  img.outlineColor = style.buttonRim;
  img.shadow = true;
  img.shadowOffset = {0, 12};
  auto& b = o.AddComponent<Button>();
  // The bottom inset is 6 larger than the top one, which lifts the middle of the label box 3 above
  // the button's. A button 120 high leaves 120 - 8 - 14 = 98 for the label.
  auto& lo = CreateStretched(o.transform(), "Label", {24, 8, 24, 14});
  auto& t = lo.AddComponent<Text>();
  t.SetText(label);
  t.bold = true;
  t.color = Color::White();
  t.shadow = true;
  t.bestFit = true;
  t.minSize = 24;
  // The upper limit follows the height: 120 gives 55.2. A height of 50 gives 23, which is under
  // minSize, so code reading the pair has to accept either order, as Label::Arrange does.
  t.maxSize = size.y * 0.46f;
  t.wrap = false;
  return b;
}

Toggle& CreateToggle(Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                     bool on) {
  const WidgetStyle& style = StyleAt(parent);
  auto& o = CreateWidget(parent, name, anchor, offset, {180, 96});
  auto& track = o.AddComponent<Image>();
  track.color = style.track;
  track.cornerRadius = 48;
  track.outlineWidth = 4;
  track.outlineColor = style.panelRim;
  auto& knobOff = CreateWidget(o.transform(), "KnobOff", {0, 0.5f}, {48, 0}, {76, 76});
  auto& k2 = knobOff.AddComponent<Image>();
  k2.shape = ImageShape::Ellipse;
  k2.shadow = true;
  k2.shadowOffset = {0, 4};
  k2.raycastTarget = false;
  // The "on" look: an accent-coloured track with the knob on the right, shown only while on.
  auto& onFace = CreateStretched(o.transform(), "On");
  auto& lit = onFace.AddComponent<Image>();
  lit.color = style.accent;
  lit.gradient = true;
  lit.gradientBottom = style.accentBottom;
  lit.cornerRadius = 48;
  lit.outlineWidth = 4;
  lit.outlineColor = style.accentRim;
  lit.raycastTarget = false;
  // This knob is a child of the lit face, so showing or hiding that one object switches the track
  // colour and the knob together. Its offset mirrors that of KnobOff: -48 from the right edge
  // against 48 from the left.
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
  const WidgetStyle& style = StyleAt(parent);
  auto& o = CreateWidget(parent, name, anchor, offset, size);
  // The object's own image is a transparent hit area taller than the track.
  auto& hit = o.AddComponent<Image>();
  hit.color = Color::Clear();
  auto& track = CreateWidget(o.transform(), "Track", {0.5f, 0.5f}, {0, 0}, {size.x, 28});
  auto& ti = track.AddComponent<Image>();
  ti.color = style.track;
  ti.cornerRadius = 14;
  ti.raycastTarget = false;
  auto& fillO = CreateStretched(track.transform(), "Fill");
  auto& fi = fillO.AddComponent<Image>();
  fi.color = style.button;
  fi.cornerRadius = 14;
  fi.type = ImageType::Filled;
  fi.raycastTarget = false;
  auto& knob = CreateWidget(o.transform(), "Handle", {0, 0.5f}, {0, 0}, {72, 72});
  // With the pivot in the middle, the handle's position means its centre, not an edge.
  Rect::Of(knob).pivot = {0.5f, 0.5f};
  auto& ki = knob.AddComponent<Image>();
  ki.shape = ImageShape::Ellipse;
  ki.outlineWidth = 5;
  ki.outlineColor = style.buttonRim;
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
                 glm::vec2 size, std::optional<Color> fillColor) {
  const WidgetStyle& style = StyleAt(parent);
  const Color fill = fillColor.value_or(style.accent);
  auto& o = CreateWidget(parent, name, anchor, offset, size);
  auto& track = o.AddComponent<Image>();
  track.color = style.barTrack;
  track.cornerRadius = size.y * 0.5f;
  track.outlineWidth = 4;
  track.outlineColor = style.barRim;
  track.raycastTarget = false;
  auto& fo = CreateStretched(o.transform(), "Fill", {8, 8, 8, 8});
  auto& f = fo.AddComponent<Image>();
  f.color = fill;
  f.gradient = true;
  f.gradientBottom = Color{fill.r * 0.7f, fill.g * 0.7f, fill.b * 0.7f, 1};
  // The fill is inset by 8 on each side, so its radius is 8 smaller to keep its ends parallel to
  // the track's: a height of 40 gives a track radius of 20 and a fill 24 high with a radius of 12.
  f.cornerRadius = size.y * 0.5f - 8;
  f.type = ImageType::Filled;
  // The bar starts empty until the caller sets fillAmount on the returned image. That image sits
  // on the child, so moving the whole bar goes through its parent object.
  f.fillAmount = 0;
  f.raycastTarget = false;
  return f;
}

}  // namespace engine::ui
