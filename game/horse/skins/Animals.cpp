// Other animals on the horse's rig: the bodies stay the horse's, the drawn shapes do not.
#include <cmath>

#include "game/horse/skins/Kit.h"
#include "game/horse/skins/SkinLooks.h"

namespace Horse::Skins {
namespace {

using namespace Kit;
using namespace Rig;

constexpr Piece kFrontUpper[] = {Piece::FrontLeftUpper, Piece::FrontRightUpper};
constexpr Piece kHindUpper[] = {Piece::HindLeftUpper, Piece::HindRightUpper};
constexpr Piece kFrontLower[] = {Piece::FrontLeftLower, Piece::FrontRightLower};
constexpr Piece kHindLower[] = {Piece::HindLeftLower, Piece::HindRightLower};
constexpr Piece kLowerLegs[] = {Piece::FrontLeftLower, Piece::FrontRightLower, Piece::HindLeftLower,
                                Piece::HindRightLower};
constexpr Piece kUpperLegs[] = {Piece::FrontLeftUpper, Piece::FrontRightUpper, Piece::HindLeftUpper,
                                Piece::HindRightUpper};

// The ground under a lower leg, in its frame.
constexpr float kFootY = -kLowerLegLength * 0.5f;

// A skeleton: bare bones on the rig, a skull with dark sockets.
Look Bone() {
  const Color bone = Hex(0xEDE8D8), shade = Hex(0xB8B0A0), dark = Hex(0x1E1C1A);
  Look l("Horse_Bone", {bone, bone, shade, bone, false});
  HorseParts& p = l.parts;
  p.torso = p.legs = p.neck = false;
  p.mane = p.forelock = p.tail = p.ears = p.eyes = p.muzzle = false;
  // The spine along the back with a ridge of spines, the ribs hanging from it, the breastbone.
  for (int i = 0; i < 9; ++i) {
    const float z = -0.42f + 0.105f * static_cast<float>(i);
    l.Add(Piece::Torso, Meshes::Box({0.07f, 0.06f, 0.07f}), At({0, 0.13f, z}), bone);
    l.Add(Piece::Torso, Meshes::Box({0.025f, 0.06f, 0.03f}), At({0, 0.18f, z}, {-20, 0, 0}), shade);
  }
  for (int i = 0; i < 6; ++i) {
    const float z = -0.14f + 0.085f * static_cast<float>(i);
    const float r = 1.0f - 0.04f * std::abs(static_cast<float>(i) - 2.5f);
    Arc(l, Piece::Torso, {0, 0.0f, z}, 0.17f * r, 0.14f, 90, -75, 0.016f, bone, 5);
    Arc(l, Piece::Torso, {0, 0.0f, z}, 0.17f * r, 0.14f, 90, 255, 0.016f, bone, 5);
  }
  l.Add(Piece::Torso, Meshes::Box({0.06f, 0.03f, 0.46f}), At({0, -0.14f, 0.08f}), shade);
  // The pelvis and shoulder blades, where the legs hang.
  l.Add(Piece::Torso, Meshes::RoundedBox({0.3f, 0.12f, 0.16f}, 0.03f, 1), At({0, 0.04f, -0.34f}),
        bone);
  for (float side : {-1.0f, 1.0f})
    l.Add(Piece::Torso, Meshes::Box({0.02f, 0.2f, 0.1f}),
          At({side * 0.15f, 0.02f, 0.33f}, {-15, 0, 0}), bone);
  // Leg bones with knobbly joints and small hooves.
  for (Piece leg : kUpperLegs) {
    Limb(l, leg, {0, kUpperLegLength * 0.5f, 0}, {0, -kUpperLegLength * 0.5f, 0}, 0.024f, bone);
    l.Add(leg, Meshes::Sphere(0.045f, 6, 4), At({0, kUpperLegLength * 0.5f, 0}), bone);
    l.Add(leg, Meshes::Sphere(0.038f, 6, 4), At({0, -kUpperLegLength * 0.5f, 0}), shade);
  }
  for (Piece leg : kLowerLegs) {
    Limb(l, leg, {0, kLowerLegLength * 0.5f, 0}, {0, kFootY + 0.04f, 0}, 0.02f, bone);
    l.Add(leg, Meshes::Box({0.07f, 0.04f, 0.08f}), At({0, kFootY + 0.02f, 0.01f}), shade);
  }
  // Neck bones: a row of discs on a thin core.
  Limb(l, Piece::Neck, {0, -kNeckLength * 0.5f, 0}, {0, kNeckLength * 0.5f, 0}, 0.022f, shade);
  for (int i = 0; i < 5; ++i)
    l.Add(Piece::Neck, Meshes::Cylinder(0.05f, 0.045f, 6),
          At({0, -0.15f + 0.075f * static_cast<float>(i), 0}), bone);
  // The tail: shrinking bones.
  for (int i = 0; i < 6; ++i) {
    const float s = 1.0f - 0.12f * static_cast<float>(i);
    l.Add(Piece::Tail, Meshes::Box({0.045f * s, 0.035f, 0.045f * s}),
          At({0, -0.14f + 0.055f * static_cast<float>(i), 0}), i % 2 ? shade : bone);
  }
  // The skull: deep sockets, a nose hole and teeth.
  for (float side : {-1.0f, 1.0f}) {
    l.Add(Piece::Head, Meshes::Box({0.03f, 0.07f, 0.08f}), At({side * 0.08f, 0.035f, -0.02f}),
          dark);
    l.Add(Piece::Head, Meshes::Box({0.02f, 0.05f, 0.03f}), At({side * 0.035f, 0.08f, 0.16f}), dark);
  }
  l.Add(Piece::Head, Meshes::Box({0.176f, 0.02f, 0.16f}), At({0, -0.05f, 0.1f}), dark);
  for (int i = 0; i < 4; ++i)
    l.Add(Piece::Head, Meshes::Box({0.03f, 0.04f, 0.02f}),
          At({-0.045f + 0.03f * static_cast<float>(i), -0.05f, 0.182f}), bone);
  return l;
}

// A red deer stag: branching antlers, slim legs, a pale rump and a white flag of a tail.
Look Deer() {
  const Color coat = Hex(0xA8703E), pale = Hex(0xF2E6D2), antler = Hex(0xE8D8B0);
  Look l("Horse_Deer", {coat, Hex(0x6B4424), Hex(0x2A1E16), pale, false});
  l.parts.mane = l.parts.forelock = l.parts.tail = false;
  ShapeLegs(l, {0.72f, 1.0f, 0.72f});
  l.Shape(Piece::Neck, At({0, 0, 0}, {0, 0, 0}, {0.85f, 1, 0.85f}));
  for (float side : {-1.0f, 1.0f}) {
    // The main beam sweeps up and back, tines branch forwards from it.
    const glm::vec3 base(side * 0.05f, 0.09f, -0.1f), mid(side * 0.14f, 0.25f, -0.17f),
        top(side * 0.2f, 0.42f, -0.16f);
    Limb(l, Piece::Head, base, mid, 0.018f, antler);
    Limb(l, Piece::Head, mid, top, 0.016f, antler);
    Limb(l, Piece::Head, base + glm::vec3(side * 0.02f, 0.03f, 0), {side * 0.1f, 0.17f, 0.06f},
         0.013f, antler);
    Limb(l, Piece::Head, mid, {side * 0.16f, 0.34f, -0.02f}, 0.012f, antler);
    Limb(l, Piece::Head, mid + glm::vec3(side * 0.03f, 0.09f, 0.0f), {side * 0.28f, 0.38f, -0.2f},
         0.012f, antler);
    Limb(l, Piece::Head, top, {side * 0.24f, 0.48f, -0.06f}, 0.011f, antler);
    // Ears out to the sides.
    l.Add(Piece::Head, Meshes::Cone(0.04f, 0.12f, 5),
          At({side * 0.1f, 0.1f, -0.13f}, {0, 0, side * -70.0f}), coat);
  }
  l.Add(Piece::Head, Meshes::Box({0.08f, 0.05f, 0.03f}), At({0, -0.02f, 0.23f}), Hex(0x1A1410));
  l.Add(Piece::Torso, Meshes::Sphere(0.5f, 8, 5),
        At({0, 0.02f, -0.45f}, {0, 0, 0}, {0.3f, 0.26f, 0.06f}), pale);
  l.Add(Piece::Tail, Meshes::RoundedBox({0.07f, 0.12f, 0.04f}, 0.02f, 1), At({0, -0.12f, 0}), pale);
  l.Add(Piece::Torso, Meshes::RoundedBox({0.26f, 0.07f, 0.6f}, 0.03f, 1), At({0, -0.16f, 0.02f}),
        pale);
  return l;
}

// A pig: round and pink, a flat snout, floppy ears and a curly tail.
Look Pig() {
  const Color pink = Hex(0xF5B5B8), deep = Hex(0xE08890), dark = Hex(0x5A3038);
  Look l("Horse_Pig", {pink, deep, Hex(0x9A5A60), Hex(0xFFD8DA), false});
  HorseParts& p = l.parts;
  p.mane = p.forelock = p.tail = p.ears = p.muzzle = p.torso = false;
  l.Add(Piece::Torso, Meshes::Sphere(0.5f, 10, 6),
        At({0, -0.01f, 0}, {0, 0, 0}, {0.48f, 0.46f, 1.04f}), pink);
  ShapeLegs(l, {1.25f, 1.0f, 1.25f});
  l.Shape(Piece::Head, At({0, 0, -0.02f}, {0, 0, 0}, {1.35f, 1.2f, 0.8f}));
  // The snout: a disc facing forwards with two nostrils.
  l.Add(Piece::Head, Meshes::Cylinder(0.075f, 0.09f, 8), At({0, -0.03f, 0.15f}, {90, 0, 0}), deep);
  for (float side : {-1.0f, 1.0f}) {
    l.Add(Piece::Head, Meshes::Box({0.025f, 0.035f, 0.02f}), At({side * 0.028f, -0.03f, 0.196f}),
          dark);
    // Ears flopped forwards over the eyes.
    l.Add(Piece::Head,
          Panel({{0, 0, 0}, {side * 0.1f, 0.02f, 0.02f}, {side * 0.06f, -0.03f, 0.13f}}),
          At({side * 0.05f, 0.12f, -0.08f}, {-25, 0, side * 15.0f}), deep);
  }
  // The curly tail, a corkscrew from the rump.
  std::vector<glm::vec3> curl;
  for (int i = 0; i <= 12; ++i) {
    const float a = static_cast<float>(i) * 0.55f;
    curl.push_back(
        {0.035f * std::cos(a), -0.16f + 0.012f * static_cast<float>(i), 0.035f * std::sin(a)});
  }
  Chain(l, Piece::Tail, curl, 0.018f, 0.012f, deep, 5);
  return l;
}

// A kangaroo: a long heavy tail to the ground, tall ears, strong haunches, small forelegs and a
// joey looking out of the pouch.
Look Kangaroo() {
  const Color coat = Hex(0xC08050), pale = Hex(0xF0D8B8), dark = Hex(0x3A2618);
  Look l("Horse_Kangaroo", {coat, Hex(0x8A5530), dark, pale, false});
  HorseParts& p = l.parts;
  p.mane = p.forelock = p.tail = p.ears = false;
  for (Piece leg : kFrontUpper) l.Shape(leg, At({0, 0, 0}, {0, 0, 0}, {0.7f, 1, 0.7f}));
  for (Piece leg : kFrontLower) l.Shape(leg, At({0, 0, 0}, {0, 0, 0}, {0.7f, 1, 0.7f}));
  for (Piece leg : kHindUpper)
    l.Add(leg, Meshes::Sphere(0.5f, 8, 5), At({0, 0.04f, 0.02f}, {0, 0, 0}, {0.16f, 0.3f, 0.26f}),
          coat);
  for (Piece leg : kHindLower)
    l.Add(leg, Meshes::RoundedBox({0.09f, 0.04f, 0.2f}, 0.015f, 1), At({0, kFootY + 0.02f, 0.06f}),
          dark);
  for (float side : {-1.0f, 1.0f}) {
    l.Add(Piece::Head, Meshes::Cone(0.045f, 0.22f, 5),
          At({side * 0.055f, 0.18f, -0.12f}, {-10, 0, side * -12.0f}), coat);
    l.Add(Piece::Head, Meshes::Box({0.012f, 0.13f, 0.04f}),
          At({side * 0.064f, 0.18f, -0.1f}, {-10, 0, side * -12.0f}), pale);
  }
  // The tail: from the rump down to the ground behind, thick at its root.
  Chain(l, Piece::Tail, {{0, -0.17f, 0}, {0, 0.1f, -0.05f}, {0, 0.33f, -0.18f}, {0, 0.48f, -0.38f}},
        0.085f, 0.04f, coat);
  // The pouch on the chest with the joey's head and ears.
  l.Add(Piece::Torso, Meshes::RoundedBox({0.26f, 0.18f, 0.12f}, 0.05f, 1), At({0, -0.1f, 0.42f}),
        pale);
  l.Add(Piece::Torso, Meshes::Sphere(0.06f, 8, 5), At({0, 0.0f, 0.45f}), coat);
  l.Add(Piece::Torso, Meshes::Sphere(0.03f, 6, 4), At({0, -0.01f, 0.51f}), dark);
  for (float side : {-1.0f, 1.0f})
    l.Add(Piece::Torso, Meshes::Cone(0.02f, 0.09f, 4),
          At({side * 0.03f, 0.08f, 0.43f}, {0, 0, side * -15.0f}), coat);
  return l;
}

// A sheep: a body of wool, a dark face and legs, ears out to the sides.
Look Sheep() {
  const Color wool = Hex(0xF4F1E8), shade = Hex(0xDCD6C6), face = Hex(0x2E2A28);
  Look l("Horse_Sheep", {face, wool, Hex(0x1A1816), wool, false});
  HorseParts& p = l.parts;
  p.torso = false;
  p.mane = p.forelock = p.tail = p.ears = false;
  ShapeLegs(l, {0.75f, 1.0f, 0.75f});
  l.Add(Piece::Torso, Meshes::RoundedBox({0.42f, 0.38f, 0.9f}, 0.16f, 2), At({0, 0.01f, 0}), wool);
  // Tufts all over the fleece, from a fixed pattern.
  std::uint32_t state = 11;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < 30; ++i) {
    const float a = glm::radians(-40.0f + 260.0f * next());
    const float z = -0.4f + 0.8f * next();
    const glm::vec3 at(0.21f * std::cos(a), 0.01f + 0.19f * std::sin(a), z);
    l.Add(Piece::Torso, Meshes::Sphere(0.075f + 0.03f * next(), 6, 4), At(at),
          i % 3 ? wool : shade);
  }
  for (int i = 0; i < 4; ++i)
    l.Add(Piece::Neck, Meshes::Sphere(0.11f, 6, 4),
          At({0, -0.15f + 0.08f * static_cast<float>(i), -0.01f}), i % 2 ? shade : wool);
  l.Add(Piece::Head, Meshes::Sphere(0.08f, 6, 4),
        At({0, 0.1f, -0.08f}, {0, 0, 0}, {1.1f, 0.8f, 1.2f}), wool);
  for (float side : {-1.0f, 1.0f})
    l.Add(Piece::Head, Meshes::RoundedBox({0.12f, 0.025f, 0.05f}, 0.01f, 1),
          At({side * 0.12f, 0.06f, -0.1f}, {0, 0, side * -15.0f}), face);
  l.Add(Piece::Tail, Meshes::Sphere(0.06f, 6, 4), At({0, -0.13f, 0}), wool);
  // Wool down to the knees.
  for (Piece leg : kUpperLegs)
    l.Add(leg, Meshes::Sphere(0.075f, 6, 4), At({0, 0.02f, 0}, {0, 0, 0}, {1, 1.3f, 1}), wool);
  return l;
}

// A lion: a great round mane framing the head, paws and a tufted tail.
Look Lion() {
  const Color coat = Hex(0xD9A441), mane = Hex(0x8A4A1A), mane2 = Hex(0xB0642A),
              dark = Hex(0x3A2410);
  Look l("Horse_Lion", {coat, mane, dark, Hex(0xF2D8A0), false});
  HorseParts& p = l.parts;
  p.mane = p.forelock = p.tail = p.ears = p.hooves = false;
  ShapeLegs(l, {1.2f, 1.0f, 1.2f});
  l.Shape(Piece::Head, At({0, 0, 0.02f}, {0, 0, 0}, {1.3f, 1.0f, 0.75f}));
  // The mane: a ring of tufts round the face, a ruff behind it and down the neck.
  for (int i = 0; i < 12; ++i) {
    const float a = glm::radians(30.0f * static_cast<float>(i));
    l.Add(Piece::Head, Meshes::Cone(0.065f, 0.16f, 5),
          At({0.16f * std::cos(a), 0.16f * std::sin(a), -0.07f}, {0, 0, glm::degrees(a) - 90.0f}),
          i % 2 ? mane : mane2);
  }
  l.Add(Piece::Head, Meshes::Sphere(0.5f, 10, 6),
        At({0, 0, -0.11f}, {0, 0, 0}, {0.42f, 0.42f, 0.2f}), mane);
  for (int i = 0; i < 4; ++i)
    l.Add(Piece::Neck, Meshes::Sphere(0.14f - 0.015f * static_cast<float>(i), 7, 5),
          At({0, 0.1f - 0.08f * static_cast<float>(i), -0.03f}), i % 2 ? mane2 : mane);
  for (float side : {-1.0f, 1.0f})
    l.Add(Piece::Head, Meshes::Sphere(0.035f, 6, 4), At({side * 0.08f, 0.13f, -0.05f}), coat);
  l.Add(Piece::Head, Meshes::Cone(0.035f, 0.04f, 3), At({0, 0.02f, 0.19f}, {90, 0, 180}), dark);
  for (Piece leg : kLowerLegs)
    l.Add(leg, Meshes::Sphere(0.5f, 7, 4),
          At({0, kFootY + 0.03f, 0.02f}, {0, 0, 0}, {0.13f, 0.07f, 0.16f}), coat);
  Limb(l, Piece::Tail, {0, -0.15f, 0}, {0, 0.18f, 0}, 0.02f, coat);
  l.Add(Piece::Tail, Meshes::Sphere(0.05f, 6, 4), At({0, 0.2f, 0}, {0, 0, 0}, {1, 1.4f, 1}), mane);
  return l;
}

// A giraffe: a neck as long as the legs, the head on top with its horns, patches all over.
// The head is drawn at the top of the neck's mesh, so the two never part.
Look Giraffe() {
  const Color coat = Hex(0xF0C060), patch = Hex(0x8A5A2A), dark = Hex(0x4A3018);
  Look l("Horse_Giraffe", {coat, patch, dark, Hex(0xFFF0C8), false});
  HorseParts& p = l.parts;
  p.neck = p.head = false;
  p.mane = p.tail = false;
  ShapeLegs(l, {0.8f, 1.0f, 0.8f});
  auto onNeck = [](glm::vec3 rigPoint) { return InPiece(Piece::Neck, rigPoint); };
  const glm::vec3 neckBase(0, 0.78f, 0.4f), neckTop(0, 1.58f, 0.7f);
  Limb(l, Piece::Neck, onNeck(neckBase), onNeck(neckTop), 0.075f, coat);
  // The short mane and patches down the neck.
  for (int i = 0; i < 8; ++i) {
    const float t = (static_cast<float>(i) + 0.5f) / 8.0f;
    const glm::vec3 c = neckBase + (neckTop - neckBase) * t;
    l.Add(Piece::Neck, Meshes::Box({0.03f, 0.08f, 0.04f}),
          At(onNeck(c + glm::vec3(0, 0, -0.075f)), {-20, 0, 0}), patch);
    for (float side : {-1.0f, 1.0f})
      if ((i + (side > 0 ? 0 : 1)) % 2)
        l.Add(Piece::Neck, Meshes::Box({0.02f, 0.07f, 0.07f}),
              At(onNeck(c + glm::vec3(side * 0.068f, 0, 0)), {-20, 0, 0}), patch);
  }
  // The head, nose down, with horns, ears and eyes.
  const glm::vec3 up = Upright(Piece::Neck);
  const glm::vec3 head(0, 1.62f, 0.76f);
  l.Add(Piece::Neck, Meshes::RoundedBox({0.14f, 0.14f, 0.3f}, 0.05f, 1),
        At(onNeck(head), up + glm::vec3(30, 0, 0)), coat);
  l.Add(Piece::Neck, Meshes::RoundedBox({0.11f, 0.1f, 0.1f}, 0.04f, 1),
        At(onNeck(head + glm::vec3(0, -0.07f, 0.13f)), up + glm::vec3(30, 0, 0)), Hex(0xD8A850));
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec3 horn = head + glm::vec3(side * 0.035f, 0.07f, -0.07f);
    Limb(l, Piece::Neck, onNeck(horn), onNeck(horn + glm::vec3(side * 0.01f, 0.1f, -0.02f)), 0.016f,
         patch);
    l.Add(Piece::Neck, Meshes::Sphere(0.024f, 6, 4),
          At(onNeck(horn + glm::vec3(side * 0.01f, 0.11f, -0.02f))), dark);
    l.Add(Piece::Neck, Meshes::Cone(0.03f, 0.09f, 4),
          At(onNeck(head + glm::vec3(side * 0.09f, 0.04f, -0.1f)),
             up + glm::vec3(0, 0, side * -70.0f)),
          coat);
    l.Add(Piece::Neck, Meshes::Box({0.02f, 0.03f, 0.03f}),
          At(onNeck(head + glm::vec3(side * 0.07f, 0.02f, -0.01f)), up + glm::vec3(30, 0, 0)),
          dark);
  }
  TorsoSpots(l, 14, 0.16f, patch, 5);
  for (Piece leg : kUpperLegs)
    l.Add(leg, Meshes::Box({0.02f, 0.06f, 0.06f}), At({0.065f, 0.02f, 0}), patch);
  Limb(l, Piece::Tail, {0, -0.15f, 0}, {0, 0.14f, 0}, 0.016f, coat);
  l.Add(Piece::Tail, Meshes::Cone(0.04f, 0.1f, 5), At({0, 0.2f, 0}, {180, 0, 0}), dark);
  return l;
}

