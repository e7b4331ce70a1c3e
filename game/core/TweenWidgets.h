#pragma once
// Small looping or pressed-state animations for buttons and decorations, all on real time: the
// windows they decorate keep moving while the game stands still.
#include <glm/glm.hpp>
#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"

// Squeezes its image while pressed and lets it go on release (real time).
class ButtonSqueezeTween : public engine::Component, public engine::ui::PointerHandler {
 public:
  engine::Handle<engine::GameObject> image;  // own object when not set
  float squeezedScale = 0.9f;                // 0..1
  float squeezeAnimationDuration = 0.15f;    // 0..0.4 s
  float unSqueezeAnimationDuration = 0.15f;  // 0..0.4 s

  float SqueezeAnimationDuration() const { return squeezeAnimationDuration; }
  float UnSqueezeAnimationDuration() const { return unSqueezeAnimationDuration; }

  void OnPointerDown(const engine::ui::PointerEvent&) override { Squeeze(); }
  void OnPointerUp(const engine::ui::PointerEvent&) override { UnSqueeze(); }
  virtual void Init() {}
  virtual bool CanSqueeze() { return true; }

  void Awake() override;
  void OnDestroy() override { _tween.Kill(); }
  void Squeeze();
  void UnSqueeze();
  void ResetState();

 private:
  void ScaleTo(float to, float duration);
  engine::Tween _tween;
};

// Fades its image's alpha to `fadeValue` and back, forever.
class FadePulseTween : public engine::Component {
 public:
  float fadeValue = 1;
  float duration = 1;
  float startDelay = 0.5f;
  void Start() override;
};

// Moves to a world position over and over (restarting), snapped to whole units.
class MoveToDestinationTween : public engine::Component {
 public:
  glm::vec3 endValue{0};
  float duration = 1;
  void Start() override;
};

// Swings to a local position and back, forever, snapped to whole units.
class MovingLeftRigtTween : public engine::Component {
 public:
  glm::vec3 endValue{0};
  float duration = 1;
  void Start() override;
};

// Scales up to `scale` and back, forever.
class PulseTween : public engine::Component {
 public:
  float scale = 2;
  float duration = 1;
  void Start() override;
};
