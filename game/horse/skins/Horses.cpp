// Horses: breeds, dressed horses and made-up ones.
#include "game/horse/skins/Kit.h"
#include "game/horse/skins/Rider.h"
#include "game/horse/skins/SkinLooks.h"

namespace Horse::Skins {
namespace {

using namespace Kit;
using namespace Rig;

Look Default() {
  return Look("Horse_Default");
}

// A black and white draught horse: big patches, a heavy build and feathered hooves.
Look BlackWhite() {
  Look l("Horse_BlackWhite",
         {Hex(0x1E1E22), Hex(0xF2F0EA), Hex(0x2A2A2A), Hex(0xF2F0EA), true, true});
  l.Shape(Piece::Torso, At({0, 0, 0}, {0, 0, 0}, {1.1f, 1.1f, 1.0f}));
  TorsoSpots(l, 7, 0.24f, Hex(0xF2F0EA), 7);
  OnLegs(l, false, Meshes::Cylinder(0.085f, 0.1f, 7), At({0, -0.08f, 0}), Hex(0xFFFFFF));
  NeckTufts(l, 4, 0.06f, Hex(0xF2F0EA));
  // The collar of a draught horse at the foot of the neck, its brass hames, and blinkers.
  const Color leather = Hex(0x6A3A1E), brass = Hex(0xE2B33C);
  l.Add(Piece::Neck, Meshes::Cylinder(0.145f, 0.09f, 8), At({0, -0.1f, 0.01f}, {-15, 0, 0}),
        leather);
  l.Add(Piece::Neck, Meshes::Cylinder(0.118f, 0.1f, 8), At({0, -0.1f, 0.01f}, {-15, 0, 0}),
        Hex(0x2A1A10));
  for (float side : {-1.0f, 1.0f}) {
    Limb(l, Piece::Neck, {side * 0.13f, -0.16f, 0.04f}, {side * 0.1f, 0.02f, -0.1f}, 0.016f, brass);
    l.Add(Piece::Neck, Meshes::Sphere(0.025f, 6, 4), At({side * 0.1f, 0.03f, -0.11f}), brass);
    l.Add(Piece::Head, Meshes::Box({0.012f, 0.06f, 0.07f}), At({side * 0.1f, 0.04f, 0.01f}),
          leather);
  }
  return l;
}

// A grey donkey: long ears, a stiff short mane, a tufted tail and packs on its back.
Look Donkey() {
  Look l("Horse_Donkey", {Hex(0x8E8A86), Hex(0x3A3532), Hex(0x2E2A28), Hex(0xE4DED6), false});
  l.parts.ears = l.parts.mane = l.parts.tail = l.parts.muzzle = false;
  for (float side : {-1.0f, 1.0f}) {
    l.Add(Piece::Head, Meshes::Cone(0.05f, 0.3f, 5),
          At({side * 0.06f, 0.2f, -0.13f}, {-20, 0, side * -18.0f}), Hex(0x8E8A86));
    l.Add(Piece::Head, Meshes::Box({0.012f, 0.1f, 0.03f}),
          At({side * 0.085f, 0.2f, -0.11f}, {-20, 0, side * -18.0f}), Hex(0x3A3532));
  }
  l.Add(Piece::Head, Meshes::RoundedBox({0.155f, 0.155f, 0.125f}, 0.04f, 1), At({0, -0.02f, 0.17f}),
        Hex(0xE4DED6));
  l.Add(Piece::Neck, Meshes::RoundedBox({0.035f, 0.36f, 0.09f}, 0.015f, 1), At({0, 0.03f, -0.11f}),
        Hex(0x3A3532));
  Limb(l, Piece::Tail, {0, -0.15f, 0}, {0, 0.12f, 0}, 0.022f, Hex(0x8E8A86));
  l.Add(Piece::Tail, Meshes::Sphere(0.05f, 6, 4), At({0, 0.16f, 0}), Hex(0x3A3532));
  // Packs hang from a strap over the back.
  l.Add(Piece::Torso, Meshes::Box({0.42f, 0.02f, 0.08f}), At({0, 0.18f, -0.08f}), Hex(0x5C3B22));
  // A bedroll tied on top.
  l.Add(Piece::Torso, Meshes::Cylinder(0.07f, 0.34f, 7), At({0, 0.25f, -0.08f}, {0, 0, 90}),
        Hex(0x5A7A4A));
  for (float side : {-1.0f, 1.0f}) {
    l.Add(Piece::Torso, Meshes::RoundedBox({0.13f, 0.26f, 0.32f}, 0.04f, 1),
          At({side * 0.245f, -0.01f, -0.08f}), Hex(0xA0703C));
    l.Add(Piece::Torso, Meshes::Box({0.14f, 0.04f, 0.33f}), At({side * 0.245f, 0.1f, -0.08f}),
          Hex(0x7A5230));
  }
  return l;
}

// A zebra: black bands on white, an upright black mane, a tufted tail.
Look Zebra() {
  const Color black = Hex(0x1A1A1A), white = Hex(0xF4F4F0);
  Look l("Horse_Zebra", {white, black, black, white, false});
  l.parts.mane = l.parts.tail = false;
  TorsoBands(l, 8, 0.045f, black);
  for (float y : {-0.13f, -0.04f, 0.05f, 0.14f})
    l.Add(Piece::Neck, Meshes::Cylinder(0.095f, 0.035f, 6), At({0, y, 0}, {12, 0, 0}), black);
  for (float z : {-0.12f, -0.05f, 0.02f})
    l.Add(Piece::Head, Meshes::RoundedBox({0.18f, 0.2f, 0.03f}, 0.04f, 1), At({0, 0, z}), black);
  l.Add(Piece::Head, Meshes::RoundedBox({0.155f, 0.155f, 0.125f}, 0.04f, 1), At({0, -0.02f, 0.17f}),
        black);
  LegBands(l, {0.25f, 0.7f}, 0.04f, black);
  // The mane stands up in a stiff brush from the withers to the ears.
  l.Add(Piece::Neck, Meshes::Box({0.035f, 0.4f, 0.17f}), At({0, 0.04f, -0.14f}), black);
  l.Add(Piece::Head, Meshes::Box({0.035f, 0.08f, 0.1f}), At({0, 0.12f, -0.14f}), black);
  l.parts.ears = false;
  for (float side : {-1.0f, 1.0f})
    l.Add(Piece::Head, Meshes::Sphere(0.5f, 6, 4),
          At({side * 0.065f, 0.16f, -0.12f}, {0, 0, side * -20.0f}, {0.06f, 0.14f, 0.04f}), white);
  Limb(l, Piece::Tail, {0, -0.15f, 0}, {0, 0.12f, 0}, 0.022f, white);
  l.Add(Piece::Tail, Meshes::Sphere(0.05f, 6, 4), At({0, 0.16f, 0}), black);
  return l;
}

// A war horse in plate: a shell over the body, a cloth skirt below it, neck plates, a face
// plate with a spike and a plume.
Look Knight() {
  const Color steel = Hex(0xAEB5BF), dark = Hex(0x6B7380), cloth = Hex(0xB3262A),
              gold = Hex(0xE2B33C);
  Look l("Horse_Knight", {Hex(0x3B3430), Hex(0x1E1A18), Hex(0x2A2420), Hex(0xE8E0D0), false});
  l.parts.mane = false;
  l.Add(Piece::Torso, Meshes::RoundedBox({0.44f, 0.26f, 0.98f}, 0.09f, 1), At({0, 0.06f, 0}),
        steel);
  l.Add(Piece::Torso, Meshes::RoundedBox({0.46f, 0.04f, 1.0f}, 0.015f, 1), At({0, -0.06f, 0}),
        gold);
  l.Add(Piece::Torso, Meshes::Box({0.46f, 0.2f, 1.0f}), At({0, -0.17f, 0}), cloth);
  for (float z : {-0.3f, 0.0f, 0.3f})
    l.Add(Piece::Torso, Meshes::Box({0.47f, 0.14f, 0.05f}), At({0, -0.17f, z}), gold);
  for (float y : {-0.12f, -0.03f, 0.06f, 0.15f})
    l.Add(Piece::Neck, Meshes::Cylinder(0.105f, 0.075f, 7), At({0, y, -0.01f}, {10, 0, 0}), steel);
  l.Add(Piece::Head, Meshes::RoundedBox({0.19f, 0.07f, 0.36f}, 0.02f, 1), At({0, 0.085f, 0.0f}),
        steel);
  l.Add(Piece::Head, Meshes::Cone(0.025f, 0.16f, 5), At({0, 0.13f, 0.02f}, {60, 0, 0}), dark);
  l.Add(Piece::Head, Meshes::Cone(0.05f, 0.2f, 6), At({0, 0.22f, -0.12f}, {-20, 0, 0}), cloth);
  l.Add(Piece::Head, Meshes::Sphere(0.05f, 6, 4), At({0, 0.33f, -0.16f}), cloth);
  Saddle(l, Hex(0x5A3A24), gold, 0.02f);
  return l;
}

// A stocky palomino pony with a fluffy mane, forelock and tail.
Look Pony() {
  const Color cream = Hex(0xFFF0CC);
  Look l("Horse_Pony", {Hex(0xE2A94E), cream, Hex(0x8A6A40), cream, false});
  l.parts.mane = l.parts.forelock = l.parts.tail = false;
  l.Shape(Piece::Torso, At({0, -0.01f, 0}, {0, 0, 0}, {1.14f, 1.12f, 0.96f}));
  NeckTufts(l, 6, 0.075f, cream, 0.01f);
  l.Add(Piece::Head, Meshes::Sphere(0.085f, 6, 4),
        At({0, 0.1f, -0.05f}, {0, 0, 0}, {1, 0.8f, 1.3f}), cream);
  for (int i = 0; i < 4; ++i)
    l.Add(Piece::Tail, Meshes::Sphere(0.075f + 0.008f * i, 6, 4),
          At({0, -0.12f + 0.09f * i, 0.01f * i}), cream);
  // Ready for a ride: a saddle on a blue cloth, a bridle and its reins.
  const Color leather = Hex(0x7A4424);
  Saddle(l, leather, Hex(0x3A6AC0), -0.02f);
  l.Add(Piece::Head, Meshes::Box({0.18f, 0.025f, 0.025f}), At({0, 0.0f, 0.12f}, {0, 0, 0}),
        leather);
  l.Add(Piece::Head, Meshes::Box({0.16f, 0.02f, 0.15f}), At({0, -0.05f, 0.13f}), leather);
  for (float side : {-1.0f, 1.0f}) {
    l.Add(Piece::Head, Meshes::Box({0.012f, 0.16f, 0.02f}), At({side * 0.088f, 0.02f, 0.05f}),
          leather);
    l.Add(Piece::Head, Meshes::Cylinder(0.02f, 0.01f, 6),
          At({side * 0.09f, -0.04f, 0.15f}, {0, 0, 90}), Hex(0xC8C8C8));
    Limb(l, Piece::Neck, InPiece(Piece::Neck, {side * 0.095f, 0.9f, 0.72f}),
         InPiece(Piece::Neck, {side * 0.13f, 0.85f, 0.18f}), 0.009f, leather, 4);
  }
  return l;
}

// A pink pony: a rainbow mane and tail, hearts on its flanks, big eyes and a bow.
Look PinkPony() {
  const Color rainbow[] = {Hex(0xFF5A5A), Hex(0xFFA53A), Hex(0xFFE14D),
                           Hex(0x6CD86C), Hex(0x4DB6FF), Hex(0xA178FF)};
  Look l("Horse_PinkPony", {Hex(0xF7A8C8), Hex(0xA178FF), Hex(0xC0608A), Hex(0xFFFFFF), false});
  l.parts.mane = l.parts.forelock = l.parts.tail = l.parts.eyes = false;
  // A cartoon's proportions: a big round head on a slender neck.
  const float big = 1.35f;
  l.Shape(Piece::Head, At({0, 0.03f, -0.02f}, {0, 0, 0}, glm::vec3(big)));
  l.Shape(Piece::Neck, At({0, 0, 0}, {0, 0, 0}, {0.8f, 1, 0.8f}));
  for (int i = 0; i < 6; ++i)
    l.Add(Piece::Neck, Meshes::Sphere(0.08f, 6, 4),
          At({0, -0.16f + 0.064f * static_cast<float>(i), -0.1f}), rainbow[i]);
  // The tail sweeps up in a plume of rainbow puffs.
  for (int i = 0; i < 6; ++i) {
    const float f = static_cast<float>(i);
    l.Add(Piece::Tail, Meshes::Sphere(0.07f + 0.008f * f, 6, 4),
          At({0, -0.14f + 0.07f * f, 0.01f * f * f}), rainbow[i]);
  }
  for (float side : {-1.0f, 1.0f}) {
    l.Add(Piece::Head, Meshes::Box({0.02f, 0.1f, 0.1f}), At({side * 0.114f, 0.08f, 0.0f}),
          Hex(0xFFFFFF));
    l.Add(Piece::Head, Meshes::Box({0.024f, 0.06f, 0.05f}), At({side * 0.117f, 0.07f, 0.02f}),
          Hex(0x3A2A5A));
    // A heart: two bumps over a point.
    const glm::vec3 at(side * 0.181f, 0.02f, -0.24f);
    for (float dz : {-0.035f, 0.035f})
      l.Add(Piece::Torso, Meshes::Sphere(0.04f, 6, 4),
            At(at + glm::vec3(0, 0.02f, dz), {0, 0, 0}, {0.3f, 1, 1}), Hex(0xE0245E));
    l.Add(Piece::Torso, Meshes::Cone(0.055f, 0.08f, 4),
          At(at + glm::vec3(0, -0.03f, 0), {180, 0, 0}, {0.25f, 1, 1}), Hex(0xE0245E));
  }
  // The bow between the ears.
  for (float side : {-1.0f, 1.0f})
    l.Add(Piece::Head, Meshes::Cone(0.06f, 0.12f, 4),
          At({side * 0.06f, 0.2f, -0.08f}, {0, 0, side * 90.0f}), Hex(0xFF3D8B));
  l.Add(Piece::Head, Meshes::Sphere(0.035f, 6, 4), At({0, 0.2f, -0.08f}), Hex(0xFF3D8B));
  return l;
}

// A white unicorn: a golden spiral horn, a flowing pastel mane, golden hooves.
Look Unicorn() {
  const Color mane[] = {Hex(0xC9A7FF), Hex(0x8FE3E0), Hex(0xFFB3D9)};
  Look l("Horse_Unicorn", {Hex(0xF8F6FF), Hex(0xC9A7FF), Hex(0xE8B830), Hex(0xFFFFFF), false});
  l.parts.mane = false;
  Horn(l, 0.4f, Hex(0xF2C94C), Hex(0xFFF3B0));
  l.parts.tail = false;
  Chain(l, Piece::Tail, {{0, -0.15f, 0}, {0, 0.08f, -0.05f}, {0, 0.28f, -0.2f}, {0, 0.4f, -0.4f}},
        0.05f, 0.035f, mane[0]);
  l.Add(Piece::Tail, Meshes::Cone(0.05f, 0.12f, 5), At({0, 0.42f, -0.45f}, {-135, 0, 0}), mane[2]);
  l.Add(Piece::Head, Meshes::Cone(0.03f, 0.1f, 5), At({0, -0.13f, 0.1f}, {170, 0, 0}), mane[1]);
  for (int i = 0; i < 6; ++i)
    l.Add(Piece::Neck, Meshes::Sphere(0.062f, 6, 4),
          At({0, -0.16f + 0.064f * static_cast<float>(i), -0.1f}, {0, 0, 0}, {0.8f, 1, 1.2f}),
          mane[i % 3]);
  return l;
}

// A winged horse: white, with feathered wings raised from the shoulders.
Look Pegasus() {
  Look l("Horse_Pegasus", {Hex(0xEEF3FA), Hex(0x8EC9F0), Hex(0xB8C4D0), Hex(0xFFFFFF), false});
  FeatherWings(l, 0.55f, Hex(0xFFFFFF), Hex(0xBFE3FF));
  return l;
}

// Half horse, half archer: a person's body rises where the horse's neck would be.
Look Centaur() {
  const Color skin = Hex(0xD9A066), hair = Hex(0x3B2414), vest = Hex(0x7A4A2A);
  Look l("Horse_Centaur", {Hex(0x8A5A34), hair, Hex(0x2A1E16), Hex(0xE8D8C0), false});
  l.parts.neck = l.parts.head = false;
  // The body stands upright on the tilted neck, the head on it: drawn on one piece, they stay
  // together however the ragdoll bends.
  const glm::vec3 up = Upright(Piece::Neck);
  auto onNeck = [&](glm::vec3 rigPoint) { return InPiece(Piece::Neck, rigPoint); };
  l.Add(Piece::Neck, Meshes::RoundedBox({0.24f, 0.34f, 0.15f}, 0.05f, 1),
        At(onNeck({0, 0.97f, 0.42f}), up), skin);
  l.Add(Piece::Neck, Meshes::RoundedBox({0.25f, 0.18f, 0.16f}, 0.05f, 1),
        At(onNeck({0, 1.03f, 0.42f}), up), vest);
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec3 shoulder(side * 0.15f, 1.1f, 0.42f), elbow(side * 0.2f, 0.98f, 0.5f),
        hand(side * 0.16f, 1.0f, 0.62f);
    Limb(l, Piece::Neck, onNeck(shoulder), onNeck(elbow), 0.036f, skin);
    Limb(l, Piece::Neck, onNeck(elbow), onNeck(hand), 0.032f, skin);
  }
  // A bow held out in front.
  for (int i = 0; i < 4; ++i) {
    const float a = (static_cast<float>(i) - 1.5f) * 0.5f;
    const glm::vec3 p0(-0.16f, 1.0f + std::sin(a - 0.25f) * 0.2f,
                       0.64f + std::cos(a - 0.25f) * 0.05f);
    const glm::vec3 p1(-0.16f, 1.0f + std::sin(a + 0.25f) * 0.2f,
                       0.64f + std::cos(a + 0.25f) * 0.05f);
    Limb(l, Piece::Neck, onNeck(p0), onNeck(p1), 0.014f, Hex(0x6A3E1E), 4);
  }
  const glm::vec3 headUp = Upright(Piece::Neck);
  auto onHead = onNeck;
  l.Add(Piece::Neck, Meshes::Sphere(0.1f, 8, 6), At(onHead({0, 1.25f, 0.44f})), skin);
  l.Add(Piece::Neck, Meshes::Sphere(0.106f, 8, 5),
        At(onHead({0, 1.285f, 0.43f}), headUp, {1, 0.7f, 1.02f}), hair);
  l.Add(Piece::Neck, Meshes::RoundedBox({0.2f, 0.26f, 0.06f}, 0.025f, 1),
        At(onHead({0, 1.18f, 0.35f}), headUp + glm::vec3(-8, 0, 0)), hair);
  for (float side : {-1.0f, 1.0f})
    l.Add(Piece::Neck, Meshes::Box({0.024f, 0.032f, 0.02f}),
          At(onHead({side * 0.036f, 1.265f, 0.53f}), headUp), Hex(0x1A1A1A));
  // A quiver of arrows on the horse's back.
  l.Add(Piece::Torso, Meshes::Cylinder(0.05f, 0.3f, 6), At({0.12f, 0.2f, -0.2f}, {-60, 0, 0}),
        Hex(0x6A3E1E));
  for (float dx : {-0.02f, 0.02f})
    l.Add(Piece::Torso, Meshes::Cone(0.02f, 0.06f, 4), At({0.12f + dx, 0.3f, -0.02f}, {-60, 0, 0}),
          Hex(0xE8E8E8));
  return l;
}

// The wooden horse of the siege tale: planks and pegs, a door in its side, wheels for hooves.
Look Troya() {
  const Color wood = Hex(0xB07A45), dark = Hex(0x6E4626);
  Look l("Horse_Troya", {wood, dark, dark, Hex(0xD8A870), false});
  l.parts.blocky = true;
  l.parts.belly = false;
  TorsoBands(l, 6, 0.02f, dark, -0.42f, 0.42f);
  for (float side : {-1.0f, 1.0f}) {
    l.Add(Piece::Torso, Meshes::Box({0.014f, 0.16f, 0.18f}), At({side * 0.185f, 0.0f, 0.08f}),
          dark);
    l.Add(Piece::Torso, Meshes::Box({0.02f, 0.025f, 0.025f}), At({side * 0.194f, 0.0f, 0.15f}),
          Hex(0xE2B33C));
  }
  // It stands on a plank platform on four wheels, as built to be rolled to the gates.
  const float floor = kLift - kTorsoY;  // the ground in the torso's frame
  const float wheelRadius = 0.1f;
  l.Add(Piece::Torso, Meshes::Box({0.36f, 0.05f, 1.06f}), At({0, floor + wheelRadius + 0.02f, 0}),
        dark);
  for (float z : {-0.4f, -0.2f, 0.0f, 0.2f, 0.4f})
    l.Add(Piece::Torso, Meshes::Box({0.37f, 0.052f, 0.015f}),
          At({0, floor + wheelRadius + 0.02f, z}), Hex(0x4A2E18));
  for (float z : {-0.38f, 0.38f}) {
    l.Add(Piece::Torso, Meshes::Box({0.52f, 0.03f, 0.03f}), At({0, floor + wheelRadius, z}),
          Hex(0x3A2616));
    for (float side : {-1.0f, 1.0f}) {
      l.Add(Piece::Torso, Meshes::Cylinder(wheelRadius, 0.04f, 8),
            At({side * 0.24f, floor + wheelRadius, z}, {0, 0, 90}), dark);
      l.Add(Piece::Torso, Meshes::Cylinder(0.03f, 0.05f, 6),
            At({side * 0.24f, floor + wheelRadius, z}, {0, 0, 90}), wood);
    }
  }
  return l;
}

// A horse of pixels: square blocks, a checked coat and square eyes.
Look Pixel() {
  const Color light = Hex(0x5FD3C8), dark = Hex(0x1E7A72);
  Look l("Horse_Pixel", {Hex(0x2FA79C), Hex(0x1C1C1C), Hex(0x1C1C1C), Hex(0xF0F0F0), false});
  l.parts.blocky = true;
  l.parts.eyes = l.parts.tail = false;
  auto cube = Meshes::Box({0.09f, 0.09f, 0.09f});
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 9; ++col) {
      if ((row + col) % 2) continue;
      const float y = -0.1f + 0.1f * static_cast<float>(row),
                  z = -0.4f + 0.1f * static_cast<float>(col);
      for (float side : {-1.0f, 1.0f})
        l.Add(Piece::Torso, cube, At({side * 0.15f, y, z}), row == 1 ? light : dark);
    }
  for (float side : {-1.0f, 1.0f}) {
    l.Add(Piece::Head, Meshes::Box({0.02f, 0.06f, 0.06f}), At({side * 0.088f, 0.04f, 0.0f}),
          Hex(0xFFFFFF));
    l.Add(Piece::Head, Meshes::Box({0.024f, 0.03f, 0.03f}), At({side * 0.09f, 0.03f, 0.015f}),
          Hex(0x101010));
  }
  // A stepped mane and tail of blocks, the tail standing out level as drawn in a grid.
  for (int i = 0; i < 4; ++i)
    l.Add(Piece::Neck, cube, At({0, -0.12f + 0.09f * static_cast<float>(i), -0.12f}),
          Hex(0x1C1C1C));
  for (int i = 0; i < 4; ++i)
    l.Add(Piece::Torso, cube,
          At({0, 0.1f - 0.09f * static_cast<float>(i / 2), -0.5f - 0.09f * static_cast<float>(i)}),
          Hex(0x1C1C1C));
  return l;
}

