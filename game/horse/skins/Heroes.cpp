// Riders of tales and adventure on the standard horse: made-up types of our own, each told apart
// by a shape that stands out of the horse's outline (a crest, a cape, a blade, a tail).
#include <cmath>

#include "game/horse/skins/Kit.h"
#include "game/horse/skins/Rider.h"
#include "game/horse/skins/SkinLooks.h"

namespace Horse::Skins {
namespace {

using namespace Kit;
using namespace Riders;

HorseSkinLook HeroCoat(Color coat, Color mane, bool blaze = false, bool socks = false) {
  return {coat, mane, Hex(0x2A2420), Hex(0xF2ECE0), blaze, socks};
}

// Small four-pointed sparks round a point (magic, fuses).
void Sparks(Look& l, glm::vec3 at, float spread, Color color, int count) {
  for (int i = 0; i < count; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
    const glm::vec3 p = at + glm::vec3(std::cos(a) * spread, std::sin(a * 2.0f) * spread * 0.6f,
                                       std::sin(a) * spread);
    l.Add(Piece::Torso, Meshes::Box({0.035f, 0.012f, 0.012f}), At(p, {0, 0, 45.0f * i}), color);
    l.Add(Piece::Torso, Meshes::Box({0.012f, 0.035f, 0.012f}), At(p, {0, 0, 45.0f * i}), color);
  }
}

// A round bomb held high with its fuse alight, goggles up on a shock of hair, a bandolier, and
// a crate of more on the horse's rump.
Look Bomber() {
  Look l("Horse_Jinx_Humanoid", HeroCoat(Hex(0x4A4A52), Hex(0x1A1A1E)));
  const Color olive = Hex(0x5A6A34), black = Hex(0x1A1A1E), red = Hex(0xC83228),
              wood = Hex(0xA8783E), spark = Hex(0xFFE040);
  Rider r;
  r.top = r.sleeves = olive;
  r.bottom = Hex(0x6A4A2A);
  r.shoes = black;
  r.hair = Hex(0xE86A20);
  r.hairStyle = Hair::Spiky;
  r.arms = Arms::RightUp;
  AddRider(l, r, Hex(0x3A2A1E), Hex(0x8A6A3A));
  Goggles(l, Hex(0x4A3A2A), Hex(0x60C0E0), true);
  // The bandolier from the right shoulder to the left hip, with sticks in its loops.
  l.Add(Piece::Torso, Meshes::Box({0.05f, 0.3f, 0.16f}), At({0, 0.43f, -0.03f}, {0, 0, 38}),
        Hex(0x3A2A1A));
  for (int i = 0; i < 4; ++i) {
    const float t = static_cast<float>(i) - 1.5f;
    l.Add(Piece::Torso, Meshes::Cylinder(0.016f, 0.07f, 5),
          At({-0.055f * t, 0.43f + 0.07f * t, 0.055f}, {0, 0, 38}), red);
  }
  // The bomb, its fuse and the spark.
  const glm::vec3 hand = RightHand(r);
  const glm::vec3 bomb = hand + glm::vec3(0, 0.1f, 0);
  l.Add(Piece::Torso, Meshes::Sphere(0.1f, 8, 6), At(bomb), black);
  l.Add(Piece::Torso, Meshes::Cylinder(0.03f, 0.04f, 6),
        At(bomb + glm::vec3(0.03f, 0.1f, 0), {0, 0, -20}), Hex(0x6A6A6A));
  Stick(l, bomb + glm::vec3(0.04f, 0.12f, 0), bomb + glm::vec3(0.1f, 0.2f, 0), 0.008f,
        Hex(0xE0D0A0));
  Sparks(l, bomb + glm::vec3(0.11f, 0.22f, 0), 0.035f, spark, 3);
  // The crate behind the saddle with sticks standing up in it.
  l.Add(Piece::Torso, Meshes::Box({0.3f, 0.16f, 0.2f}), At({0, 0.25f, -0.33f}), wood);
  l.Add(Piece::Torso, Meshes::Box({0.31f, 0.03f, 0.21f}), At({0, 0.3f, -0.33f}), Hex(0x7A5228));
  for (float x : {-0.09f, -0.03f, 0.03f, 0.09f})
    l.Add(Piece::Torso, Meshes::Cylinder(0.022f, 0.12f, 6), At({x, 0.36f, -0.33f + x * 0.3f}), red);
  return l;
}

// A ninja in dark wraps with only the eyes showing, a long headband flying, and a sword on the
// back with its hilt over the shoulder.
Look Ninja() {
  Look l("Horse_Naruto_Humanoid", HeroCoat(Hex(0x8A8478), Hex(0x2A2A30)));
  const Color wrap = Hex(0x1E2430), band = Hex(0xC02828), steel = Hex(0xC8CCD4),
              hilt = Hex(0x3A2A1A);
  Rider r;
  r.top = r.sleeves = wrap;
  r.bottom = wrap;
  r.shoes = Hex(0x14161C);
  r.hairStyle = Hair::None;
  r.skin = wrap;
  r.eyes = Color::White();
  r.arms = Arms::RightForward;
  AddRider(l, r, Hex(0x2A201A), Hex(0x3A3A44));
  // The eye slit, the headband and its two long tails streaming back and out.
  l.Add(Piece::Torso, Meshes::Box({0.13f, 0.035f, 0.02f}), At(kHead + glm::vec3(0, 0.015f, 0.086f)),
        Hex(0xF0C8A0));
  for (float side : {-1.0f, 1.0f})
    l.Add(Piece::Torso, Meshes::Box({0.025f, 0.018f, 0.012f}),
          At(kHead + glm::vec3(side * 0.036f, 0.015f, 0.097f)), Hex(0x101010));
  l.Add(Piece::Torso, Meshes::Cylinder(0.104f, 0.035f, 10), At(kHead + glm::vec3(0, 0.055f, 0)),
        band);
  const glm::vec3 knot = kHead + glm::vec3(0, 0.055f, -0.1f);
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec3 a = knot + glm::vec3(side * 0.02f, 0, 0);
    const glm::vec3 b = a + glm::vec3(side * 0.16f, -0.05f, -0.14f);
    const glm::vec3 c = b + glm::vec3(side * 0.16f, 0.03f, -0.12f);
    l.Add(Piece::Torso,
          Panel({a + glm::vec3(0, 0.022f, 0), b + glm::vec3(0, 0.022f, 0),
                 b - glm::vec3(0, 0.022f, 0), a - glm::vec3(0, 0.022f, 0)}),
          glm::mat4(1), band);
    l.Add(Piece::Torso,
          Panel({b + glm::vec3(0, 0.022f, 0), c + glm::vec3(0, 0.012f, 0),
                 c - glm::vec3(0, 0.03f, 0), b - glm::vec3(0, 0.022f, 0)}),
          glm::mat4(1), band);
  }
  // The sword across the back: its blade down to the left hip, the hilt over the right shoulder.
  const glm::vec3 guard(0.17f, 0.63f, -0.14f), end(-0.2f, 0.2f, -0.16f);
  l.Add(Piece::Torso, Meshes::Box({0.05f, 1.0f, 0.025f}), Between(guard, end, true), Hex(0x141418));
  Stick(l, guard, guard + glm::normalize(guard - end) * 0.16f, 0.02f, hilt);
  l.Add(Piece::Torso, Meshes::Cylinder(0.045f, 0.015f, 8), Toward(guard, guard - end),
        Hex(0xC8A030));
  // A throwing star ready in the hand.
  const glm::vec3 hand = RightHand(r);
  for (int i = 0; i < 2; ++i)
    l.Add(Piece::Torso, Meshes::Box({0.11f, 0.022f, 0.008f}),
          At(hand + glm::vec3(0, 0.05f, 0.02f), {0, 0, 45.0f + 90.0f * i}), steel);
  // The horse's dark mask.
  l.Add(Piece::Head, Meshes::Box({0.18f, 0.06f, 0.12f}), At({0, 0.04f, 0.0f}), wrap);
  return l;
}

// A knight of the stars: a smooth helmet with a glowing visor, shoulder plates, a blade of light
// raised, and a silver horse with glowing bands.
Look SpaceKnight() {
  Look l("Horse_Jedi_Humanoid", HeroCoat(Hex(0xC8CCD4), Hex(0x3A4A6A)));
  const Color armour = Hex(0xE8ECF0), suit = Hex(0x283858), glow = Hex(0x60F0FF),
              core = Hex(0xE8FFFF), hilt = Hex(0x5A5E68);
  LegBands(l, {0.3f, 0.75f}, 0.03f, glow);
  l.Add(Piece::Head, Meshes::Box({0.185f, 0.035f, 0.1f}), At({0, 0.045f, 0.0f}), glow);
  Rider r;
  r.top = armour;
  r.sleeves = suit;
  r.bottom = suit;
  r.shoes = armour;
  r.hairStyle = Hair::None;
  r.arms = Arms::RightUp;
  AddRider(l, r, Hex(0x3A4050), suit);
  Helmet(l, armour, glow);
  l.Add(Piece::Torso, Meshes::Box({0.02f, 0.06f, 0.2f}), At(kHead + glm::vec3(0, 0.13f, -0.02f)),
        suit);
  for (float side : {-1.0f, 1.0f}) {
    l.Add(Piece::Torso, Meshes::RoundedBox({0.11f, 0.05f, 0.16f}, 0.02f, 1),
          At({side * 0.15f, 0.56f, -0.03f}, {0, 0, side * -18.0f}), armour);
    l.Add(Piece::Torso, Meshes::Box({0.024f, 0.18f, 0.012f}), At({side * 0.06f, 0.43f, 0.045f}),
          glow);
  }
  // A short cape behind.
  Cape(l, suit, Hex(0x4A5A80));
  // The blade of light: a hilt in the raised hand and a long glowing blade leaning outwards.
  const glm::vec3 hand = RightHand(r);
  const glm::vec3 base = hand + glm::vec3(0.01f, 0.06f, 0),
                  tip = base + glm::vec3(0.2f, 0.68f, 0.04f);
  Stick(l, hand - glm::vec3(0.01f, 0.06f, 0), base, 0.022f, hilt);
  Stick(l, base, tip, 0.032f, glow);
  Stick(l, base, tip + glm::vec3(0, 0.01f, 0), 0.018f, core);
  return l;
}

// A cat burglar: a striped jumper, a knitted cap with pointed ears, a mask over the eyes, a
// sack of loot on the back and a long tail curling up behind.
Look CatBurglar() {
  Look l("Horse_LadyCat_Humanoid", HeroCoat(Hex(0x4A3A5A), Hex(0x1A1420)));
  const Color suit = Hex(0x24242A), sack = Hex(0xC8B088), rope = Hex(0x8A6A40),
              gold = Hex(0xF0C838), stripe = Hex(0xF0EEE8), beanie = Hex(0x3A2A4A);
  Rider r;
  r.top = r.sleeves = suit;
  r.bottom = suit;
  r.shoes = Hex(0x141418);
  r.hair = Hex(0x8A4A2A);
  r.hairStyle = Hair::Ponytail;
  r.arms = Arms::RightForward;
  AddRider(l, r, Hex(0x1A1A1E), Hex(0x5A2A6A));
  for (float y : {0.34f, 0.4f, 0.46f, 0.52f})
    l.Add(Piece::Torso, Meshes::Box({0.226f, 0.025f, 0.145f}), At({0, y, -0.03f}), stripe);
  l.Add(Piece::Torso, Meshes::Sphere(0.108f, 8, 5),
        At(kHead + glm::vec3(0, 0.035f, -0.01f), {0, 0, 0}, {1, 0.75f, 1}), beanie);
  l.Add(Piece::Torso, Meshes::Cylinder(0.11f, 0.035f, 10), At(kHead + glm::vec3(0, 0.045f, 0)),
        Mix(beanie, Color::Black(), 0.3f));
  PointedEars(l, beanie, Hex(0xE07090), 1.1f);
  EyeBand(l, Hex(0x141418), 0.045f);
  for (float side : {-1.0f, 1.0f})
    l.Add(Piece::Torso, Meshes::Box({0.028f, 0.022f, 0.02f}),
          At(kHead + glm::vec3(side * 0.036f, 0.015f, 0.1f)), Color::White());
  // The sack on the back, tied at the neck, a coin peeping out.
  const glm::vec3 sackAt(-0.06f, 0.45f, -0.22f);
  l.Add(Piece::Torso, Meshes::Sphere(0.15f, 8, 6), At(sackAt, {0, 0, 0}, {1, 1.1f, 0.85f}), sack);
  l.Add(Piece::Torso, Meshes::Cylinder(0.045f, 0.05f, 6), At(sackAt + glm::vec3(0.03f, 0.17f, 0)),
        rope);
  l.Add(Piece::Torso, Meshes::Cone(0.07f, 0.08f, 6), At(sackAt + glm::vec3(0.04f, 0.23f, 0)), sack);
  l.Add(Piece::Torso, Meshes::Cylinder(0.04f, 0.012f, 8),
        At(sackAt + glm::vec3(0.08f, 0.25f, 0.02f), {0, 0, 70}), gold);
  Stick(l, sackAt + glm::vec3(0.03f, 0.17f, 0), kRightShoulder + glm::vec3(0, 0.01f, -0.05f), 0.01f,
        rope);
  // The tail: from the seat's back, out behind the saddle, curling up at the end.
  const glm::vec3 t0(0, 0.3f, -0.14f), t1(0.1f, 0.26f, -0.35f), t2(0.22f, 0.36f, -0.5f),
      t3(0.26f, 0.56f, -0.52f), t4(0.2f, 0.66f, -0.46f);
  Stick(l, t0, t1, 0.026f, suit);
  Stick(l, t1, t2, 0.026f, suit);
  Stick(l, t2, t3, 0.024f, suit);
  Stick(l, t3, t4, 0.022f, suit);
  return l;
}

// A cyborg: a metal cap over the skull with a round amber lens over one eye and an antenna, a
// huge mechanical right arm raised with a three-fingered claw, pipes on the back, and metal
// plates on the horse's legs and face.
Look Cyborg() {
  Look l("Horse_CyborgMan_Humanoid", HeroCoat(Hex(0x6A6A70), Hex(0x2A2A2E)));
  const Color metal = Hex(0x8A949E), dark = Hex(0x3A4048), amber = Hex(0xFFB020),
              skin = Hex(0xE0B090);
  OnLegs(l, false, Meshes::Cylinder(0.07f, 0.14f, 6), At({0, -0.02f, 0}), metal);
  l.Add(Piece::Head, Meshes::RoundedBox({0.19f, 0.09f, 0.2f}, 0.02f, 1), At({0, 0.03f, -0.03f}),
        metal);
  l.Add(Piece::Head, Meshes::Box({0.2f, 0.025f, 0.025f}), At({0, 0.045f, 0.06f}), amber);
  Rider r;
  r.skin = skin;
  r.top = dark;
  r.sleeves = dark;
  r.bottom = Hex(0x2A3038);
  r.shoes = metal;
  r.hairStyle = Hair::None;
  r.arms = Arms::RightUp;
  AddRider(l, r, Hex(0x2A2A2E), metal);
  // The cap with its ridge, the lens on its arm over the left eye, the antenna.
  l.Add(Piece::Torso, Meshes::Sphere(0.108f, 8, 5),
        At(kHead + glm::vec3(0, 0.03f, -0.01f), {0, 0, 0}, {1, 0.75f, 1}), metal);
  l.Add(Piece::Torso, Meshes::Box({0.03f, 0.04f, 0.2f}), At(kHead + glm::vec3(0, 0.1f, -0.01f)),
        dark);
  l.Add(Piece::Torso, Meshes::Cylinder(0.035f, 0.04f, 8),
        At(kHead + glm::vec3(-0.04f, 0.012f, 0.1f), {90, 0, 0}), dark);
  l.Add(Piece::Torso, Meshes::Cylinder(0.026f, 0.012f, 8),
        At(kHead + glm::vec3(-0.04f, 0.012f, 0.122f), {90, 0, 0}), amber);
  l.Add(Piece::Torso, Meshes::Box({0.012f, 0.015f, 0.09f}),
        At(kHead + glm::vec3(-0.095f, 0.015f, 0.06f)), dark);
  Stick(l, kHead + glm::vec3(-0.07f, 0.06f, -0.02f), kHead + glm::vec3(-0.12f, 0.26f, -0.04f),
        0.008f, dark);
  l.Add(Piece::Torso, Meshes::Sphere(0.022f, 6, 4), At(kHead + glm::vec3(-0.12f, 0.26f, -0.04f)),
        amber);
  // The arm: a big shoulder, a thick upper arm and forearm, a claw of three fingers.
  const glm::vec3 hand = RightHand(r);
  l.Add(Piece::Torso, Meshes::RoundedBox({0.14f, 0.12f, 0.16f}, 0.03f, 1),
        At(kRightShoulder + glm::vec3(0.03f, 0.03f, 0)), metal);
  Stick(l, kRightShoulder + glm::vec3(0.04f, 0, 0), {0.22f, 0.64f, -0.02f}, 0.055f, metal);
  Stick(l, {0.22f, 0.64f, -0.02f}, hand, 0.06f, dark);
  l.Add(Piece::Torso, Meshes::Cylinder(0.06f, 0.05f, 8), At(hand + glm::vec3(0.0f, 0.04f, 0)),
        metal);
  for (int i = 0; i < 3; ++i) {
    const float a = glm::radians(120.0f * static_cast<float>(i));
    const glm::vec3 out(std::cos(a), 0, std::sin(a));
    const glm::vec3 knuckle = hand + glm::vec3(0, 0.07f, 0) + out * 0.04f;
    const glm::vec3 tip = knuckle + out * 0.04f + glm::vec3(0, 0.09f, 0);
    Stick(l, knuckle, tip, 0.016f, metal);
    Stick(l, tip, tip - out * 0.045f + glm::vec3(0, 0.04f, 0), 0.013f, dark);
  }
  // Pipes up the back from a box at the belt, and the chest's plates.
  l.Add(Piece::Torso, Meshes::RoundedBox({0.18f, 0.16f, 0.07f}, 0.02f, 1), At({0, 0.4f, -0.13f}),
        metal);
  for (float x : {-0.05f, 0.05f})
    Stick(l, {x, 0.45f, -0.15f}, {x * 1.6f, 0.72f, -0.17f}, 0.02f, dark);
  for (float y : {0.38f, 0.46f})
    l.Add(Piece::Torso, Meshes::Box({0.226f, 0.015f, 0.145f}), At({0, y, -0.03f}), metal);
  return l;
}

// A warrior woman: a bronze helmet with a crest from ear to ear, long dark hair, a round shield
// turned half outwards, and a spear held upright.
Look Amazon() {
  Look l("Horse_WonderWoman_Humanoid", HeroCoat(Hex(0xF2F0EA), Hex(0xD8D0C0)));
  const Color bronze = Hex(0xC08A3A), crest = Hex(0x8A2A1E), leather = Hex(0x7A4A26),
              wood = Hex(0x7A5230), steel = Hex(0xC8CCD4);
  // A blanket with a fringe under the saddle.
  l.Add(Piece::Torso, Meshes::Box({0.42f, 0.02f, 0.5f}), At({0, 0.178f, -0.02f}), crest);
  for (float side : {-1.0f, 1.0f})
    l.Add(Piece::Torso, Meshes::Box({0.015f, 0.22f, 0.5f}), At({side * 0.21f, 0.07f, -0.02f}),
          crest);
  Rider r;
  r.skin = Hex(0xC89070);
  r.top = bronze;
  r.sleeves = r.skin;
  r.bottom = leather;
  r.shoes = leather;
  r.hair = Hex(0x1E1410);
  r.hairStyle = Hair::Long;
  r.arms = Arms::RightHold;
  AddRider(l, r, Hex(0x4A2A1A), bronze);
  // The skirt of leather strips.
  for (int i = 0; i < 7; ++i) {
    const float a = glm::radians(-90.0f + 30.0f * static_cast<float>(i));
    l.Add(Piece::Torso, Meshes::Box({0.045f, 0.12f, 0.015f}),
          At({std::sin(a) * 0.14f, 0.29f, -0.03f + std::cos(a) * 0.1f}, {12, glm::degrees(a), 0}),
          leather);
  }
  // The helmet and its crest across the head, like a fan from ear to ear.
  l.Add(Piece::Torso, Meshes::Sphere(0.114f, 8, 6),
        At(kHead + glm::vec3(0, 0.025f, -0.01f), {0, 0, 0}, {1, 0.9f, 1}), bronze);
  l.Add(Piece::Torso, Meshes::Box({0.05f, 0.06f, 0.02f}), At(kHead + glm::vec3(0, -0.01f, 0.1f)),
        bronze);
  for (int i = 0; i < 9; ++i) {
    const float a = glm::radians(-70.0f + 140.0f * static_cast<float>(i) / 8.0f);
    const glm::vec3 n(std::sin(a), std::cos(a), 0);
    const glm::vec3 base = kHead + glm::vec3(0, 0.02f, -0.01f) + n * 0.1f;
    l.Add(Piece::Torso, Meshes::Box({0.05f, 0.12f, 0.03f}), Toward(base + n * 0.05f, n), crest);
  }
  // The shield on the left arm, turned half outwards.
  const glm::mat4 shield = At({-0.28f, 0.43f, 0.04f}, {0, -55, 0}) * At({0, 0, 0}, {90, 0, 0});
  l.Add(Piece::Torso, Meshes::Cylinder(0.17f, 0.025f, 12), shield, bronze);
  Ring(l, shield * At({0, -0.015f, 0}), 0.16f, 0.012f, crest, 14);
  l.Add(Piece::Torso, Meshes::Sphere(0.04f, 6, 4), shield * At({0, -0.015f, 0}), crest);
  // The spear, upright, its head high over the helmet.
  const glm::vec3 hand = RightHand(r);
  const glm::vec3 top = hand + glm::vec3(0.02f, 0.6f, 0);
  Stick(l, hand - glm::vec3(0, 0.35f, 0), top, 0.015f, wood);
  l.Add(Piece::Torso, Meshes::Cone(0.04f, 0.16f, 4),
        At(top + glm::vec3(0, 0.08f, 0), {0, 45, 0}, {1, 1, 0.35f}), steel);
  return l;
}

// A cat sitting up in the saddle: a cat's head with ears and whiskers, stripes, a long curled
// tail and a fish held up.
Look CatRider() {
  Look l("Horse_Cat_Humanoid", HeroCoat(Hex(0xE0A060), Hex(0xA86A30), true));
  const Color fur = Hex(0xF0A040), stripe = Hex(0xB86418), white = Hex(0xFFF4E4),
              pink = Hex(0xF08090), fish = Hex(0x80A8C8);
  Rider r;
  r.skin = fur;
  r.top = r.sleeves = fur;
  r.bottom = fur;
  r.shoes = white;
  r.hairStyle = Hair::None;
  r.eyes = Hex(0x30A040);
  r.headRadius = 0.12f;
  r.arms = Arms::RightUp;
  AddRider(l, r, Hex(0x5A3A24), Hex(0x3A80C0));
  PointedEars(l, fur, pink, 1.2f);
  // Muzzle, nose, whiskers and stripes on the head and body.
  l.Add(Piece::Torso, Meshes::Sphere(0.055f, 6, 4),
        At(kHead + glm::vec3(0, -0.03f, 0.095f), {0, 0, 0}, {1.2f, 0.8f, 0.8f}), white);
  l.Add(Piece::Torso, Meshes::Sphere(0.018f, 6, 4), At(kHead + glm::vec3(0, -0.005f, 0.14f)), pink);
  for (float side : {-1.0f, 1.0f})
    for (float tilt : {-8.0f, 8.0f})
      l.Add(Piece::Torso, Meshes::Box({0.17f, 0.006f, 0.006f}),
            At(kHead + glm::vec3(side * 0.1f, -0.03f, 0.1f), {0, side * 12.0f, tilt * side}),
            white);
  for (float y : {0.36f, 0.43f, 0.5f})
    l.Add(Piece::Torso, Meshes::Box({0.226f, 0.02f, 0.145f}), At({0, y, -0.03f}), stripe);
  for (float x : {-0.04f, 0.0f, 0.04f})
    l.Add(Piece::Torso, Meshes::Box({0.018f, 0.012f, 0.09f}),
          At(kHead + glm::vec3(x, 0.115f, 0.0f), {-20, 0, 0}), stripe);
  l.Add(Piece::Torso, Meshes::Cylinder(0.045f, 0.03f, 8), At({0, 0.565f, -0.03f}), Hex(0xD03030));
  l.Add(Piece::Torso, Meshes::Sphere(0.022f, 6, 4), At({0, 0.55f, 0.02f}), Hex(0xF0C838));
  // The tail: back over the saddle, then up in a curl clear of the body's outline on the left,
  // ringed so it does not melt into the fur behind it.
  const glm::vec3 t0(0, 0.3f, -0.13f), t1(-0.08f, 0.32f, -0.36f), t2(-0.22f, 0.45f, -0.46f),
      t3(-0.27f, 0.66f, -0.42f), t4(-0.19f, 0.8f, -0.34f);
  Stick(l, t0, t1, 0.035f, stripe);
  Stick(l, t1, t2, 0.035f, fur);
  Stick(l, t2, t3, 0.033f, stripe);
  Stick(l, t3, t4, 0.03f, white);
  // The fish held up by its tail.
  const glm::vec3 hand = RightHand(r);
  l.Add(Piece::Torso, Meshes::Sphere(0.06f, 8, 5),
        At(hand + glm::vec3(0, 0.14f, 0), {0, 0, 0}, {0.45f, 1.6f, 0.9f}), fish);
  l.Add(Piece::Torso, Meshes::Cone(0.05f, 0.07f, 4),
        At(hand + glm::vec3(0, 0.03f, 0), {0, 45, 0}, {1, 1, 0.3f}), fish);
  return l;
}

// An enchantress: a tall pointed hat with a bent tip, long golden hair, a flowing gown, and a
// wand with a glowing crystal and sparks round it.
Look Enchantress() {
  Look l("Horse_Enchantress_Humanoid", HeroCoat(Hex(0xF4F0F8), Hex(0xB890E0), false, false));
  l.colours.hooves = Hex(0xC8A030);
  NeckTufts(l, 5, 0.055f, Hex(0xB890E0));
  const Color gown = Hex(0x7A30B0), hat = Hex(0x4A2070), gold = Hex(0xF0C838),
              crystal = Hex(0x80F0FF), spark = Hex(0xFFF4A0);
  Rider r;
  r.top = r.sleeves = gown;
  r.hair = Hex(0xF0D070);
  r.hairStyle = Hair::Long;
  r.robe = true;
  r.arms = Arms::RightUp;
  AddRider(l, r, Hex(0x3A2A4A), gold);
  // The hat: a wide brim and a tall cone in two parts, its tip bent backwards.
  l.Add(Piece::Torso, Meshes::Cylinder(0.21f, 0.016f, 12), At({0, kHatBase - 0.02f, -0.02f}), hat);
  l.Add(Piece::Torso, Meshes::Cylinder(0.092f, 0.035f, 8), At({0, kHatBase, -0.02f}), gold);
  l.Add(Piece::Torso, Meshes::Cone(0.1f, 0.3f, 8), At({0, kHatBase + 0.14f, -0.02f}), hat);
  l.Add(Piece::Torso, Meshes::Cone(0.042f, 1.0f, 6),
        Between({0, kHatBase + 0.19f, -0.025f}, {-0.04f, kHatBase + 0.3f, -0.18f}, true), hat);
  // A gold sash and the wand.
  l.Add(Piece::Torso, Meshes::Cylinder(0.125f, 0.03f, 8), At({0, 0.33f, -0.03f}), gold);
  const glm::vec3 hand = RightHand(r);
  const glm::vec3 top = hand + glm::vec3(0.06f, 0.24f, 0.02f);
  Stick(l, hand - glm::vec3(0.01f, 0.04f, 0), top, 0.012f, gold);
  l.Add(Piece::Torso, Meshes::Sphere(0.05f, 4, 2),
        At(top + glm::vec3(0, 0.05f, 0), {0, 0, 0}, {1, 1.6f, 1}), crystal);
  Sparks(l, top + glm::vec3(0, 0.05f, 0), 0.12f, spark, 5);
  return l;
}

// A caped flyer: a long cape from the shoulders over the horse's rump, flicked up in the wind
// at its end, a mask, and a fist raised high.
Look CapedFlyer() {
  Look l("Horse_SuperWoman_Humanoid", HeroCoat(Hex(0xF0EEE8), Hex(0x2A2A30)));
  const Color suit = Hex(0x2A9A8A), cape = Hex(0xE05A18), lining = Hex(0x902A10),
              belt = Hex(0xF0D040), mask = Hex(0x1A1A1E);
  Rider r;
  r.top = r.sleeves = suit;
  r.bottom = suit;
  r.shoes = Hex(0xA02A4A);
  r.hair = Hex(0x2A1A10);
  r.hairStyle = Hair::Bun;
  r.arms = Arms::RightUp;
  AddRider(l, r, Hex(0x2A201A), cape);
  EyeBand(l, mask, 0.035f);
  l.Add(Piece::Head, Meshes::Box({0.185f, 0.05f, 0.1f}), At({0, 0.045f, 0.02f}), mask);
  l.Add(Piece::Torso, Meshes::Cylinder(0.125f, 0.035f, 8), At({0, 0.33f, -0.03f}), belt);
  l.Add(Piece::Torso, Meshes::Sphere(0.05f, 6, 4), At(RightHand(r)), suit);
  // The cape in two panels with a fold between them, wider than the horse.
  const glm::vec3 ls(-0.13f, 0.55f, -0.1f), rs(0.13f, 0.55f, -0.1f), lm(-0.28f, 0.32f, -0.42f),
      rm(0.28f, 0.35f, -0.42f), le(-0.38f, 0.3f, -0.86f), re(0.36f, 0.42f, -0.9f);
  for (const std::vector<glm::vec3>& panel :
       {std::vector{ls, rs, rm, lm}, std::vector{lm, rm, re, le}}) {
    l.Add(Piece::Torso, Panel(panel), glm::mat4(1), lining);
    l.Add(Piece::Torso, Panel(panel), At({0, 0.015f, 0}), cape);
  }
  return l;
}

// A vampire: a black cape with a tall stiff collar, slick hair with a point on the brow, a pale
// face with fangs, and a bat flying over the head.
Look Vampire() {
  Look l("Horse_Vampire_Humanoid", HeroCoat(Hex(0x1A1A1E), Hex(0x6A1018)));
  l.colours.markings = Hex(0xC01828);
  l.parts.eyes = false;
  for (float side : {-1.0f, 1.0f})
    l.Add(Piece::Head, Meshes::Box({0.03f, 0.04f, 0.04f}), At({side * 0.087f, 0.04f, 0.02f}),
          Hex(0xFF2030));
  const Color black = Hex(0x141418), red = Hex(0xB01828), pale = Hex(0xE8E4F0);
  Rider r;
  r.skin = pale;
  r.top = r.sleeves = black;
  r.bottom = black;
  r.shoes = black;
  r.hair = Hex(0x0A0A0C);
  r.eyes = red;
  r.arms = Arms::RightForward;
  AddRider(l, r, Hex(0x1A1A1E), red);
  l.Add(Piece::Torso, Meshes::Cone(0.03f, 0.05f, 4),
        At(kHead + glm::vec3(0, 0.07f, 0.085f), {160, 0, 0}), r.hair);
  for (float side : {-1.0f, 1.0f})
    l.Add(Piece::Torso, Meshes::Cone(0.008f, 0.025f, 4),
          At(kHead + glm::vec3(side * 0.018f, -0.055f, 0.085f), {180, 0, 0}), Color::White());
  l.Add(Piece::Torso, Meshes::Cone(0.05f, 0.07f, 3), At({0, 0.5f, 0.045f}, {180, 0, 0}), red);
  Cape(l, black, red, true);
  // The cape's longer fall over the horse's rump.
  l.Add(Piece::Torso,
        Panel({{-0.23f, 0.12f, -0.36f},
               {0.23f, 0.12f, -0.36f},
               {0.26f, -0.1f, -0.48f},
               {-0.26f, -0.1f, -0.48f}}),
        glm::mat4(1), black);
  // The bat: a small body and two spiky wings spread across.
  const glm::vec3 bat(0.08f, 0.98f, -0.06f);
  l.Add(Piece::Torso, Meshes::Sphere(0.035f, 6, 4), At(bat), black);
  for (float side : {-1.0f, 1.0f})
    l.Add(
        Piece::Torso,
        Panel({bat, bat + glm::vec3(side * 0.1f, 0.07f, 0), bat + glm::vec3(side * 0.2f, 0.02f, 0),
               bat + glm::vec3(side * 0.14f, -0.02f, 0), bat + glm::vec3(side * 0.07f, -0.04f, 0)}),
        glm::mat4(1), black);
  return l;
}

// An android: a white shell with a glowing visor and ear lights, seams on the body, and a small
// round drone hovering beside the head.
Look Android() {
  Look l("Horse_CyborgWoman_Humanoid", HeroCoat(Hex(0xE8E8EC), Hex(0x40B0D0)));
  const Color shell = Hex(0xF4F6F8), seam = Hex(0x3AB8E0), dark = Hex(0x2A3038),
              glow = Hex(0x70F0FF);
  TorsoBands(l, 2, 0.02f, seam, -0.25f, 0.25f);
  l.Add(Piece::Neck, Meshes::RoundedBox({0.04f, 0.34f, 0.08f}, 0.015f, 1), At({0, 0.04f, -0.09f}),
        glow);
  Rider r;
  r.skin = shell;
  r.top = r.sleeves = shell;
  r.bottom = Hex(0xD8DCE0);
  r.shoes = dark;
  r.hairStyle = Hair::None;
  r.eyes = glow;
  r.arms = Arms::Reins;
  AddRider(l, r, dark, seam);
  // The visor, the ear discs with their fins, a crown ridge.
  l.Add(Piece::Torso, Meshes::RoundedBox({0.17f, 0.05f, 0.06f}, 0.02f, 1),
        At(kHead + glm::vec3(0, 0.015f, 0.075f)), dark);
  l.Add(Piece::Torso, Meshes::Box({0.13f, 0.012f, 0.02f}), At(kHead + glm::vec3(0, 0.015f, 0.105f)),
        glow);
  for (float side : {-1.0f, 1.0f}) {
    l.Add(Piece::Torso, Meshes::Cylinder(0.045f, 0.03f, 10),
          At(kHead + glm::vec3(side * 0.1f, 0.0f, 0), {0, 0, 90}), seam);
    l.Add(Piece::Torso, Meshes::Box({0.014f, 0.11f, 0.035f}),
          At(kHead + glm::vec3(side * 0.115f, 0.04f, -0.06f), {-60, 0, side * -8.0f}), shell);
    l.Add(Piece::Torso, Meshes::Box({0.012f, 0.012f, 0.145f}), At({side * 0.112f, 0.43f, -0.03f}),
          seam);
  }
  l.Add(Piece::Torso, Meshes::RoundedBox({0.03f, 0.035f, 0.21f}, 0.012f, 1),
        At(kHead + glm::vec3(0, 0.1f, -0.015f)), seam);
  l.Add(Piece::Torso, Meshes::Box({0.226f, 0.014f, 0.146f}), At({0, 0.38f, -0.03f}), seam);
  // The drone: a ball with a ring round it and a glowing eye, over the right shoulder.
  const glm::vec3 drone(0.3f, 0.82f, 0.0f);
  l.Add(Piece::Torso, Meshes::Sphere(0.06f, 8, 6), At(drone), shell);
  Ring(l, At(drone, {0, 0, 15}), 0.1f, 0.01f, seam, 12);
  l.Add(Piece::Torso, Meshes::Sphere(0.025f, 6, 4), At(drone + glm::vec3(-0.01f, 0, 0.05f)), glow);
  return l;
}

// A necromancer: a deep hood over a dark face with green eyes, a tattered robe, bone spikes on the
// shoulders, and a staff crowned with a skull and a green glow.
Look Necromancer() {
  Look l("Horse_Necromancer_Humanoid", HeroCoat(Hex(0x2A2A2E), Hex(0x4A5A3A)));
  l.parts.eyes = false;
  for (float side : {-1.0f, 1.0f})
    l.Add(Piece::Head, Meshes::Box({0.03f, 0.04f, 0.04f}), At({side * 0.087f, 0.04f, 0.02f}),
          Hex(0x60FF60));
  const Color robe = Hex(0x262A22), hood = Hex(0x1E221C), bone = Hex(0xE4DCC4),
              glow = Hex(0x70FF70), wood = Hex(0x3A2A1E);
  Rider r;
  r.skin = Hex(0xC8D0B8);
  r.top = r.sleeves = robe;
  r.eyes = glow;
  r.hairStyle = Hair::None;
  r.robe = true;
  r.arms = Arms::RightHold;
  AddRider(l, r, Hex(0x1A1A1E), Hex(0x3A5A2A));
  Hood(l, hood, Hex(0x101210));
  for (float side : {-1.0f, 1.0f})
    l.Add(Piece::Torso, Meshes::Box({0.03f, 0.025f, 0.02f}),
          At(kHead + glm::vec3(side * 0.03f, 0.01f, 0.11f)), glow);
  // Ragged hem strips over the flanks.
  for (float side : {-1.0f, 1.0f})
    for (int i = 0; i < 3; ++i)
      l.Add(Piece::Torso, Meshes::Cone(0.035f, 0.1f, 3),
            At({side * 0.24f, -0.08f, -0.04f + 0.09f * i}, {180, 0, 0}), robe);
  // Bone spikes on the shoulders.
  for (float side : {-1.0f, 1.0f})
    for (int i = 0; i < 3; ++i) {
      const glm::vec3 base(side * (0.09f + 0.04f * i), 0.56f, -0.03f);
      l.Add(Piece::Torso, Meshes::Cone(0.022f, 0.1f - 0.02f * i, 4),
            Toward(base + glm::vec3(side * 0.02f, 0.04f, 0), {side * 0.4f, 1, 0}), bone);
    }
  // The staff: a dark shaft with a skull on top, a glow in its eyes and sparks round it.
  const glm::vec3 hand = RightHand(r);
  const glm::vec3 top = hand + glm::vec3(0.03f, 0.58f, 0);
  Stick(l, hand - glm::vec3(0, 0.3f, 0), top, 0.018f, wood);
  const glm::vec3 skull = top + glm::vec3(0, 0.07f, 0);
  l.Add(Piece::Torso, Meshes::Sphere(0.065f, 8, 6), At(skull), bone);
  l.Add(Piece::Torso, Meshes::Box({0.07f, 0.04f, 0.05f}), At(skull + glm::vec3(0, -0.05f, 0.02f)),
        bone);
  for (float side : {-1.0f, 1.0f})
    l.Add(Piece::Torso, Meshes::Box({0.022f, 0.022f, 0.02f}),
          At(skull + glm::vec3(side * 0.024f, 0.0f, 0.058f)), glow);
  Sparks(l, skull, 0.11f, glow, 4);
  return l;
}

// A zombie: green skin, messy hair, a torn shirt, arms reaching forwards and wide, bandages on
// the head and on the horse's legs.
Look Zombie() {
  Look l("Horse_Zombie_Humanoid", HeroCoat(Hex(0x6A6A5A), Hex(0x3A3A2E)));
  const Color green = Hex(0x8AB070), shirt = Hex(0x6A7A9A), rag = Hex(0xE8E0C8),
              torn = Hex(0x4A5A7A), dark = Hex(0x3A2A2A);
  LegBands(l, {0.35f, 0.6f}, 0.05f, rag);
  TorsoSpots(l, 5, 0.14f, Hex(0x4A4A3A), 21);
  Rider r;
  r.skin = green;
  r.top = shirt;
  r.sleeves = green;
  r.bottom = Hex(0x4A3A2A);
  r.shoes = dark;
  r.hair = Hex(0x2A2A1A);
  r.hairStyle = Hair::Spiky;
  r.eyes = Hex(0xF0F0C0);
  r.arms = Arms::Reach;
  AddRider(l, r, Hex(0x3A2A1E), Hex(0x5A5A4A));
  // Torn sleeves' ends, the shirt's ragged hem, a patch.
  for (float side : {-1.0f, 1.0f})
    l.Add(Piece::Torso, Meshes::Cylinder(0.045f, 0.05f, 5),
          Toward({side * 0.17f, 0.5f, 0.04f}, {side * 0.3f, 0, 0.8f}), shirt);
  for (int i = 0; i < 5; ++i)
    l.Add(Piece::Torso, Meshes::Cone(0.03f, 0.06f, 3),
          At({-0.09f + 0.045f * i, 0.29f, 0.045f}, {180, 0, 0}), torn);
  l.Add(Piece::Torso, Meshes::Box({0.07f, 0.07f, 0.012f}), At({-0.05f, 0.46f, 0.045f}, {0, 0, 15}),
        Hex(0x9A6A3A));
  // The bandage round the head, tails hanging, and one bigger eye.
  l.Add(Piece::Torso, Meshes::Cylinder(0.106f, 0.04f, 10),
        At(kHead + glm::vec3(0, 0.045f, 0), {0, 0, 14}), rag);
  l.Add(Piece::Torso, Meshes::Box({0.03f, 0.12f, 0.012f}),
        At(kHead + glm::vec3(-0.1f, -0.02f, -0.02f), {0, 0, -10}), rag);
  l.Add(Piece::Torso, Meshes::Sphere(0.03f, 6, 4), At(kHead + glm::vec3(0.036f, 0.012f, 0.088f)),
        Hex(0xF0F0C0));
  l.Add(Piece::Torso, Meshes::Box({0.06f, 0.012f, 0.01f}), At(kHead + glm::vec3(0, -0.05f, 0.095f)),
        dark);
  return l;
}

// An alien: a big bald head with huge black eyes and two antennae, a silver suit, a ray gun, and
// a little flying saucer hovering over the horse's rump.
Look Alien() {
  Look l("Horse_Alien_Humanoid", HeroCoat(Hex(0xA0A0B0), Hex(0x60C060)));
  const Color skin = Hex(0x80D070), suit = Hex(0xC0C8D0), black = Hex(0x101014),
              saucer = Hex(0xB8C0C8), glow = Hex(0xF0F060), red = Hex(0xF03030);
  l.Add(Piece::Head, Meshes::Box({0.185f, 0.03f, 0.06f}), At({0, 0.04f, 0.02f}), glow);
  Rider r;
  r.skin = skin;
  r.top = r.sleeves = suit;
  r.bottom = suit;
  r.shoes = Hex(0x5A6A7A);
  r.hairStyle = Hair::None;
  r.eyes = black;
  r.headRadius = 0.13f;
  r.arms = Arms::RightForward;
  AddRider(l, r, Hex(0x4A5A6A), Hex(0x3A8A4A));
  // The head: taller at the top, two large slanted eyes, antennae with balls on.
  l.Add(Piece::Torso, Meshes::Sphere(0.13f, 8, 6),
        At(kHead + glm::vec3(0, 0.07f, -0.02f), {0, 0, 0}, {1, 0.9f, 1}), skin);
  for (float side : {-1.0f, 1.0f}) {
    l.Add(
        Piece::Torso, Meshes::Sphere(0.045f, 8, 5),
        At(kHead + glm::vec3(side * 0.055f, 0.02f, 0.1f), {0, 0, side * -30.0f}, {1, 0.55f, 0.5f}),
        black);
    const glm::vec3 root = kHead + glm::vec3(side * 0.06f, 0.17f, -0.02f);
    const glm::vec3 tip = root + glm::vec3(side * 0.1f, 0.17f, 0);
    Stick(l, root, tip, 0.01f, skin);
    l.Add(Piece::Torso, Meshes::Sphere(0.03f, 6, 4), At(tip), glow);
  }
  l.Add(Piece::Torso, Meshes::Cylinder(0.06f, 0.04f, 8), At({0, 0.57f, -0.03f}), Hex(0x3A8A4A));
  // The ray gun in the outstretched hand.
  const glm::vec3 hand = RightHand(r);
  l.Add(Piece::Torso, Meshes::Box({0.04f, 0.08f, 0.05f}), At(hand + glm::vec3(0, -0.03f, 0)),
        Hex(0x5A6A7A));
  l.Add(Piece::Torso, Meshes::Cylinder(0.03f, 0.15f, 8),
        At(hand + glm::vec3(0, 0.02f, 0.07f), {90, 0, 0}), saucer);
  for (float z : {0.03f, 0.07f, 0.11f})
    l.Add(Piece::Torso, Meshes::Cylinder(0.045f, 0.012f, 8),
          At(hand + glm::vec3(0, 0.02f, z), {90, 0, 0}), red);
  // The saucer: a flat dome hovering over the rump, a bubble on top and lights round its rim.
  const glm::vec3 ufo(0, 0.72f, -0.42f);
  l.Add(Piece::Torso, Meshes::Sphere(0.2f, 10, 4), At(ufo, {0, 0, 0}, {1, 0.22f, 1}), saucer);
  l.Add(Piece::Torso, Meshes::Sphere(0.08f, 8, 4), At(ufo + glm::vec3(0, 0.04f, 0)), Hex(0x90E0F0));
  for (int i = 0; i < 6; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 6.0f;
    l.Add(Piece::Torso, Meshes::Sphere(0.018f, 4, 2),
          At(ufo + glm::vec3(std::cos(a) * 0.19f, -0.01f, std::sin(a) * 0.19f)), glow);
  }
  return l;
}

}  // namespace

void AddHeroLooks(LookList& out) {
  for (auto make : {Bomber, Ninja, SpaceKnight, CatBurglar, Cyborg, Amazon, CatRider, Enchantress,
                    CapedFlyer, Vampire, Android, Necromancer, Zombie, Alien})
    out.push_back(make());
}

}  // namespace Horse::Skins
