#pragma once
// A short notice that fades in, stays and fades out (real time), and the class-wide way to
// show one.
#include <string>
#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

class CustomToast : public engine::Component {
 public:
  engine::Handle<engine::ui::CanvasGroup> canvasGroup;
  engine::Handle<engine::ui::Label> text;
  float showTime = 0.8f;
  float animaTime = 0.2f;
  float disTimer = 0;  // not used

  void Start() override;
  void Show(const std::string& message);
  bool showing() const { return _sequence.IsActive(); }

 private:
  void SetAlpha(float a);
  float Alpha() const;
  engine::Sequence _sequence;
};

class ToastMessage {
 public:
  // Shows `message` on the scene's toast; nothing when there is none.
  static void ShowCustom(const std::string& message);

 private:
  inline static engine::Handle<CustomToast> m_customToastInstance;
};