// A nursery rocking horse: dappled white, a yarn mane, a handle through its head, rockers.
Look RockingHorse() {
  const Color wood = Hex(0xA0522D), red = Hex(0xD23C3C);
  Look l("Horse_RockingHorse", {Hex(0xF4F0E6), red, Hex(0x2A2A2A), Hex(0xFFFFFF), false});
  l.parts.mane = l.parts.tail = false;
  TorsoSpots(l, 9, 0.09f, Hex(0xA8A8B0), 22);
  NeckTufts(l, 6, 0.05f, red);
  for (int i = 0; i < 3; ++i)
    Limb(l, Piece::Tail, {0.03f * (static_cast<float>(i) - 1), -0.15f, 0},
         {0.06f * (static_cast<float>(i) - 1), 0.15f, 0}, 0.025f, red);
  l.Add(Piece::Head, Meshes::Cylinder(0.016f, 0.32f, 6), At({0, 0.04f, -0.04f}, {0, 0, 90}), wood);
  for (float side : {-1.0f, 1.0f})
    l.Add(Piece::Head, Meshes::Sphere(0.03f, 6, 4), At({side * 0.16f, 0.04f, -0.04f}), red);
  Saddle(l, Hex(0x2B4C9B), red, 0.0f);
  // The rockers: curved rails under the hooves, joined by two bars.
  const float floor = kLift - kTorsoY;  // the ground in the torso's frame
  for (float side : {-1.0f, 1.0f}) {
    const int n = 8;
    for (int i = 0; i < n; ++i) {
      const float z0 = -0.62f + 1.24f * static_cast<float>(i) / n;
      const float z1 = -0.62f + 1.24f * static_cast<float>(i + 1) / n;
      auto y = [&](float z) { return floor + 0.015f + 0.28f * (z / 0.62f) * (z / 0.62f); };
      Limb(l, Piece::Torso, {side * 0.12f, y(z0), z0}, {side * 0.12f, y(z1), z1}, 0.022f, wood, 5);
    }
  }
  for (float z : {-0.32f, 0.32f})
    l.Add(Piece::Torso, Meshes::Box({0.26f, 0.03f, 0.04f}),
          At({0, floor + 0.015f + 0.28f * 0.27f, z}), wood);
  return l;
}