// A dragon: bat wings, horns swept back, spines from the head to the arrow of its tail, a pale
// scaled belly.
Look Dragon() {
  const Color scale = Hex(0x3E9A4A), dark = Hex(0x1E5A2A), belly = Hex(0xE8D060),
              wing = Hex(0xC83A2A), horn = Hex(0xF0E8D0);
  Look l("Horse_Dragon", {scale, dark, Hex(0x1E3A22), belly, false});
  HorseParts& p = l.parts;
  p.mane = p.forelock = p.tail = p.ears = p.hooves = false;
  MembraneWings(l, 0.62f, dark, wing);
  for (int i = 0; i < 6; ++i)
    l.Add(Piece::Torso, Meshes::Cone(0.04f, 0.1f, 4),
          At({0, 0.2f, -0.35f + 0.14f * static_cast<float>(i)}, {-20, 0, 0}), dark);
  for (int i = 0; i < 5; ++i)
    l.Add(Piece::Torso, Meshes::Box({0.3f, 0.02f, 0.1f}),
          At({0, -0.17f, -0.24f + 0.12f * static_cast<float>(i)}), belly);
  for (int i = 0; i < 4; ++i)
    l.Add(Piece::Neck, Meshes::Cone(0.035f, 0.09f, 4),
          At({0, -0.12f + 0.085f * static_cast<float>(i), -0.1f}, {-100, 0, 0}), dark);
  for (float side : {-1.0f, 1.0f}) {
    l.Add(Piece::Head, Meshes::Cone(0.03f, 0.2f, 5),
          At({side * 0.05f, 0.14f, -0.16f}, {-130, 0, side * -15.0f}), horn);
    l.Add(Piece::Head, Meshes::Box({0.02f, 0.03f, 0.03f}), At({side * 0.03f, 0.02f, 0.182f}),
          Hex(0x101010));
  }
  l.Add(Piece::Head, Meshes::Box({0.18f, 0.02f, 0.2f}), At({0, -0.05f, 0.09f}), Hex(0x2A1010));
  // The tail runs on past the rig's, spined, to an arrowhead.
  Chain(l, Piece::Tail, {{0, -0.17f, 0}, {0, 0.05f, 0}, {0, 0.25f, -0.06f}, {0, 0.42f, -0.02f}},
        0.06f, 0.025f, scale);
  for (int i = 0; i < 3; ++i)
    l.Add(Piece::Tail, Meshes::Cone(0.03f, 0.07f, 4),
          At({0, -0.08f + 0.14f * static_cast<float>(i), -0.06f}, {-90, 0, 0}), dark);
  l.Add(
      Piece::Tail,
      Panel(
          {{0, 0.4f, -0.02f}, {0.08f, 0.45f, -0.02f}, {0, 0.56f, -0.02f}, {-0.08f, 0.45f, -0.02f}}),
      glm::mat4(1), wing);
  // Clawed feet.
  for (Piece leg : kLowerLegs)
    for (float dx : {-0.035f, 0.0f, 0.035f})
      l.Add(leg, Meshes::Cone(0.015f, 0.06f, 4), At({dx, kFootY + 0.012f, 0.06f}, {90, 0, 0}),
            horn);
  return l;
}

