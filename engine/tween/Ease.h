#pragma once
// Easing curves: map the fraction of a tween's time (0..1) to the fraction of its change.
// Every curve starts at 0 and ends at 1; Back and Elastic overshoot on the way, Flash goes back
// and forth. Names are the ones the data and the designers use ("OutBack", "InOutSine").
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
  Unset,  // the runner's default (OutQuad for tweens, Linear for sequences)
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
};

// Overshoot of the Back curves when none is given.
inline constexpr float kDefaultBackOvershoot = 1.70158f;
// Back-and-forth passes of the Flash curves when none is given (odd, so they end at 1).
inline constexpr int kDefaultFlashes = 3;

// `param` is the overshoot of Back curves and the number of passes of Flash curves; other
// curves ignore it. Unset evaluates as Linear.
float Evaluate(Ease ease, float t, std::optional<float> param = std::nullopt);

std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace engine
