#pragma once
// A rider of our own, sitting in the saddle: part of the torso's drawn mesh, so it rides the
// horse through every flip and touches nothing. Points are in the torso's frame (+z towards
// the horse's head, +x its right, the back's top at y = 0.17).
#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "game/horse/skins/Look.h"

namespace Horse::Skins::Riders {

using engine::Color;

enum class Hair { None, Short, Long, Ponytail, Bun, TwoBuns, Spiky };
// Where the hands are: on the reins, one raised high, both stretched forwards, the right one
// holding something upright at the side, the right one reaching forwards, the right one held
// out to the side, or both reaching forwards and apart.
enum class Arms { Reins, RightUp, Forward, RightHold, RightForward, RightOut, Reach };

struct Rider {
  Color skin{0.96f, 0.78f, 0.62f, 1};
  Color top{0.3f, 0.45f, 0.75f, 1};      // shirt, jacket, armour
  Color sleeves = top;                   // the arms' colour
  Color bottom{0.22f, 0.25f, 0.35f, 1};  // trousers
  Color shoes{0.2f, 0.14f, 0.1f, 1};
  Color hair{0.3f, 0.2f, 0.12f, 1};
  Color eyes{0.08f, 0.08f, 0.1f, 1};
  Hair hairStyle = Hair::Short;
  Arms arms = Arms::Reins;
  float headRadius = 0.1f;
  bool robe = false;  // a long robe over the legs, in the top's colour
};

// Points of the figure, for hats, tools and capes.
inline constexpr glm::vec3 kHead{0, 0.66f, -0.02f};
inline constexpr float kHatBase = 0.735f;  // the crown of the head, where hats sit
inline constexpr glm::vec3 kChest{0, 0.45f, 0.045f};
inline constexpr glm::vec3 kBack{0, 0.45f, -0.1f};
inline constexpr glm::vec3 kRightShoulder{0.14f, 0.52f, -0.03f};
inline constexpr glm::vec3 kLeftShoulder{-0.14f, 0.52f, -0.03f};
glm::vec3 RightHand(const Rider& rider);
glm::vec3 LeftHand(const Rider& rider);

// The figure and a saddle under it.
void AddRider(Look& look, const Rider& rider, Color saddle, Color cloth);

// Headwear, on a head of the default size.
void WideHat(Look& look, float brimRadius, float crownHeight, Color hat, Color band);
void PointedHat(Look& look, float brimRadius, float height, Color hat, float lean = 10.0f);
void Cap(Look& look, Color cap, bool visorBack = false);
void Helmet(Look& look, Color shell, Color visor);
void Hood(Look& look, Color hood, Color face);
void Beard(Look& look, Color beard, float length);
// A cape from the shoulders down over the horse's rump; a standing collar behind the head.
void Cape(Look& look, Color outside, Color inside, bool collar = false);
// A stick from `a` to `b` (staffs, handles, blades).
void Stick(Look& look, glm::vec3 a, glm::vec3 b, float radius, Color color);

// A placement at `at` whose +y axis points along `direction`.
glm::mat4 Toward(glm::vec3 at, glm::vec3 direction);
// A hoop of short sticks round a circle in the placement's xz plane (lassos, halos, rims).
void Ring(Look& look, const glm::mat4& at, float radius, float thickness, Color color,
          int count = 10);
// A hat with its brim turned up on three sides.
void Tricorn(Look& look, Color hat, Color trim);
// A row of spikes from the forehead over the crown to the nape.
void Crest(Look& look, Color color, int count, float height);
// Two round lenses on a strap round the head: over the eyes, or pushed up on the forehead.
void Goggles(Look& look, Color strap, Color lens, bool raised);
// Pointed ears on top of the head, with their inner side; `size` 1 on a head of the default size.
void PointedEars(Look& look, Color outer, Color inner, float size = 1.0f);
// A band across the eyes (a mask, a visor).
void EyeBand(Look& look, Color color, float height = 0.045f);
// A long coat's tails from the waist down both flanks and behind the saddle.
void CoatTails(Look& look, Color color, float length = 0.3f);

}  // namespace Horse::Skins::Riders
