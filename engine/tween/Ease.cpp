/*
 * Maps tween progress from 0..1 to an eased value and converts between curves and their names.
 * Evaluate clamps the time, then picks a formula; the power curves, bounces and flashes go through
 * small helpers, and the rest are written out in place. Back and Elastic curves leave the 0..1
 * range on the way, so callers must not rely on the result staying inside it. The functions keep
 * no state.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas that meet at 1, since n equals d squared. The first rises from 0 to 1 at t = 1/d.
// The later ones are centred on 1.5/d, 2.25/d and 2.625/d and dip to 0.75, 0.9375 and 0.984375.
// Changing one constant alone breaks the joins or the end value of 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Back and forth between 0 and 1 in `passes` equal strokes, rising on even strokes; an odd
// count ends at 1.
float Triangle(float t, int passes) {
  // Setting the lowest bit turns an even count into the next odd one, 4 into 5, so the curve ends
  // at 1 whatever was asked for.
  passes = std::max(1, passes | 1);
  const float x = t * static_cast<float>(passes);
  // At t = 1, x equals passes and would start one stroke too many. With 5 passes, x = 5 is held to
  // stroke 4, local is 1 and the result is 1.
  const int stroke = std::min(static_cast<int>(x), passes - 1);
  const float local = x - static_cast<float>(stroke);
  return stroke % 2 == 0 ? local : 1 - local;
}

// Rounds the parameter to a whole stroke count of at least 1; Triangle then makes it odd.
int Passes(std::optional<float> param) {
  return param ? std::max(1, static_cast<int>(std::lround(*param))) : kDefaultFlashes;
}

float Pow(float x, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= x;
  return r;
}

float In(int n, float t) {
  return Pow(t, n);
}
float Out(int n, float t) {
  return 1 - Pow(1 - t, n);
}
// The factor 2^(n-1) makes the halves meet at 0.5: for n = 2, 2 * 0.5 * 0.5 = 0.5, and the other
// side gives 1 - 1/2.
float InOut(int n, float t) {
  return t < 0.5f ? Pow(2, n - 1) * Pow(t, n) : 1 - Pow(-2 * t + 2, n) / 2;
}

// The size has to match the rows. Too small won't compile; too large adds entries with empty
// names, which EaseFromName would match for an empty string.
constexpr std::array<std::pair<Ease, std::string_view>, 36> kNames{{
    {Ease::Unset, "Unset"},           {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},         {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},   {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},       {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},       {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},     {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},       {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"}, {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},       {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},         {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},   {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},         {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},   {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},   {Ease::InOutBounce, "InOutBounce"},
    {Ease::Flash, "Flash"},           {Ease::InFlash, "InFlash"},
    {Ease::OutFlash, "OutFlash"},     {Ease::InOutFlash, "InOutFlash"},
}};

}  // namespace

// `param` means different things: the overshoot for the Back curves and the stroke count for the
// Flash family. The other curves ignore it.
float Evaluate(Ease ease, float t, std::optional<float> param) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float s = param.value_or(kDefaultBackOvershoot);
  switch (ease) {
    case Ease::Unset:
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return In(2, t);
    case Ease::OutQuad:
      return Out(2, t);
    case Ease::InOutQuad:
      return InOut(2, t);
    case Ease::InCubic:
      return In(3, t);
    case Ease::OutCubic:
      return Out(3, t);
    case Ease::InOutCubic:
      return InOut(3, t);
    case Ease::InQuart:
      return In(4, t);
    case Ease::OutQuart:
      return Out(4, t);
    case Ease::InOutQuart:
      return InOut(4, t);
    case Ease::InQuint:
      return In(5, t);
    case Ease::OutQuint:
      return Out(5, t);
    case Ease::InOutQuint:
      return InOut(5, t);
    case Ease::InExpo:
      // The formula alone gives 2^-10, about 0.001, at t = 0; the test makes the start exactly 0,
      // and OutExpo does the same for its end.
      return t <= 0 ? 0 : std::exp2(10 * t - 10);
    case Ease::OutExpo:
      return t >= 1 ? 1 : 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
      if (t <= 0 || t >= 1) return t;
      return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InElastic: {
      // The decaying wave isn't exactly 0 or 1 at both ends, so the end points are returned
      // directly.
      if (t <= 0 || t >= 1) return t;
      return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
    }
    case Ease::OutElastic: {
      if (t <= 0 || t >= 1) return t;
      return std::exp2(-10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    }
    case Ease::InOutElastic: {
      if (t <= 0 || t >= 1) return t;
      const float c = 2 * kPi / 4.5f;
      return t < 0.5f ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                      : std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
    }
    case Ease::InBack:
      // The subtracted square wins early on and pulls the value below 0: with s = 1.7, t = 0.5
      // gives 0.3375 - 0.425 = -0.0875. At t = 1 the result is 1 for any s.
      return (s + 1) * t * t * t - s * t * t;
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + (s + 1) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
      const float c = s * 1.525f;
      // Both halves give 0.5 at the middle whatever c is, because c cancels there.
      return t < 0.5f ? (4 * t * t * ((c + 1) * 2 * t - c)) / 2
                      : ((2 * t - 2) * (2 * t - 2) * ((c + 1) * (2 * t - 2) + c) + 2) / 2;
    }
    case Ease::InBounce:
      // OutBounce run backwards and turned upside down, so the small bounces come first.
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    // The Flash family strokes back and forth; the In/Out variants speed the strokes up or
    // slow them down over the tween.
    case Ease::Flash:
      return Triangle(t, Passes(param));
    case Ease::InFlash:
      // Bends time before the strokes are cut. With 5 passes at t = 0.5, Flash is at x = 2.5 and
      // returns 0.5, while InFlash is only at x = 1.25, on the falling stroke, and returns 0.75.
      return Triangle(In(2, t), Passes(param));
    case Ease::OutFlash:
      return Triangle(Out(2, t), Passes(param));
    case Ease::InOutFlash:
      return Triangle(InOut(2, t), Passes(param));
  }
  // Reached only by a value outside the enum's cases, which then acts as linear.
  return t;
}

// Needs an exact, case-sensitive match; an unknown name gives nullopt, unlike "Unset", which is a
// valid entry.
std::optional<Ease> EaseFromName(std::string_view name) {
  for (const auto& [ease, n] : kNames)
    if (n == name) return ease;
  return std::nullopt;
}

// The view points at a string literal, so it stays valid for the whole run. A value not in the
// table reads as "Unset".
std::string_view EaseName(Ease ease) {
  for (const auto& [e, n] : kNames)
    if (e == ease) return n;
  return "Unset";
}

}  // namespace engine