// The chess knight: black lacquer with a board of ivory squares, a notched crest and the
// stepped collar of a playing piece at every hoof.
Look Chess() {
  const Color black = Hex(0x26262B), ivory = Hex(0xEDE6D6);
  Look l("Horse_Chess", {black, ivory, black, ivory, false});
  l.parts.mane = l.parts.belly = false;
  auto square = Meshes::Box({0.012f, 0.085f, 0.11f});
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 7; ++col) {
      if ((row + col) % 2) continue;
      for (float side : {-1.0f, 1.0f})
        l.Add(Piece::Torso, square,
              At({side * 0.181f, -0.09f + 0.09f * static_cast<float>(row),
                  -0.33f + 0.11f * static_cast<float>(col)}),
              ivory);
    }
  for (int i = 0; i < 5; ++i)
    l.Add(Piece::Neck, Meshes::Box({0.05f, 0.055f, 0.08f}),
          At({0, -0.14f + 0.075f * static_cast<float>(i), -0.1f}), i % 2 ? black : ivory);
  l.Add(Piece::Neck, Meshes::Cylinder(0.13f, 0.035f, 10), At({0, -0.17f, 0}), ivory);
  OnLegs(l, false, Meshes::Cylinder(0.095f, 0.035f, 10), At({0, -0.11f, 0}), ivory);
  OnLegs(l, false, Meshes::Cylinder(0.075f, 0.03f, 10), At({0, -0.08f, 0}), black);
  OnLegs(l, false, Meshes::Cylinder(0.065f, 0.025f, 10), At({0, -0.055f, 0}), ivory);
  // It stands on the turned base of a playing piece.
  const float floor = kLift - kTorsoY;  // the ground in the torso's frame
  l.Add(Piece::Torso, Meshes::Cylinder(0.47f, 0.05f, 16), At({0, floor + 0.025f, 0}), black);
  l.Add(Piece::Torso, Meshes::Cylinder(0.42f, 0.03f, 16), At({0, floor + 0.065f, 0}), ivory);
  l.Add(Piece::Torso, Meshes::Cylinder(0.38f, 0.03f, 16), At({0, floor + 0.095f, 0}), black);
  return l;
}

