/*
 * Turns widget state into quads and pointer input into state changes and events. Controls never
 * draw: their handlers update pressed_ or a value, and LateUpdate writes the matching tint to a
 * Graphic. That graphic's Emit later multiplies the tint into its colour, applies the node's alpha
 * and scale, and adds quads to the batch.
 */
#include "engine/ui/Widgets.h"

#include <algorithm>

#include "engine/ui/Batch.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

namespace {
Color Mul(Color a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

// Widget, tint and node alphas multiply: 0.5 with a 0.6 tint under a 0.5 node gives 0.15.
Color Graphic::Final(float alpha) const {
  Color c = Mul(color, tint);
  c.a *= alpha;
  return c;
}

void Image::SetFillAmount(float f) {
  fillAmount = std::clamp(f, 0.0f, 1.0f);
}

void Image::Emit(Batch& batch, const Node& node, float pixel) {
  const Color top = Final(node.alpha);
  // A clear fill still draws when it has a visible outline.
  if (top.a <= 0 && (outlineWidth <= 0 || outlineColor.a <= 0)) return;
  // Taking the smaller axis keeps corners and outlines even: under scale (2, 1) a radius of 10
  // stays 10.
  const float s = std::min(node.scale.x, node.scale.y);
  QuadParams q;
  // The shape bounds define the outline and corners, while min and max are the part drawn. Partial
  // fills cut only the latter, so corners keep their form.
  q.shapeMin = node.min;
  q.shapeMax = node.max;
  q.min = node.min;
  q.max = node.max;
  q.top = top;
  q.bottom = gradient ? Final(node.alpha) : top;
  if (gradient) {
    q.bottom = Mul(gradientBottom, tint);
    q.bottom.a *= node.alpha;
  }
  q.outline = outlineColor;
  q.outline.a *= node.alpha;
  q.radius = cornerRadius * s;
  q.outlineWidth = outlineWidth * s;
  q.softness = pixel;
  q.mode = shape == ImageShape::Ellipse ? QuadMode::Ellipse : QuadMode::Box;
  // A sprite wins over a render target, and either one replaces the ellipse mode. The batch gets
  // raw pointers, so the picture must outlive its drawing.
  if (sprite) {
    q.mode = QuadMode::Picture;
    q.texture = {TextureRef::SpriteImage, sprite.get(), nullptr};
  } else if (renderTarget) {
    q.mode = QuadMode::Picture;
    q.texture = {TextureRef::Target, nullptr, renderTarget.get()};
    q.uv0 = {0, 1};  // GL pictures are stored bottom row first
    q.uv1 = {1, 0};
  }
  if (type == ImageType::Filled) {
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (f <= 0) return;
    if (fillMethod == FillMethod::Horizontal) {
      // Texture coordinates shrink with the quad, so the picture is cut rather than squeezed: x
      // from 100 to 300 at 0.25 ends at 150, and u ends at 0.25.
      q.max.x = q.min.x + (q.max.x - q.min.x) * f;
      q.uv1.x = q.uv0.x + (q.uv1.x - q.uv0.x) * f;
    } else if (fillMethod == FillMethod::Vertical) {
      // The bottom edge stays put: y from 0 to 100 at 0.25 starts at 75.
      q.min.y = q.max.y - (q.max.y - q.min.y) * f;
      q.uv0.y = q.uv1.y - (q.uv1.y - q.uv0.y) * f;
    } else {
      q.radialFill = f;
    }
  }
  if (shadow && q.mode != QuadMode::Picture) {
    QuadParams sq = q;
    const glm::vec2 off = shadowOffset * s;
    const float soft = shadowSoftness * s;
    sq.shapeMin += off;
    sq.shapeMax += off;
    // The quad grows past the shape to leave room for the blur: with softness 14 the fade ends 7
    // units outside.
    sq.min = sq.shapeMin - soft;
    sq.max = sq.shapeMax + soft;
    sq.top = sq.bottom = Color{0, 0, 0, 0.28f * node.alpha * top.a};
    sq.outline = Color::Clear();
    sq.outlineWidth = 0;
    sq.softness = soft;
    sq.radialFill = 1;
    // Partly filled images cast no shadow.
    if (type != ImageType::Filled) batch.Add(sq);
  }
  batch.Add(q);
}

void Blocker::Emit(Batch& batch, const Node& node, float pixel) {
  const Color c = Final(node.alpha);
  if (c.a <= 0) return;
  QuadParams q;
  q.min = q.shapeMin = node.min;
  q.max = q.shapeMax = node.max;
  q.top = q.bottom = c;
  q.softness = pixel;
  batch.Add(q);
}

// ---- controls ------------------------------------------------------------------------------

bool Selectable::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  // The walk starts at the control's own object; disabled groups are ignored.
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable)
      return false;
  return true;
}

void Selectable::OnPointerDown(const PointerEvent&) {
  if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(const PointerEvent&) {
  // Cleared even when the control was disabled during the press, so it cannot stay pressed.
  pressed_ = false;
}

void Selectable::LateUpdate() {
  Graphic* g = targetGraphic.Get();
  if (!g) g = GetComponent<Graphic>();
  if (!g) return;
  // The first match wins: disabled, pressed, focused, then normal.
  if (!IsInteractable())
    g->tint = disabledTint;
  else if (pressed_)
    g->tint = pressedTint;
  else if (auto* sys = UiSystem::Find(engine()); sys && sys->focused() == this)
    g->tint = focusTint;
  else
    g->tint = normalTint;
}

void Button::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) OnPointerDownEvent.Raise();
}

void Button::OnPointerUp(const PointerEvent& e) {
  // Read before the base class clears it, so the event follows only an accepted press.
  const bool was = pressed_;
  Selectable::OnPointerUp(e);
  if (was) OnPointerUpEvent.Raise();
}

void Button::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) OnClick.Raise();
}

void Button::OnSubmit() {
  if (IsInteractable()) OnClick.Raise();
}

void Toggle::SetIsOn(bool on, bool notify) {
  const bool changed = on != isOn_;
  isOn_ = on;
  // Applied even without a change, which lets Awake bring the graphic in line with the initial
  // state.
  if (GameObject* g = graphicOn.Get()) g->SetActive(on);
  if (changed && notify) onValueChanged.Raise(on);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

float Slider::normalizedValue() const {
  return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::SetValue(float v, bool notify) {
  // Ordering the bounds first matters because std::clamp is undefined when the low one exceeds the
  // high one.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  // Compared after clamping, so pushing past an end raises no event.
  const bool changed = v != value_;
  value_ = v;
  if (changed && notify) onValueChanged.Raise(v);
}

void Slider::SetFromPointer(glm::vec2 p) {
  auto* r = GetComponent<Rect>();
  if (!r || !IsInteractable()) return;
  const float w = r->canvasMax.x - r->canvasMin.x;
  if (w <= 0) return;
  // On a track from 200 to 600, a pointer at 300 gives 0.25, which is 2.5 in a range of 0 to 10.
  const float t = std::clamp((p.x - r->canvasMin.x) / w, 0.0f, 1.0f);
  SetValue(minValue + t * (maxValue - minValue));
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
  SetFromPointer(e.position);
}

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  // Read afresh each time, so changed limits show as well as changed values.
  const float t = normalizedValue();
  if (Image* f = fill.Get()) f->SetFillAmount(t);
  if (Rect* h = handle.Get()) {
    // Equal anchors pin the knob to one point along its parent instead of stretching it.
    h->anchorMin.x = h->anchorMax.x = t;
  }
}

}  // namespace engine::ui
