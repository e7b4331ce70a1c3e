/*
 * Builds a seated figure out of simple shapes, all added to the look as extras on the torso and
 * placed in the torso's frame. AddRider lays the saddle, then body, head, arms and hair; the
 * headwear and clothing functions are called separately and add more shapes around the same fixed
 * points. RightHand and LeftHand read the same pose table as the drawn arms, so a tool placed from
 * them meets the hand. The only state shared between calls is the look's list of extras.
 */
#include "game/horse/skins/Rider.h"

#include <cmath>

#include "game/horse/skins/Kit.h"

namespace Horse::Skins::Riders {
namespace {

using namespace Kit;

// Both points are positions in the torso's frame, not offsets from the shoulder, so moving a
// shoulder constant stretches the upper arm and leaves the hand where it was.
struct ArmPose {
  glm::vec3 elbow, hand;
};

// The right arm's pose (the left one mirrors it, except where only the right hand moves).
ArmPose RightArm(Arms arms) {
  switch (arms) {
    case Arms::RightUp:
      return {{0.2f, 0.64f, -0.02f}, {0.21f, 0.79f, 0.0f}};
    case Arms::Forward:
      return {{0.13f, 0.52f, 0.14f}, {0.11f, 0.53f, 0.29f}};
    case Arms::RightHold:
      return {{0.21f, 0.44f, 0.04f}, {0.22f, 0.45f, 0.15f}};
    case Arms::RightForward:
      return {{0.2f, 0.5f, 0.09f}, {0.23f, 0.53f, 0.23f}};
    case Arms::RightOut:
      return {{0.27f, 0.47f, 0.0f}, {0.37f, 0.43f, 0.04f}};
    case Arms::Reach:
      return {{0.2f, 0.52f, 0.12f}, {0.25f, 0.56f, 0.27f}};
    case Arms::Reins:
      break;
  }
  // Reached by Reins; the hand at x 0.08 and its mirror image at -0.08 end up 0.16 apart in front
  // of the rider.
  return {{0.16f, 0.42f, 0.05f}, {0.08f, 0.36f, 0.17f}};
}

ArmPose LeftArm(Arms arms) {
  // Only these two poses move both arms; for the others the left hand stays on the reins. Forward
  // gives a left hand at (-0.11, 0.53, 0.29), while RightUp gives (-0.08, 0.36, 0.17). A new
  // two-handed pose must be listed here.
  const bool both = arms == Arms::Forward || arms == Arms::Reach;
  const ArmPose right = RightArm(both ? arms : Arms::Reins);
  return {{-right.elbow.x, right.elbow.y, right.elbow.z},
          {-right.hand.x, right.hand.y, right.hand.z}};
}

void Arm(Look& look, glm::vec3 shoulder, const ArmPose& pose, const Rider& r) {
  Limb(look, Piece::Torso, shoulder, pose.elbow, 0.036f, r.sleeves);
  Limb(look, Piece::Torso, pose.elbow, pose.hand, 0.031f, r.sleeves);
  // The hand's radius of 0.036 is larger than the forearm's 0.031, so it covers the sleeve's end.
  look.Add(Piece::Torso, Meshes::Sphere(0.036f, 6, 4), At(pose.hand), r.skin);
}

void HairOn(Look& look, const Rider& r) {
  // Scale against the default head radius of 0.1: a radius of 0.12 gives 1.2, and the hair grows
  // with the head.
  const float s = r.headRadius / 0.1f;
  const glm::vec3 h = kHead;
  // The flattened sphere tops out 0.107 above the head's centre, just over the 0.1 skull, and ends
  // 0.037 below it, which leaves the lower face bare.
  auto cap = [&] {
    look.Add(Piece::Torso, Meshes::Sphere(0.106f * s, 8, 5),
             At(h + glm::vec3(0, 0.035f, -0.012f) * s, {0, 0, 0}, {1, 0.68f, 1.02f}), r.hair);
  };
  switch (r.hairStyle) {
    case Hair::None:
      break;
    case Hair::Short:
      cap();
      break;
    case Hair::Long:
      cap();
      // Length and drop are not scaled, so the hair ends near y 0.46 on the back whatever the
      // head's size; only its width and depth follow the head.
      look.Add(Piece::Torso, Meshes::RoundedBox({0.2f * s, 0.26f, 0.06f}, 0.025f, 1),
               At(h + glm::vec3(0, -0.07f, -0.085f * s), {-8, 0, 0}), r.hair);
      break;
    case Hair::Ponytail:
      cap();
      Limb(look, Piece::Torso, h + glm::vec3(0, 0.05f, -0.1f) * s,
           h + glm::vec3(0, -0.14f, -0.17f * s), 0.04f, r.hair);
      break;
    case Hair::Bun:
      cap();
      look.Add(Piece::Torso, Meshes::Sphere(0.055f, 6, 4), At(h + glm::vec3(0, 0.1f, -0.07f) * s),
               r.hair);
      break;
    case Hair::TwoBuns:
      cap();
      for (float side : {-1.0f, 1.0f})
        look.Add(Piece::Torso, Meshes::Sphere(0.05f, 6, 4),
                 At(h + glm::vec3(side * 0.085f, 0.08f, -0.03f) * s), r.hair);
      break;
    case Hair::Spiky:
      cap();
      for (int i = 0; i < 5; ++i) {
        // The five spikes stand at x -0.08 to 0.08. The roll of -x * 250 leans each one outwards
        // on its own side, by 20 degrees at the ends and none in the middle.
        const float x = (static_cast<float>(i) - 2.0f) * 0.04f;
        look.Add(Piece::Torso, Meshes::Cone(0.03f, 0.11f, 4),
                 At(h + glm::vec3(x, 0.1f, -0.02f) * s, {-15, 0, -x * 250.0f}), r.hair);
      }
      break;
  }
}

}  // namespace

// Depends on the arms setting alone, so it can be called before or after AddRider, as long as the
// setting is the same for both.
glm::vec3 RightHand(const Rider& rider) {
  return RightArm(rider.arms).hand;
}
glm::vec3 LeftHand(const Rider& rider) {
  return LeftArm(rider.arms).hand;
}

void AddRider(Look& look, const Rider& r, Color saddle, Color cloth) {
  Saddle(look, saddle, cloth, -0.02f);
  // Under a robe the legs take its colour, so where they show they look like part of it.
  const Color legs = r.robe ? r.top : r.bottom;
  look.Add(Piece::Torso, Meshes::RoundedBox({0.2f, 0.09f, 0.15f}, 0.03f, 1), At({0, 0.27f, -0.03f}),
           legs);
  for (float side : {-1.0f, 1.0f}) {
    // The knees and ankles lie much wider than the hips so that the legs straddle the horse; the
    // ankles hang at y 0, below the back's top at 0.17.
    const glm::vec3 hip(side * 0.07f, 0.27f, 0.0f), knee(side * 0.205f, 0.2f, 0.1f),
        ankle(side * 0.215f, 0.0f, 0.05f);
    Limb(look, Piece::Torso, hip, knee, 0.043f, legs);
    Limb(look, Piece::Torso, knee, ankle, 0.037f, legs);
    look.Add(Piece::Torso, Meshes::RoundedBox({0.07f, 0.06f, 0.13f}, 0.02f, 1),
             At({side * 0.215f, -0.03f, 0.08f}), r.shoes);
  }
  // The cone spans y 0.19 to 0.53, starting just above the back, and the side panels carry the
  // cloth on from about 0.25 down to -0.05.
  if (r.robe) {
    // The robe falls from the chest over the saddle and down both flanks.
    look.Add(Piece::Torso, Meshes::Cone(0.2f, 0.34f, 8), At({0, 0.36f, -0.03f}), r.top);
    for (float side : {-1.0f, 1.0f})
      look.Add(Piece::Torso, Meshes::RoundedBox({0.03f, 0.3f, 0.2f}, 0.012f, 1),
               At({side * 0.225f, 0.1f, 0.06f}, {0, 0, side * -6.0f}), r.top);
  }
  // Neighbouring shapes overlap to avoid gaps: hips up to 0.315, chest 0.305 to 0.555, neck 0.535
  // to 0.595. The head's centre is fixed, so a radius under 0.065 would lift it clear of the neck.
  look.Add(Piece::Torso, Meshes::RoundedBox({0.22f, 0.25f, 0.14f}, 0.05f, 1),
           At({0, 0.43f, -0.03f}), r.top);
  look.Add(Piece::Torso, Meshes::Cylinder(0.035f, 0.06f, 6), At({0, 0.565f, -0.03f}), r.skin);
  look.Add(Piece::Torso, Meshes::Sphere(r.headRadius, 8, 6), At(kHead), r.skin);
  // The eyes move out with the head's surface: at the default size they sit about 0.096 from its
  // centre, half sunk into the 0.1 sphere.
  const float s = r.headRadius / 0.1f;
  for (float side : {-1.0f, 1.0f})
    look.Add(Piece::Torso, Meshes::Box({0.024f * s, 0.032f * s, 0.02f}),
             At(kHead + glm::vec3(side * 0.036f, 0.015f, 0.088f) * s), r.eyes);
  Arm(look, kRightShoulder, RightArm(r.arms), r);
  Arm(look, kLeftShoulder, LeftArm(r.arms), r);
  HairOn(look, r);
}

void WideHat(Look& look, float brimRadius, float crownHeight, Color hat, Color band) {
  look.Add(Piece::Torso, Meshes::Cylinder(brimRadius, 0.016f, 10),
           At({0, kHatBase - 0.02f, -0.02f}), hat);
  // Adding half the height keeps the crown's foot on the brim: a crown of 0.07 spans y 0.715 to
  // 0.785.
  look.Add(Piece::Torso, Meshes::Cylinder(0.082f, crownHeight, 8),
           At({0, kHatBase - 0.02f + crownHeight * 0.5f, -0.02f}), hat);
  // The band is 0.003 wider in radius than the crown so that it shows, and its lower edge rests on
  // the brim's top at 0.723.
  look.Add(Piece::Torso, Meshes::Cylinder(0.085f, 0.024f, 8), At({0, kHatBase, -0.02f}), band);
}

void PointedHat(Look& look, float brimRadius, float height, Color hat, float lean) {
  look.Add(Piece::Torso, Meshes::Cylinder(brimRadius, 0.016f, 10),
           At({0, kHatBase - 0.02f, -0.02f}), hat);
  // The right-hand placement lifts the cone so its base is at the origin; the lean then pivots it
  // there and the base stays on the brim. A height of 0.3 with a lean of 10 moves the tip back by
  // about 0.05.
  look.Add(Piece::Torso, Meshes::Cone(0.09f, height, 8),
           At({0, kHatBase - 0.02f, -0.02f}, {-lean, 0, 0}) * At({0, height * 0.5f, 0}), hat);
}

void Cap(Look& look, Color cap, bool visorBack) {
  look.Add(Piece::Torso, Meshes::Sphere(0.108f, 8, 5),
           At(kHead + glm::vec3(0, 0.03f, 0), {0, 0, 0}, {1, 0.7f, 1}), cap);
  // The visor begins 0.08 from the head's centre, inside the cap's 0.108 radius, so the two join
  // on either side.
  look.Add(Piece::Torso, Meshes::RoundedBox({0.15f, 0.014f, 0.1f}, 0.006f, 1),
           At(kHead + glm::vec3(0, 0.045f, visorBack ? -0.13f : 0.13f)), cap);
}

void Helmet(Look& look, Color shell, Color visor) {
  look.Add(Piece::Torso, Meshes::Sphere(0.118f, 8, 6),
           At(kHead + glm::vec3(0, 0.012f, -0.01f), {0, 0, 0}, {1, 1.05f, 1}), shell);
  look.Add(Piece::Torso, Meshes::RoundedBox({0.17f, 0.045f, 0.05f}, 0.015f, 1),
           At(kHead + glm::vec3(0, 0.012f, 0.095f)), visor);
}

void Hood(Look& look, Color hood, Color face) {
  look.Add(Piece::Torso, Meshes::Sphere(0.122f, 8, 6),
           At(kHead + glm::vec3(0, 0.015f, -0.025f), {0, 0, 0}, {1, 1.06f, 1}), hood);
  look.Add(Piece::Torso, Meshes::Cone(0.07f, 0.12f, 6),
           At(kHead + glm::vec3(0, 0.04f, -0.14f), {-110, 0, 0}), hood);
  // The flattened face reaches 0.112 in front of the head's centre and the hood only 0.097, so the
  // face shows through the front.
  look.Add(Piece::Torso, Meshes::Sphere(0.075f, 8, 5),
           At(kHead + glm::vec3(0, -0.005f, 0.075f), {0, 0, 0}, {1, 1.1f, 0.5f}), face);
}

// Turned almost upside down, the cone points down and slightly forwards. Shifting it by 0.45 of
// its length keeps the wide end near the chin: about 0.04 below the head's centre for a length of
// 0.26, and 0.05 for 0.12.
void Beard(Look& look, Color beard, float length) {
  look.Add(Piece::Torso, Meshes::Cone(0.07f, length, 6),
           At(kHead + glm::vec3(0, -0.05f - length * 0.45f, 0.07f), {180 - 15, 0, 0}), beard);
}

void Cape(Look& look, Color outside, Color inside, bool collar) {
  const std::vector<glm::vec3> cape = {{-0.13f, 0.54f, -0.1f},
                                       {0.13f, 0.54f, -0.1f},
                                       {0.23f, 0.12f, -0.36f},
                                       {-0.23f, 0.12f, -0.36f}};
  look.Add(Piece::Torso, Panel(cape), glm::mat4(1), inside);
  // Both panels are visible from either side, so this offset decides which colour is seen: the
  // outside one lies 0.012 further back and hides the inside one from behind.
  look.Add(Piece::Torso, Panel(cape), At({0, 0.0f, -0.012f}), outside);
  // Mirroring reverses the order of the outline's points on one side, which does no harm because a
  // panel is drawn from both sides.
  if (collar)
    for (float side : {-1.0f, 1.0f})
      look.Add(Piece::Torso,
               Panel({{side * 0.05f, 0.55f, -0.1f},
                      {side * 0.15f, 0.54f, -0.1f},
                      {side * 0.2f, 0.8f, -0.14f},
                      {side * 0.07f, 0.72f, -0.12f}}),
               glm::mat4(1), inside);
}

void Stick(Look& look, glm::vec3 a, glm::vec3 b, float radius, Color color) {
  Limb(look, Piece::Torso, a, b, radius, color, 5);
}

glm::mat4 Toward(glm::vec3 at, glm::vec3 direction) {
  // The direction may have any length except zero, which cannot be normalised. The two points lie
  // evenly about the position, so the placement is centred on it.
  const glm::vec3 d = glm::normalize(direction) * 0.01f;
  return Between(at - d, at + d);
}

void Ring(Look& look, const glm::mat4& at, float radius, float thickness, Color color, int count) {
  auto point = [&](int i) {
    // The last stick ends at i = count, a full turn, which closes the hoop. Points are transformed
    // before the sticks are made, so a scale in the placement changes the hoop but not its
    // thickness.
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
    return glm::vec3(at * glm::vec4(radius * std::cos(a), 0, radius * std::sin(a), 1));
  };
  for (int i = 0; i < count; ++i) Stick(look, point(i), point(i + 1), thickness, color);
}

void Tricorn(Look& look, Color hat, Color trim) {
  const glm::vec3 c(0, kHatBase, -0.02f);
  look.Add(Piece::Torso, Meshes::Cylinder(0.092f, 0.08f, 8), At(c + glm::vec3(0, 0.02f, 0)), hat);
  // The three turned-up sides meet in a corner over the face; each leans outwards.
  for (float yaw : {180.0f, 60.0f, -60.0f}) {
    // The normals face straight back and 60 degrees to either side of the front, which leaves a
    // corner at yaw 0, over the face.
    const float r = glm::radians(yaw);
    const glm::vec3 n(std::sin(r), 0, std::cos(r));
    look.Add(Piece::Torso, Meshes::Box({0.27f, 0.075f, 0.018f}),
             At(c + n * 0.085f + glm::vec3(0, 0.02f, 0), {25, yaw, 0}), hat);
    // The trim sits 0.036 higher than the side's centre; at a 25 degree lean that is about 0.017
    // further out, hence 0.1 instead of 0.085.
    look.Add(Piece::Torso, Meshes::Box({0.27f, 0.012f, 0.022f}),
             At(c + n * 0.1f + glm::vec3(0, 0.056f, 0), {25, yaw, 0}), trim);
  }
}

void Crest(Look& look, Color color, int count, float height) {
  // Along an arc over the head from the brow (in front) to the nape (behind).
  for (int i = 0; i < count; ++i) {
    // A single spike takes the middle of the arc, which avoids dividing zero by zero.
    const float t = count == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(count - 1);
    const float a = glm::radians(-60.0f + 150.0f * t);  // from the brow backwards
    const glm::vec3 n(0, std::cos(a), -std::sin(a));
    // Roots start at 0.095, just inside the default head's radius of 0.1, so no gap shows under
    // them.
    const glm::vec3 base = kHead + n * 0.095f;
    // Spikes are tallest at t = 0.35 and shrink both ways, to about 0.88 of the height at the brow
    // and 0.77 at the nape.
    const float h = height * (1.0f - 0.35f * std::abs(t - 0.35f));
    look.Add(Piece::Torso, Meshes::Cone(0.035f, h, 4),
             Between(base, base + n * h) * At({0, 0, 0}, {0, 0, 0}, {0.45f, 1, 1}), color);
  }
}

void Goggles(Look& look, Color strap, Color lens, bool raised) {
  const float y = raised ? 0.06f : 0.015f;
  look.Add(Piece::Torso, Meshes::Cylinder(0.104f, 0.03f, 10), At(kHead + glm::vec3(0, y, 0)),
           strap);
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec3 eye = kHead + glm::vec3(side * 0.04f, y, raised ? 0.085f : 0.092f);
    look.Add(Piece::Torso, Meshes::Cylinder(0.03f, 0.035f, 8), At(eye, {90, 0, 0}), strap);
    // The lens reaches 0.023 in front of the eye point and the rim 0.0175, so the glass stands
    // proud of the rim.
    look.Add(Piece::Torso, Meshes::Cylinder(0.022f, 0.01f, 8),
             At(eye + glm::vec3(0, 0, 0.018f), {90, 0, 0}), lens);
  }
}