// A tyrant lizard: a huge toothed head, tiny arms, a thick tail held out behind, striped back.
Look Trex() {
  const Color skin = Hex(0x6E8A3A), dark = Hex(0x3E5220), belly = Hex(0xD8D8A0),
              tooth = Hex(0xFAFAF0);
  Look l("Horse_Trex", {skin, dark, Hex(0x2A3418), belly, false});
  HorseParts& p = l.parts;
  p.head = false;
  p.mane = p.forelock = p.tail = p.hooves = false;
  l.Shape(Piece::Neck, At({0, 0, 0}, {0, 0, 0}, {1.4f, 1.0f, 1.4f}));
  l.Shape(Piece::Torso, At({0, 0, 0}, {0, 0, 0}, {1.08f, 1.12f, 1.0f}));
  // The head: a long box of a skull over an open jaw, a row of teeth on each.
  l.Add(Piece::Head, Meshes::RoundedBox({0.24f, 0.17f, 0.44f}, 0.04f, 1), At({0, 0.04f, 0.06f}),
        skin);
  l.Add(Piece::Head, Meshes::RoundedBox({0.2f, 0.06f, 0.36f}, 0.02f, 1),
        At({0, -0.1f, 0.05f}, {12, 0, 0}), belly);
  l.Add(Piece::Head, Meshes::Box({0.2f, 0.04f, 0.3f}), At({0, -0.04f, 0.1f}), Hex(0x8A2020));
  for (float side : {-1.0f, 1.0f}) {
    for (int i = 0; i < 5; ++i) {
      const float z = 0.0f + 0.055f * static_cast<float>(i);
      l.Add(Piece::Head, Meshes::Cone(0.014f, 0.045f, 3), At({side * 0.1f, -0.04f, z}, {180, 0, 0}),
            tooth);
      l.Add(Piece::Head, Meshes::Cone(0.012f, 0.035f, 3), At({side * 0.085f, -0.065f, z - 0.02f}),
            tooth);
    }
    l.Add(Piece::Head, Meshes::Box({0.03f, 0.035f, 0.05f}), At({side * 0.118f, 0.09f, -0.06f}),
          Hex(0xF0C020));
    l.Add(Piece::Head, Meshes::Box({0.032f, 0.02f, 0.03f}), At({side * 0.12f, 0.09f, -0.05f}),
          Hex(0x101010));
    l.Add(Piece::Head, Meshes::Box({0.06f, 0.025f, 0.1f}), At({side * 0.09f, 0.13f, -0.06f}), dark);
    // Tiny arms with claws, held up at the chest.
    const glm::vec3 shoulder(side * 0.16f, -0.02f, 0.36f), elbow(side * 0.19f, -0.1f, 0.44f),
        hand(side * 0.17f, -0.06f, 0.52f);
    Limb(l, Piece::Torso, shoulder, elbow, 0.03f, skin);
    Limb(l, Piece::Torso, elbow, hand, 0.025f, skin);
    l.Add(Piece::Torso, Meshes::Cone(0.012f, 0.05f, 3),
          At(hand + glm::vec3(0, -0.02f, 0.02f), {120, 0, 0}), tooth);
  }
  TorsoBands(l, 5, 0.05f, dark, -0.3f, 0.3f);
  // The tail: thick, held out behind and tapering.
  Chain(l, Piece::Tail, {{0, -0.17f, 0}, {0, 0.05f, -0.07f}, {0, 0.3f, -0.14f}, {0, 0.55f, -0.16f}},
        0.1f, 0.035f, skin);
  for (int i = 0; i < 3; ++i)
    l.Add(Piece::Tail, Meshes::Cylinder(0.09f - 0.02f * static_cast<float>(i), 0.04f, 6),
          At({0, 0.0f + 0.15f * static_cast<float>(i), -0.06f - 0.04f * static_cast<float>(i)},
             {-15, 0, 0}),
          dark);
  // Great thighs on the hind legs.
  for (Piece leg : kHindUpper)
    l.Add(leg, Meshes::Sphere(0.5f, 8, 5), At({0, 0.03f, 0}, {0, 0, 0}, {0.2f, 0.3f, 0.3f}), skin);
  // Three-toed clawed feet.
  for (Piece leg : kLowerLegs) {
    l.Add(leg, Meshes::RoundedBox({0.11f, 0.04f, 0.12f}, 0.015f, 1), At({0, kFootY + 0.02f, 0.03f}),
          dark);
    for (float dx : {-0.035f, 0.0f, 0.035f})
      l.Add(leg, Meshes::Cone(0.014f, 0.05f, 3), At({dx, kFootY + 0.012f, 0.11f}, {90, 0, 0}),
            tooth);
  }
  return l;
}

}  // namespace

void AddAnimalLooks(LookList& out) {
  for (auto make : {Bone, Deer, Pig, Kangaroo, Sheep, Lion, Giraffe, Dragon, Trex})
    out.push_back(make());
}

}  // namespace Horse::Skins
