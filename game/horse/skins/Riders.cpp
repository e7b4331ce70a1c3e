// Riders of work and play on the standard horse, told apart by what they wear and carry: a
// figure's hat and tool stand out of the horse's outline, so each one reads from afar.
#include <cmath>

#include "game/horse/skins/Kit.h"
#include "game/horse/skins/Rider.h"
#include "game/horse/skins/SkinLooks.h"

namespace Horse::Skins {
namespace {

using namespace Kit;
using namespace Riders;

HorseSkinLook RiderCoat(Color coat, Color mane, bool blaze = true, bool socks = false) {
  return {coat, mane, Hex(0x2A2420), Hex(0xF2ECE0), blaze, socks};
}

// A straw hat, overalls and a pitchfork held upright, its tines high over the head.
Look Farmer() {
  Look l("Horse_Farmer1_Humanoid", RiderCoat(Hex(0x8A5A34), Hex(0x3A2414)));
  const Color denim = Hex(0x3A5A9A), straw = Hex(0xE8C868), wood = Hex(0x9A6A3A),
              steel = Hex(0x9AA0A8);
  Rider r;
  r.top = r.sleeves = Hex(0xC8402E);
  r.bottom = denim;
  r.hair = Hex(0x6B4424);
  r.arms = Arms::RightHold;
  AddRider(l, r, Hex(0x6A4426), Hex(0x8A7A5A));
  // The overalls' bib and its straps over the checked shirt.
  l.Add(Piece::Torso, Meshes::Box({0.16f, 0.13f, 0.02f}), At({0, 0.39f, 0.045f}), denim);
  for (float side : {-1.0f, 1.0f}) {
    l.Add(Piece::Torso, Meshes::Box({0.03f, 0.12f, 0.02f}), At({side * 0.065f, 0.5f, 0.045f}),
          denim);
    l.Add(Piece::Torso, Meshes::Box({0.03f, 0.2f, 0.02f}), At({side * 0.065f, 0.45f, -0.105f}),
          denim);
  }
  for (float y : {0.35f, 0.42f, 0.49f})
    l.Add(Piece::Torso, Meshes::Box({0.225f, 0.012f, 0.145f}), At({0, y, -0.03f}), Hex(0x8A2418));
  WideHat(l, 0.2f, 0.07f, straw, Hex(0xB04428));
  // The horse's own straw hat, its ears through the brim.
  const glm::vec3 upright = Upright(Piece::Head);
  l.Add(Piece::Head, Meshes::Cylinder(0.14f, 0.012f, 10), At({0, 0.1f, -0.07f}, upright), straw);
  l.Add(Piece::Head, Meshes::Cylinder(0.075f, 0.06f, 8),
        At({0, 0.1f, -0.07f}, upright) * At({0, 0.03f, 0}), straw);
  l.Add(Piece::Head, Meshes::Cylinder(0.077f, 0.018f, 8),
        At({0, 0.1f, -0.07f}, upright) * At({0, 0.012f, 0}), Hex(0xB04428));
  // The pitchfork: a shaft through the hand, a crossbar, three tines spread out sideways.
  const glm::vec3 hand = RightHand(r);
  const glm::vec3 top = hand + glm::vec3(0.03f, 0.5f, 0);
  Stick(l, hand - glm::vec3(0.02f, 0.32f, 0), top, 0.016f, wood);
  l.Add(Piece::Torso, Meshes::Box({0.22f, 0.024f, 0.024f}), At(top), steel);
  for (float x : {-0.1f, 0.0f, 0.1f})
    l.Add(Piece::Torso, Meshes::Cone(0.014f, 0.22f, 4), At(top + glm::vec3(x, 0.11f, 0)), steel);
  return l;
}

// A cowboy hat, a vest and chaps, a lasso swung over the head and a coil of rope at the saddle.
Look RanchHand() {
  Look l("Horse_Farmer2_Humanoid", RiderCoat(Hex(0xC8A070), Hex(0xF0E4C8), false, true));
  TorsoSpots(l, 6, 0.2f, Hex(0x6E4A2E), 11);
  const Color leather = Hex(0x7A4A26), hat = Hex(0x4A3020), rope = Hex(0xE8C888);
  Rider r;
  r.top = leather;
  r.sleeves = Hex(0x3A6AAA);
  r.bottom = Hex(0x5A4A3A);
  r.hair = Hex(0xC8A060);
  r.hairStyle = Hair::Ponytail;
  r.arms = Arms::RightUp;
  AddRider(l, r, Hex(0x5A3A24), Hex(0xB03030));
  // The neckerchief over the chest.
  l.Add(Piece::Torso, Meshes::Cone(0.07f, 0.1f, 3), At({0, 0.5f, 0.05f}, {180, 0, 0}),
        Hex(0xC83030));
  // Fringes down the chaps.
  for (float side : {-1.0f, 1.0f})
    for (int i = 0; i < 4; ++i)
      l.Add(Piece::Torso, Meshes::Box({0.03f, 0.05f, 0.012f}),
            At({side * 0.255f, 0.17f - 0.045f * static_cast<float>(i), 0.1f - 0.012f * i}),
            leather);
  // The hat: a wide brim curled up at both sides and a crown with a crease.
  const float brimY = kHatBase - 0.015f;
  l.Add(Piece::Torso, Meshes::Cylinder(0.2f, 0.016f, 10),
        At({0, brimY, -0.02f}, {0, 0, 0}, {0.7f, 1, 1.1f}), hat);
  for (float side : {-1.0f, 1.0f})
    l.Add(Piece::Torso, Meshes::Box({0.07f, 0.016f, 0.3f}),
          At({side * 0.155f, brimY + 0.022f, -0.02f}, {0, 0, side * 35.0f}), hat);
  l.Add(Piece::Torso, Meshes::RoundedBox({0.14f, 0.1f, 0.18f}, 0.035f, 1),
        At({0, brimY + 0.055f, -0.02f}), hat);
  l.Add(Piece::Torso, Meshes::Box({0.025f, 0.03f, 0.14f}), At({0, brimY + 0.1f, -0.02f}),
        Mix(hat, Color::Black(), 0.4f));
  l.Add(Piece::Torso, Meshes::Box({0.145f, 0.022f, 0.185f}), At({0, brimY + 0.015f, -0.02f}),
        Hex(0xC83030));
  // The lasso: a loop tilted over the head and the rope down to the raised hand.
  const glm::vec3 hand = RightHand(r);
  const glm::mat4 loop = At(hand + glm::vec3(-0.05f, 0.2f, -0.05f), {-35, 0, 20});
  Ring(l, loop, 0.22f, 0.012f, rope, 14);
  Stick(l, hand, glm::vec3(loop * glm::vec4(0.22f, 0, 0, 1)), 0.01f, rope);
  // A coil at the saddle's front, on the right.
  Ring(l, At({0.22f, 0.1f, 0.14f}, {0, 0, 90}), 0.07f, 0.012f, rope, 8);
  return l;
}

// A bald old man with a white beard down to his belt, a long robe and a tall crooked staff.
Look Sage() {
  Look l("Horse_Sage_Humanoid", RiderCoat(Hex(0xE8E4DC), Hex(0xF8F8F8), false));
  l.colours.hooves = Hex(0x5A5048);
  NeckTufts(l, 5, 0.06f, Hex(0xF8F8F8));
  const Color robe = Hex(0x2E3A7A), white = Hex(0xF4F4F0), wood = Hex(0x6A4424),
              gold = Hex(0xE2B33C);
  Rider r;
  r.top = r.sleeves = robe;
  r.hair = white;
  r.hairStyle = Hair::Bun;
  r.robe = true;
  r.arms = Arms::RightHold;
  AddRider(l, r, Hex(0x3A2A1E), gold);
  // Bald on top: the skin over the hair's cap, the white left at the sides and the bun.
  l.Add(Piece::Torso, Meshes::Sphere(0.102f, 8, 5), At(kHead + glm::vec3(0, 0.02f, 0.01f)), r.skin);
  Beard(l, white, 0.26f);
  // The moustache and bushy brows.
  for (float side : {-1.0f, 1.0f}) {
    l.Add(Piece::Torso, Meshes::Capsule(0.016f, 0.09f, 5, 1),
          At(kHead + glm::vec3(side * 0.04f, -0.04f, 0.09f), {0, 0, side * 65.0f}), white);
    l.Add(Piece::Torso, Meshes::Box({0.05f, 0.02f, 0.025f}),
          At(kHead + glm::vec3(side * 0.04f, 0.045f, 0.09f), {0, 0, side * -12.0f}), white);
  }
  l.Add(Piece::Torso, Meshes::Cylinder(0.125f, 0.03f, 8), At({0, 0.33f, -0.03f}), gold);
  // The staff: above the head, with a hook at the top and a gourd hanging from it.
  const glm::vec3 hand = RightHand(r);
  const glm::vec3 top = hand + glm::vec3(0, 0.62f, 0.02f);
  Stick(l, hand - glm::vec3(0, 0.3f, 0), hand + glm::vec3(0, 0.25f, 0.03f), 0.02f, wood);
  Stick(l, hand + glm::vec3(0, 0.25f, 0.03f), top, 0.02f, wood);
  const glm::vec3 hook1 = top + glm::vec3(0.06f, 0.08f, 0),
                  hook2 = top + glm::vec3(0.14f, 0.06f, 0),
                  hook3 = top + glm::vec3(0.15f, -0.02f, 0);
  Stick(l, top, hook1, 0.02f, wood);
  Stick(l, hook1, hook2, 0.02f, wood);
  Stick(l, hook2, hook3, 0.02f, wood);
  l.Add(Piece::Torso, Meshes::Sphere(0.045f, 6, 4), At(hook3 + glm::vec3(0, -0.09f, 0)),
        Hex(0xC87A30));
  l.Add(Piece::Torso, Meshes::Sphere(0.032f, 6, 4), At(hook3 + glm::vec3(0, -0.035f, 0)),
        Hex(0xC87A30));
  return l;
}

// A show jumper: a riding helmet, a ponytail, a winner's cup held high and a rosette on the
// horse's bridle.
Look RiderGirl() {
  Look l("Horse_Female_Humanoid", RiderCoat(Hex(0xB0683A), Hex(0x6A3418), true, true));
  NeckTufts(l, 7, 0.035f, Hex(0x6A3418), 0.01f);
  const Color jacket = Hex(0x24305A), gold = Hex(0xE8C040), white = Hex(0xF4F2EC);
  Rider r;
  r.top = r.sleeves = jacket;
  r.bottom = white;
  r.shoes = Hex(0x18181C);
  r.hair = Hex(0xE0B050);
  r.hairStyle = Hair::Ponytail;
  r.arms = Arms::RightUp;
  AddRider(l, r, Hex(0x2A201A), white);
  // Tall boots to the knee and the jacket's white collar.
  for (float side : {-1.0f, 1.0f})
    Stick(l, {side * 0.21f, 0.16f, 0.09f}, {side * 0.215f, 0.0f, 0.05f}, 0.042f, r.shoes);
  l.Add(Piece::Torso, Meshes::Cylinder(0.05f, 0.04f, 6), At({0, 0.56f, -0.03f}), white);
  // The riding helmet: a deep round shell, a short peak, a strap under the chin.
  const Color helmet = Hex(0x1A1A22);
  l.Add(Piece::Torso, Meshes::Sphere(0.116f, 8, 6),
        At(kHead + glm::vec3(0, 0.03f, -0.012f), {0, 0, 0}, {1, 0.85f, 1.05f}), helmet);
  l.Add(Piece::Torso, Meshes::RoundedBox({0.13f, 0.014f, 0.06f}, 0.006f, 1),
        At(kHead + glm::vec3(0, 0.055f, 0.115f), {-12, 0, 0}), helmet);
  for (float side : {-1.0f, 1.0f})
    l.Add(Piece::Torso, Meshes::Box({0.01f, 0.1f, 0.014f}),
          At(kHead + glm::vec3(side * 0.085f, -0.04f, 0.03f), {0, 0, side * 18.0f}), helmet);
  l.Add(Piece::Torso, Meshes::Sphere(0.03f, 6, 4), At(kHead + glm::vec3(0, 0.105f, -0.02f)),
        Hex(0x1A1A22));
  // The cup: a bowl on a stem with two handles, over the raised hand.
  const glm::vec3 hand = RightHand(r);
  l.Add(Piece::Torso, Meshes::Cylinder(0.045f, 0.02f, 8), At(hand + glm::vec3(0, 0.04f, 0)), gold);
  Stick(l, hand + glm::vec3(0, 0.04f, 0), hand + glm::vec3(0, 0.12f, 0), 0.014f, gold);
  l.Add(Piece::Torso, Meshes::Cone(0.085f, 0.14f, 8),
        At(hand + glm::vec3(0, 0.19f, 0), {180, 0, 0}), gold);
  l.Add(Piece::Torso, Meshes::Cylinder(0.088f, 0.03f, 8), At(hand + glm::vec3(0, 0.255f, 0)), gold);
  for (float side : {-1.0f, 1.0f})
    Ring(l, At(hand + glm::vec3(0, 0.2f, side * 0.09f), {0, 0, 90}), 0.035f, 0.008f, gold, 6);
  // The rosette on the head's side, its ribbons hanging.
  for (float side : {-1.0f, 1.0f}) {
    l.Add(Piece::Head, Meshes::Cylinder(0.05f, 0.012f, 10),
          At({side * 0.093f, 0.02f, -0.08f}, {0, 0, 90}), Hex(0x2A5AD0));
    l.Add(Piece::Head, Meshes::Cylinder(0.025f, 0.016f, 8),
          At({side * 0.097f, 0.02f, -0.08f}, {0, 0, 90}), gold);
    l.Add(Piece::Head, Meshes::Box({0.008f, 0.09f, 0.025f}),
          At({side * 0.095f, -0.05f, -0.09f}, {8, 0, 0}), Hex(0x2A5AD0));
  }
  return l;
}

// A pirate: a three-cornered hat, a patch and a black beard, a striped shirt, a curved sword
// raised forwards and a parrot on the shoulder.
Look Pirate() {
  Look l("Horse_Pirate_Humanoid", RiderCoat(Hex(0x2E2A28), Hex(0x141210), false));
  const Color black = Hex(0x18161A), red = Hex(0xB02A2A), steel = Hex(0xD0D4DA),
              gold = Hex(0xE2B33C);
  Rider r;
  r.top = r.sleeves = Hex(0xF0E8D8);
  r.bottom = Hex(0x2A2A3A);
  r.shoes = black;
  r.hair = black;
  r.hairStyle = Hair::Long;
  r.arms = Arms::RightUp;
  AddRider(l, r, Hex(0x5A2A1A), red);
  for (float y : {0.34f, 0.4f, 0.46f, 0.52f})
    l.Add(Piece::Torso, Meshes::Box({0.226f, 0.022f, 0.145f}), At({0, y, -0.03f}), red);
  l.Add(Piece::Torso, Meshes::Cylinder(0.125f, 0.035f, 8), At({0, 0.32f, -0.03f}), red);
  Tricorn(l, black, gold);
  Beard(l, black, 0.12f);
  // The patch over the left eye and its string.
  l.Add(Piece::Torso, Meshes::Box({0.04f, 0.04f, 0.02f}),
        At(kHead + glm::vec3(-0.036f, 0.015f, 0.095f)), black);
  l.Add(Piece::Torso, Meshes::Cylinder(0.102f, 0.01f, 10),
        At(kHead + glm::vec3(0, 0.03f, 0), {0, 0, -18}), black);
  // The cutlass raised high: a guard, then a blade that curves outwards at its end.
  const glm::vec3 hand = RightHand(r);
  const glm::vec3 b0 = hand + glm::vec3(0, 0.04f, 0), b1 = hand + glm::vec3(0.03f, 0.3f, 0),
                  b2 = hand + glm::vec3(0.13f, 0.5f, 0);
  l.Add(Piece::Torso, Meshes::Box({0.1f, 0.02f, 0.03f}), At(b0), gold);
  l.Add(Piece::Torso, Meshes::Box({0.05f, 1.0f, 0.012f}), Between(b0, b1, true), steel);
  l.Add(Piece::Torso, Meshes::Cone(0.03f, 1.0f, 4),
        Between(b1, b2, true) * At({0, 0, 0}, {0, 0, 0}, {1, 1, 0.4f}), steel);
  // The parrot on the left shoulder: body, head, beak, a long tail down the back.
  const glm::vec3 perch = kLeftShoulder + glm::vec3(-0.02f, 0.05f, 0);
  const Color green = Hex(0x30B040), yellow = Hex(0xF0C020);
  l.Add(Piece::Torso, Meshes::Capsule(0.04f, 0.13f, 6, 1),
        At(perch + glm::vec3(0, 0.05f, 0), {-15, 0, 0}), green);
  l.Add(Piece::Torso, Meshes::Sphere(0.038f, 6, 4), At(perch + glm::vec3(0, 0.13f, 0.02f)), red);
  l.Add(Piece::Torso, Meshes::Cone(0.018f, 0.05f, 4),
        At(perch + glm::vec3(0, 0.125f, 0.065f), {100, 0, 0}), yellow);
  l.Add(Piece::Torso, Meshes::Box({0.03f, 0.15f, 0.012f}),
        At(perch + glm::vec3(0, -0.03f, -0.06f), {-35, 0, 0}), Hex(0x2A60D0));
  return l;
}

// A man in a suit, tie and bowler hat, glasses on, a briefcase in the hand.
Look Businessman() {
  Look l("Horse_Business_Humanoid", RiderCoat(Hex(0x5A4030), Hex(0x241810)));
  const Color suit = Hex(0x2A2E3A), shirt = Hex(0xF4F4F4), tie = Hex(0xC02A2A),
              black = Hex(0x141416), case_ = Hex(0x5A3418);
  Rider r;
  r.top = r.sleeves = suit;
  r.bottom = suit;
  r.shoes = black;
  r.hair = Hex(0x3A2A1A);
  r.arms = Arms::RightOut;
  AddRider(l, r, Hex(0x2A201A), Hex(0x44485A));
  // The shirt front and the tie between the lapels.
  l.Add(Piece::Torso, Meshes::Cone(0.06f, 0.16f, 3), At({0, 0.48f, 0.043f}, {180, 0, 0}), shirt);
  l.Add(Piece::Torso, Meshes::Box({0.03f, 0.15f, 0.015f}), At({0, 0.46f, 0.05f}), tie);
  l.Add(Piece::Torso, Meshes::Cone(0.02f, 0.035f, 4), At({0, 0.37f, 0.05f}, {180, 0, 0}), tie);
  CoatTails(l, suit, 0.2f);
  // The horse dressed alike: a white collar round the neck and a tie down its chest.
  l.Add(Piece::Neck, Meshes::Cylinder(0.1f, 0.05f, 8), At({0, -0.12f, 0}), shirt);
  l.Add(Piece::Torso, Meshes::Box({0.045f, 0.035f, 0.02f}), At({0, 0.13f, 0.465f}), tie);
  l.Add(Piece::Torso, Meshes::Box({0.05f, 0.2f, 0.015f}), At({0, 0.01f, 0.46f}), tie);
  l.Add(Piece::Torso, Meshes::Cone(0.035f, 0.05f, 4), At({0, -0.115f, 0.46f}, {180, 45, 0}), tie);
  // Glasses: two frames and a bridge.
  for (float side : {-1.0f, 1.0f})
    l.Add(Piece::Torso, Meshes::Box({0.045f, 0.03f, 0.012f}),
          At(kHead + glm::vec3(side * 0.04f, 0.015f, 0.1f)), black);
  l.Add(Piece::Torso, Meshes::Box({0.12f, 0.008f, 0.01f}), At(kHead + glm::vec3(0, 0.025f, 0.1f)),
        black);
  // The bowler: a round crown on a narrow brim.
  l.Add(Piece::Torso, Meshes::Cylinder(0.14f, 0.015f, 10), At({0, kHatBase - 0.02f, -0.02f}),
        black);
  l.Add(Piece::Torso, Meshes::Sphere(0.1f, 8, 5),
        At({0, kHatBase - 0.01f, -0.02f}, {0, 0, 0}, {1, 0.95f, 1.05f}), black);
  // The briefcase hangs from the outstretched hand, clear of the horse's flank.
  const glm::vec3 hand = RightHand(r);
  l.Add(Piece::Torso, Meshes::Box({0.1f, 0.03f, 0.015f}), At(hand + glm::vec3(0.02f, -0.02f, 0)),
        black);
  l.Add(Piece::Torso, Meshes::RoundedBox({0.3f, 0.21f, 0.08f}, 0.015f, 1),
        At(hand + glm::vec3(0.06f, -0.14f, 0)), case_);
  for (float x : {-0.06f, 0.18f})
    l.Add(Piece::Torso, Meshes::Box({0.025f, 0.025f, 0.085f}), At(hand + glm::vec3(x, -0.06f, 0)),
          Hex(0xD8B050));
  return l;
}

// A punk: a tall crest, a studded jacket, a guitar at the side, and a horse with a crest of
// its own and a studded collar.
Look Punk() {
  Look l("Horse_Punk_Humanoid", RiderCoat(Hex(0x3A3A3A), Hex(0xE040A0), false));
  l.parts.mane = false;
  const Color crest = Hex(0x40E040), jacket = Hex(0x1A1A1E), stud = Hex(0xD8DCE0),
              pink = Hex(0xE040A0);
  // The horse's crest: spikes standing up along the neck.
  for (int i = 0; i < 6; ++i) {
    const float y = -0.14f + 0.06f * static_cast<float>(i);
    l.Add(Piece::Neck, Meshes::Cone(0.035f, 0.14f, 4), At({0, y, -0.1f}, {-60, 0, 0}, {0.5f, 1, 1}),
          pink);
  }
  l.Add(Piece::Neck, Meshes::Cylinder(0.1f, 0.045f, 8), At({0, -0.1f, 0}), jacket);
  for (int i = 0; i < 6; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 6.0f;
    const glm::vec3 out(std::cos(a), 0, std::sin(a));
    l.Add(Piece::Neck, Meshes::Cone(0.015f, 0.05f, 4),
          Toward(out * 0.11f + glm::vec3(0, -0.1f, 0), out), stud);
  }
  Rider r;
  r.top = jacket;
  r.sleeves = jacket;
  r.bottom = Hex(0x3A4A8A);
  r.shoes = Hex(0x4A2A1A);
  r.hairStyle = Hair::None;
  r.arms = Arms::RightUp;
  AddRider(l, r, Hex(0x1A1A1E), Hex(0x8A2040));
  Crest(l, crest, 7, 0.17f);
  // Studs on the shoulders and the jacket's back.
  for (float side : {-1.0f, 1.0f})
    for (int i = 0; i < 3; ++i)
      l.Add(Piece::Torso, Meshes::Cone(0.014f, 0.04f, 4),
            At({side * (0.08f + 0.025f * i), 0.565f, -0.03f}), stud);
  // The guitar slung on the back: a pointed body low on the right, the neck up past the left
  // shoulder.
  const glm::vec3 body(0.12f, 0.36f, -0.16f), head(-0.22f, 0.8f, -0.16f);
  const glm::mat4 along = Toward(body, head - body);
  const Color red = Hex(0xD02828);
  l.Add(Piece::Torso, Meshes::RoundedBox({0.2f, 0.22f, 0.04f}, 0.015f, 1), along, red);
  l.Add(Piece::Torso, Meshes::Cone(0.1f, 0.14f, 3),
        along * At({0, -0.14f, 0}, {180, 0, 0}, {1.3f, 1, 0.4f}), red);
  for (float side : {-1.0f, 1.0f})
    l.Add(Piece::Torso, Meshes::Cone(0.04f, 0.12f, 4),
          along * At({side * 0.08f, 0.14f, 0}, {0, 0, side * -15.0f}, {1, 1, 0.5f}), red);
  l.Add(Piece::Torso, Meshes::Box({0.08f, 0.1f, 0.01f}), along * At({0.02f, -0.02f, -0.022f}),
        Color::White());
  Stick(l, body, head, 0.018f, Hex(0xB07A40));
  l.Add(Piece::Torso, Meshes::Box({0.045f, 0.09f, 0.03f}),
        Toward(head, head - body) * At({0, 0.04f, 0}), Hex(0x1A1A1A));
  return l;
}

// A knight in plate: a closed helm with a plume, a shield with a cross, a long lance forwards,
// and the horse in a cloth to its knees.
Look KnightRider() {
  Look l("Horse_Knight_Humanoid", RiderCoat(Hex(0xF2F0EA), Hex(0xD8D4CC), false));
  const Color steel = Hex(0xB4BAC4), dark = Hex(0x5A6270), blue = Hex(0x2A4AA0),
              gold = Hex(0xE2B33C), red = Hex(0xC02A2A);
  // The cloth: over the back and down the flanks to the knees, edged in gold.
  l.Add(Piece::Torso, Meshes::Box({0.4f, 0.025f, 0.98f}), At({0, 0.18f, 0}), blue);
  for (float side : {-1.0f, 1.0f}) {
    l.Add(Piece::Torso, Meshes::Box({0.02f, 0.42f, 0.98f}), At({side * 0.2f, -0.03f, 0}), blue);
    l.Add(Piece::Torso, Meshes::Box({0.024f, 0.04f, 0.98f}), At({side * 0.2f, -0.23f, 0}), gold);
  }
  l.Add(Piece::Torso, Meshes::Box({0.4f, 0.42f, 0.02f}), At({0, -0.03f, -0.49f}), blue);
  l.Add(Piece::Head, Meshes::RoundedBox({0.18f, 0.06f, 0.3f}, 0.02f, 1), At({0, 0.085f, 0.02f}),
        steel);
  Rider r;
  r.top = r.sleeves = steel;
  r.bottom = dark;
  r.shoes = dark;
  r.hairStyle = Hair::None;
  r.arms = Arms::RightForward;
  AddRider(l, r, Hex(0x3A2A1E), blue);
  // The helm: a flat-topped pot with an eye slit, and a plume falling back.
  l.Add(Piece::Torso, Meshes::Cylinder(0.112f, 0.2f, 8), At(kHead + glm::vec3(0, 0.015f, 0)),
        steel);
  l.Add(Piece::Torso, Meshes::Box({0.16f, 0.018f, 0.03f}), At(kHead + glm::vec3(0, 0.03f, 0.1f)),
        Hex(0x141416));
  l.Add(Piece::Torso, Meshes::Box({0.02f, 0.2f, 0.03f}), At(kHead + glm::vec3(0, 0.0f, 0.105f)),
        gold);
  for (int i = 0; i < 4; ++i) {
    const float t = static_cast<float>(i);
    l.Add(Piece::Torso, Meshes::Capsule(0.03f, 0.2f, 5, 1),
          At(kHead + glm::vec3(0, 0.17f - 0.02f * t, -0.03f - 0.055f * t), {-40 - 18 * t, 0, 0}),
          i % 2 ? Color::White() : red);
  }
  for (float side : {-1.0f, 1.0f})
    l.Add(Piece::Torso, Meshes::Sphere(0.06f, 6, 4), At(side > 0 ? kRightShoulder : kLeftShoulder),
          steel);
  // The shield on the left arm, turned half towards the back: a pointed shape with a cross.
  const glm::mat4 arm = At({-0.26f, 0.43f, 0.05f}, {0, -55, 0});
  l.Add(Piece::Torso,
        Panel({{-0.14f, 0.14f, 0},
               {0.14f, 0.14f, 0},
               {0.14f, 0.0f, 0},
               {0, -0.15f, 0},
               {-0.14f, 0.0f, 0}}),
        arm, blue);
  l.Add(Piece::Torso, Meshes::Box({0.045f, 0.25f, 0.012f}), arm * At({0, 0.005f, -0.008f}), gold);
  l.Add(Piece::Torso, Meshes::Box({0.25f, 0.045f, 0.012f}), arm * At({0, 0.04f, -0.008f}), gold);
  // The lance, couched: from behind the hand far past the horse's nose.
  const glm::vec3 hand = RightHand(r);
  const glm::vec3 tip = hand + glm::vec3(0.12f, 0.75f, 0.85f);
  Stick(l, hand - (tip - hand) * 0.25f, hand, 0.022f, Hex(0x6A4424));
  l.Add(Piece::Torso, Meshes::Cone(0.075f, 0.16f, 8),
        Toward(hand + (tip - hand) * 0.06f, hand - tip), steel);
  l.Add(Piece::Torso, Meshes::Cone(0.035f, 1.0f, 6),
        Between(hand + (tip - hand) * 0.08f, tip, true), Color::White());
  for (float t : {0.3f, 0.55f})
    l.Add(Piece::Torso, Meshes::Cone(0.038f * (1 - t) + 0.004f, 0.08f, 6),
          Between(hand + (tip - hand) * t, hand + (tip - hand) * (t + 0.08f)), red);
  return l;
}

// A scientist: a white coat to the knees, goggles, wild white hair, and a bubbling flask held
// out in front.
Look Scientist() {
  Look l("Horse_Scientist_Humanoid", RiderCoat(Hex(0x9A9A9A), Hex(0x5A5A5A)));
  const Color coat = Hex(0xFAFAFA), hair = Hex(0xE4E4E4), glass = Hex(0xC8E8F0),
              potion = Hex(0x50E050);
  Rider r;
  r.top = r.sleeves = coat;
  r.bottom = Hex(0x4A4A5A);
  r.hair = hair;
  r.hairStyle = Hair::None;
  r.arms = Arms::RightUp;
  AddRider(l, r, Hex(0x2A201A), Hex(0x5A8AB0));
  CoatTails(l, coat, 0.34f);
  l.Add(Piece::Torso, Meshes::Box({0.04f, 0.06f, 0.012f}), At({0.06f, 0.45f, 0.045f}),
        Hex(0x3A6AC0));
  // The hair: bald on top, tufts sticking out all round the sides and back.
  l.Add(Piece::Torso, Meshes::Sphere(0.104f, 8, 5), At(kHead + glm::vec3(0, 0.01f, -0.02f)), hair);
  l.Add(Piece::Torso, Meshes::Sphere(0.085f, 8, 5), At(kHead + glm::vec3(0, 0.035f, 0.03f)),
        r.skin);
  for (int i = 0; i < 9; ++i) {
    const float a = glm::radians(-80.0f + 160.0f * static_cast<float>(i) / 8.0f);
    const glm::vec3 d(std::sin(a), 0.35f + 0.25f * std::cos(a * 3.0f), -std::cos(a));
    const glm::vec3 base = kHead + glm::vec3(d.x, 0, d.z) * 0.085f;
    l.Add(Piece::Torso, Meshes::Cone(0.035f, 0.13f, 4),
          Between(base, base + glm::normalize(d) * 0.13f), hair);
  }
  Goggles(l, Hex(0x4A3A2A), glass, false);
  // Goggles on the horse too, one lens over each eye.
  l.Add(Piece::Head, Meshes::Box({0.19f, 0.03f, 0.05f}), At({0, 0.04f, 0.02f}), Hex(0x4A3A2A));
  for (float side : {-1.0f, 1.0f})
    l.Add(Piece::Head, Meshes::Cylinder(0.035f, 0.03f, 8),
          At({side * 0.095f, 0.04f, 0.02f}, {0, 0, 90}), glass);
  // The flask: a round belly, a neck, green inside, and bubbles rising from it.
  const glm::vec3 hand = RightHand(r);
  l.Add(Piece::Torso, Meshes::Sphere(0.075f, 8, 6), At(hand + glm::vec3(0, 0.09f, 0)), potion);
  l.Add(Piece::Torso, Meshes::Cylinder(0.025f, 0.09f, 6), At(hand + glm::vec3(0, 0.19f, 0)), glass);
  for (int i = 0; i < 4; ++i) {
    const float t = static_cast<float>(i);
    l.Add(Piece::Torso, Meshes::Sphere(0.02f + 0.008f * t, 6, 4),
          At(hand + glm::vec3(0.02f * std::sin(t * 2.0f), 0.27f + 0.07f * t, 0.02f * t)),
          Mix(potion, Color::White(), 0.3f));
  }
  return l;
}

// A skater: a cap worn backwards, a hoodie, knee pads, a board held up over the head, and pads
// on the horse's knees.
Look Skater() {
  Look l("Horse_Skater_Humanoid", RiderCoat(Hex(0xC08040), Hex(0x3A2414), true, true));
  const Color hoodie = Hex(0xF0A020), cap = Hex(0xD03030), board = Hex(0x3A9AD0),
              wheel = Hex(0xF4F4E8), pad = Hex(0x202024);
  LegBands(l, {0.95f}, 0.07f, pad);
  Rider r;
  r.top = r.sleeves = hoodie;
  r.bottom = Hex(0x6A7A8A);
  r.shoes = Color::White();
  r.hair = Hex(0x2A1A10);
  r.arms = Arms::RightUp;
  AddRider(l, r, Hex(0x2A201A), Hex(0x3A3A3A));
  Cap(l, cap, true);
  // The hood down on the back, and knee pads.
  l.Add(Piece::Torso, Meshes::Sphere(0.08f, 6, 4),
        At({0, 0.55f, -0.12f}, {0, 0, 0}, {1.2f, 0.8f, 1}), hoodie);
  for (float side : {-1.0f, 1.0f})
    l.Add(Piece::Torso, Meshes::Sphere(0.05f, 6, 4), At({side * 0.21f, 0.205f, 0.12f}), pad);
  // The board over the head, wheels up, along the horse.
  const glm::vec3 hand = RightHand(r) + glm::vec3(-0.06f, 0.04f, 0);
  // The board over the head, wheels up, across the horse so it shows from behind.
  const glm::vec3 mid = hand + glm::vec3(-0.08f, 0.03f, 0);
  l.Add(Piece::Torso, Meshes::RoundedBox({0.5f, 0.025f, 0.13f}, 0.012f, 1), At(mid, {0, 0, 8}),
        board);
  for (float end : {-1.0f, 1.0f})
    l.Add(Piece::Torso, Meshes::RoundedBox({0.09f, 0.025f, 0.13f}, 0.012f, 1),
          At(mid + glm::vec3(end * 0.28f, 0.03f + end * 0.035f, 0), {0, 0, end * -25.0f + 8.0f}),
          board);
  for (float x : {-0.16f, 0.16f})
    for (float z : {-0.05f, 0.05f})
      l.Add(Piece::Torso, Meshes::Cylinder(0.028f, 0.03f, 8),
            At(mid + glm::vec3(x, 0.04f + x * 0.14f, z), {90, 0, 0}), wheel);
  return l;
}

}  // namespace

void AddRiderLooks(LookList& out) {
  for (auto make : {Farmer, RanchHand, Sage, RiderGirl, Pirate, Businessman, Punk, KnightRider,
                    Scientist, Skater})
    out.push_back(make());
}

}  // namespace Horse::Skins