void PointedEars(Look& look, Color outer, Color inner, float size) {
  for (float side : {-1.0f, 1.0f}) {
    // Size scales the offsets as well as the cones, so for another head pass its radius divided by
    // 0.1 to keep the ears on its surface.
    const glm::vec3 base = kHead + glm::vec3(side * 0.058f, 0.07f, -0.01f) * size;
    const glm::vec3 tip = base + glm::vec3(side * 0.035f, 0.1f, 0) * size;
    look.Add(Piece::Torso, Meshes::Cone(0.042f * size, 0.11f * size, 4),
             Between(base, tip) * At({0, 0, 0}, {0, 45, 0}, {1, 1, 0.5f}), outer);
    look.Add(Piece::Torso, Meshes::Cone(0.026f * size, 0.07f * size, 4),
             Between(base, tip) * At({0, -0.01f, 0.012f}, {0, 45, 0}, {1, 1, 0.3f}), inner);
  }
}

void EyeBand(Look& look, Color color, float height) {
  // Centred 0.015 above the head's centre, the height at which AddRider puts the eyes on a default
  // head.
  look.Add(Piece::Torso, Meshes::Cylinder(0.103f, height, 10),
           At(kHead + glm::vec3(0, 0.015f, 0.003f)), color);
}

void CoatTails(Look& look, Color color, float length) {
  // Subtracting half the length fixes the top edge near y 0.32, so a longer coat grows downwards:
  // a length of 0.3 ends near 0.02.
  for (float side : {-1.0f, 1.0f})
    look.Add(Piece::Torso, Meshes::RoundedBox({0.025f, length, 0.16f}, 0.01f, 1),
             At({side * 0.17f, 0.32f - length * 0.5f, -0.1f}, {0, 0, side * -12.0f}), color);
  look.Add(Piece::Torso, Meshes::RoundedBox({0.26f, length * 0.6f, 0.025f}, 0.01f, 1),
           At({0, 0.3f - length * 0.25f, -0.19f}, {-20, 0, 0}), color);
}

}  // namespace Horse::Skins::Riders
