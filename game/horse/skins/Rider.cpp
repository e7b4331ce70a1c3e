#include "game/horse/skins/Rider.h"

#include "game/horse/skins/Kit.h"

namespace Horse::Skins::Riders {
namespace {

using namespace Kit;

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
    case Arms::Reins:
      break;
  }
  return {{0.16f, 0.42f, 0.05f}, {0.08f, 0.36f, 0.17f}};
}

ArmPose LeftArm(Arms arms) {
  const ArmPose right = RightArm(arms == Arms::Forward ? Arms::Forward : Arms::Reins);
  return {{-right.elbow.x, right.elbow.y, right.elbow.z},
          {-right.hand.x, right.hand.y, right.hand.z}};
}

void Arm(Look& look, glm::vec3 shoulder, const ArmPose& pose, const Rider& r) {
  Limb(look, Piece::Torso, shoulder, pose.elbow, 0.036f, r.sleeves);
  Limb(look, Piece::Torso, pose.elbow, pose.hand, 0.031f, r.sleeves);
  look.Add(Piece::Torso, Meshes::Sphere(0.036f, 6, 4), At(pose.hand), r.skin);
}

void HairOn(Look& look, const Rider& r) {
  const float s = r.headRadius / 0.1f;
  const glm::vec3 h = kHead;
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
        const float x = (static_cast<float>(i) - 2.0f) * 0.04f;
        look.Add(Piece::Torso, Meshes::Cone(0.03f, 0.11f, 4),
                 At(h + glm::vec3(x, 0.1f, -0.02f) * s, {-15, 0, -x * 250.0f}), r.hair);
      }
      break;
  }
}

}  // namespace

glm::vec3 RightHand(const Rider& rider) {
  return RightArm(rider.arms).hand;
}
glm::vec3 LeftHand(const Rider& rider) {
  return LeftArm(rider.arms).hand;
}

void AddRider(Look& look, const Rider& r, Color saddle, Color cloth) {
  Saddle(look, saddle, cloth, -0.02f);
  const Color legs = r.robe ? r.top : r.bottom;
  look.Add(Piece::Torso, Meshes::RoundedBox({0.2f, 0.09f, 0.15f}, 0.03f, 1), At({0, 0.27f, -0.03f}),
           legs);
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec3 hip(side * 0.07f, 0.27f, 0.0f), knee(side * 0.205f, 0.2f, 0.1f),
        ankle(side * 0.215f, 0.0f, 0.05f);
    Limb(look, Piece::Torso, hip, knee, 0.043f, legs);
    Limb(look, Piece::Torso, knee, ankle, 0.037f, legs);
    look.Add(Piece::Torso, Meshes::RoundedBox({0.07f, 0.06f, 0.13f}, 0.02f, 1),
             At({side * 0.215f, -0.03f, 0.08f}), r.shoes);
  }
  if (r.robe) {
    // The robe falls from the chest over the saddle and down both flanks.
    look.Add(Piece::Torso, Meshes::Cone(0.2f, 0.34f, 8), At({0, 0.36f, -0.03f}), r.top);
    for (float side : {-1.0f, 1.0f})
      look.Add(Piece::Torso, Meshes::RoundedBox({0.03f, 0.3f, 0.2f}, 0.012f, 1),
               At({side * 0.225f, 0.1f, 0.06f}, {0, 0, side * -6.0f}), r.top);
  }
  look.Add(Piece::Torso, Meshes::RoundedBox({0.22f, 0.25f, 0.14f}, 0.05f, 1),
           At({0, 0.43f, -0.03f}), r.top);
  look.Add(Piece::Torso, Meshes::Cylinder(0.035f, 0.06f, 6), At({0, 0.565f, -0.03f}), r.skin);
  look.Add(Piece::Torso, Meshes::Sphere(r.headRadius, 8, 6), At(kHead), r.skin);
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
  look.Add(Piece::Torso, Meshes::Cylinder(0.082f, crownHeight, 8),
           At({0, kHatBase - 0.02f + crownHeight * 0.5f, -0.02f}), hat);
  look.Add(Piece::Torso, Meshes::Cylinder(0.085f, 0.024f, 8), At({0, kHatBase, -0.02f}), band);
}

void PointedHat(Look& look, float brimRadius, float height, Color hat, float lean) {
  look.Add(Piece::Torso, Meshes::Cylinder(brimRadius, 0.016f, 10),
           At({0, kHatBase - 0.02f, -0.02f}), hat);
  look.Add(Piece::Torso, Meshes::Cone(0.09f, height, 8),
           At({0, kHatBase - 0.02f, -0.02f}, {-lean, 0, 0}) * At({0, height * 0.5f, 0}), hat);
}

void Cap(Look& look, Color cap, bool visorBack) {
  look.Add(Piece::Torso, Meshes::Sphere(0.108f, 8, 5),
           At(kHead + glm::vec3(0, 0.03f, 0), {0, 0, 0}, {1, 0.7f, 1}), cap);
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
  look.Add(Piece::Torso, Meshes::Sphere(0.075f, 8, 5),
           At(kHead + glm::vec3(0, -0.005f, 0.075f), {0, 0, 0}, {1, 1.1f, 0.5f}), face);
}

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
  look.Add(Piece::Torso, Panel(cape), At({0, 0.0f, -0.012f}), outside);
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

}  // namespace Horse::Skins::Riders