// A horse dressed for a lantern festival: red and gold, a fringed drape, pompoms and lanterns.
Look Chinese() {
  const Color red = Hex(0xC8102E), gold = Hex(0xF5C542);
  Look l("Horse_Chinese", {red, gold, Hex(0x3A1A10), gold, false});
  l.parts.mane = false;
  NeckTufts(l, 5, 0.06f, gold);
  l.Add(Piece::Torso, Meshes::RoundedBox({0.42f, 0.05f, 0.7f}, 0.02f, 1), At({0, 0.18f, -0.02f}),
        gold);
  for (float side : {-1.0f, 1.0f}) {
    l.Add(Piece::Torso, Meshes::Box({0.014f, 0.18f, 0.7f}), At({side * 0.205f, 0.09f, -0.02f}),
          Hex(0x8E0C20));
    for (int i = 0; i < 7; ++i)
      l.Add(Piece::Torso, Meshes::Cone(0.02f, 0.07f, 4),
            At({side * 0.205f, -0.03f, -0.32f + 0.1f * static_cast<float>(i)}, {180, 0, 0}), gold);
    // A paper lantern on a cord.
    l.Add(Piece::Torso, Meshes::Box({0.01f, 0.14f, 0.01f}), At({side * 0.25f, 0.02f, 0.22f}), gold);
    l.Add(Piece::Torso, Meshes::Sphere(0.07f, 8, 5),
          At({side * 0.25f, -0.1f, 0.22f}, {0, 0, 0}, {1, 1.2f, 1}), Hex(0xE8361E));
    l.Add(Piece::Torso, Meshes::Cylinder(0.045f, 0.02f, 8), At({side * 0.25f, -0.02f, 0.22f}),
          gold);
    l.Add(Piece::Torso, Meshes::Cylinder(0.045f, 0.02f, 8), At({side * 0.25f, -0.18f, 0.22f}),
          gold);
  }
  l.Add(Piece::Head, Meshes::Sphere(0.06f, 6, 4), At({0, 0.14f, -0.08f}), Hex(0xFF4A2A));
  l.Add(Piece::Head, Meshes::Cone(0.03f, 0.14f, 5), At({0, 0.14f, 0.02f}, {50, 0, 0}), gold);
  for (float side : {-1.0f, 1.0f})
    l.Add(Piece::Head, Meshes::Sphere(0.035f, 6, 4), At({side * 0.07f, 0.17f, -0.12f}), gold);
  return l;
}

}  // namespace

void AddHorseLooks(LookList& out) {
  for (auto make : {Default, BlackWhite, Donkey, Zebra, Knight, Pony, PinkPony, Unicorn, Pegasus,
                    Centaur, Troya, Pixel, RockingHorse, Chess, Chinese})
    out.push_back(make());
}

}  // namespace Horse::Skins
