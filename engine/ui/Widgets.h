#pragma once
// Interface widgets: images (colour, gradient, rounded corners, outline, shadow, procedural
// sprite or a 3D render target, filled by an amount), an input-blocking overlay, and the
// selectable controls: button, toggle and slider.
#include <glm/glm.hpp>
#include <memory>
#include "engine/animation/AnimatedColor.h"
#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

class Batch;
class Sprite;

// Anything drawn: a colour, a tint set by its control, and whether it catches the pointer.
// Animation clips' colour tracks write its colour.
class Graphic : public Component, public animation::AnimatedColor {
 public:
  void SetAnimatedColor(const Color& c) override { color = c; }
  Color color = Color::White();
  Color tint = Color::White();  // set by a control for its pressed / disabled look
  bool raycastTarget = true;

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  Property<float> AlphaProperty() {
    return {this, [this] { return color.a; }, [this](const float& a) { color.a = a; }};
  }
  Property<Color> ColorProperty() {
    return {this, [this] { return color; }, [this](const Color& c) { color = c; }};
  }
  // Adds the widget's quads for a node of the last layout.
  virtual void Emit(Batch& batch, const Node& node, float pixel) = 0;
  Color Final(float alpha) const;
};

enum class ImageShape { Rectangle, Ellipse };
enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  ImageShape shape = ImageShape::Rectangle;
  float cornerRadius = 0;  // canvas units
  float outlineWidth = 0;
  Color outlineColor = Color::Black();
  bool gradient = false;  // `color` at the top, `gradientBottom` at the bottom
  Color gradientBottom = Color::White();
  bool shadow = false;  // a soft dark copy below, offset downwards
  glm::vec2 shadowOffset{0, 10};
  float shadowSoftness = 14;
  std::shared_ptr<Sprite> sprite;        // procedural picture (icons)
  render::RenderTargetPtr renderTarget;  // a 3D view rendered off-screen
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Filled: the share shown, from the left, the bottom, or clockwise from the top.
  float fillAmount = 1;

  void SetFillAmount(float f);
  Property<float> FillProperty() {
    return {this, [this] { return fillAmount; }, [this](const float& f) { SetFillAmount(f); }};
  }
  void Emit(Batch& batch, const Node& node, float pixel) override;
};

// A full-screen (or any) rectangle that swallows the pointer; optionally dims what is below.
class Blocker : public Graphic {
 public:
  Blocker() { color = Color::Clear(); }
  void Emit(Batch& batch, const Node& node, float pixel) override;
};

// A control: interactable, tints its graphic by state, can take keyboard / gamepad focus.
class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  Color normalTint = Color::White();
  Color pressedTint{0.82f, 0.82f, 0.82f, 1};
  Color disabledTint{0.6f, 0.6f, 0.6f, 0.6f};
  Color focusTint{0.92f, 0.96f, 1.0f, 1};
  // The graphic tinted by state: the object's own one unless set.
  Handle<Graphic> targetGraphic;

  // Own flag and every canvas group above it.
  bool IsInteractable() const;
  bool pressedNow() const { return pressed_; }
  // Keyboard / gamepad confirm on the focused control.
  virtual void OnSubmit() {}
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void LateUpdate() override;  // applies the tint

 protected:
  bool pressed_ = false;
};

class Button : public Selectable {
 public:
  Event<> OnClick;
  Event<> OnPointerDownEvent;
  Event<> OnPointerUpEvent;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;
  void OnSubmit() override;
};

class Toggle : public Selectable {
 public:
  Event<bool> onValueChanged;
  // Shown while on (a check mark or a knob); hidden while off.
  Handle<GameObject> graphicOn;
  bool isOn() const { return isOn_; }
  void SetIsOn(bool on, bool notify = true);
  void OnPointerClick(const PointerEvent& e) override;
  void OnSubmit() override { SetIsOn(!isOn_); }
  void Awake() override { SetIsOn(isOn_, false); }

 private:
  bool isOn_ = false;
};

class Slider : public Selectable {
 public:
  float minValue = 0, maxValue = 1;
  Event<float> onValueChanged;
  // The filled bar (its fill amount follows the value) and the knob (placed along the track).
  Handle<Image> fill;
  Handle<Rect> handle;
  float value() const { return value_; }
  void SetValue(float v, bool notify = true);
  float normalizedValue() const;
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnSubmit() override { SetValue(value_ + (maxValue - minValue) * 0.1f); }
  void LateUpdate() override;

 private:
  void SetFromPointer(glm::vec2 p);
  float value_ = 0;
};

}  // namespace engine::ui
