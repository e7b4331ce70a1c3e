#pragma once
// What a clip's colour track writes to. A mesh renderer takes it as its "_BaseColor"; any other
// component (an interface label or image) can take it by also deriving from this.
#include "engine/core/Color.h"

namespace engine::animation {

class AnimatedColor {
 public:
  virtual ~AnimatedColor() = default;
  virtual void SetAnimatedColor(const Color& c) = 0;
};

}  // namespace engine::animation
