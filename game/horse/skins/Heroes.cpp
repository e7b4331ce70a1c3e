// Riders of tales, films and games on the standard horse.
#include "game/horse/skins/Kit.h"
#include "game/horse/skins/Rider.h"
#include "game/horse/skins/SkinLooks.h"

namespace Horse::Skins {
namespace {

using namespace Kit;

// A rider in the given clothes and skin on a horse of the given coat.
Look Plain(const char* model, Color coat, Color top, Color bottom, Color hair,
           Color skin = Hex(0xF5C8A0)) {
  Look l(model, {coat, Mix(coat, Color::Black(), 0.6f), Hex(0x2A2420), Hex(0xF2ECE0), false});
  Riders::Rider r;
  r.skin = skin;
  r.top = r.sleeves = top;
  r.bottom = bottom;
  r.hair = hair;
  Riders::AddRider(l, r, Hex(0x3A2A1E), Mix(top, Color::White(), 0.3f));
  return l;
}

}  // namespace

void AddHeroLooks(LookList& out) {
  out.push_back(
      Plain("Horse_Jinx_Humanoid", Hex(0x3A3A4A), Hex(0xE050A0), Hex(0x6A3AA0), Hex(0x3A7AE0)));
  out.push_back(
      Plain("Horse_Naruto_Humanoid", Hex(0x8A5A34), Hex(0xF08020), Hex(0x2A2A4A), Hex(0xF0D040)));
  out.push_back(
      Plain("Horse_Jedi_Humanoid", Hex(0xD8C8A8), Hex(0xA88A60), Hex(0x5A4030), Hex(0x5A3A20)));
  out.push_back(
      Plain("Horse_LadyCat_Humanoid", Hex(0x1E1E22), Hex(0x2A2A30), Hex(0x2A2A30), Hex(0x1A1A1A)));
  out.push_back(Plain("Horse_CyborgMan_Humanoid", Hex(0x6A6A70), Hex(0x8A9AA8), Hex(0x4A5A68),
                      Hex(0x2A2A2A), Hex(0xB8C0C8)));
  out.push_back(Plain("Horse_WonderWoman_Humanoid", Hex(0xF2F0EA), Hex(0xC82030), Hex(0x2040A0),
                      Hex(0x1A1A1A)));
  out.push_back(
      Plain("Horse_Cat_Humanoid", Hex(0xE0A060), Hex(0xF0A040), Hex(0xF0E0C8), Hex(0xE08030)));
  out.push_back(Plain("Horse_Enchantress_Humanoid", Hex(0x4A3A6A), Hex(0x8A40C0), Hex(0x4A2A6A),
                      Hex(0xF0E0A0)));
  out.push_back(Plain("Horse_SuperWoman_Humanoid", Hex(0x7A4A2A), Hex(0x2050C0), Hex(0xD02030),
                      Hex(0x1A1A1A)));
  out.push_back(Plain("Horse_Vampire_Humanoid", Hex(0x1A1A1E), Hex(0x1A1A1A), Hex(0x1A1A1A),
                      Hex(0x0A0A0A), Hex(0xE8E4F0)));
  out.push_back(Plain("Horse_CyborgWoman_Humanoid", Hex(0xD8D8DC), Hex(0xE0E4EA), Hex(0x3AA0C0),
                      Hex(0xF0F0F0), Hex(0xC8D0D8)));
  out.push_back(Plain("Horse_Necromancer_Humanoid", Hex(0x2A2A2E), Hex(0x2A4A2A), Hex(0x1A2A1A),
                      Hex(0x3A3A3A), Hex(0xD0D8C8)));
  out.push_back(Plain("Horse_Zombie_Humanoid", Hex(0x6A6A5A), Hex(0x5A6A8A), Hex(0x4A3A2A),
                      Hex(0x2A2A1A), Hex(0x8AB070)));
  out.push_back(Plain("Horse_Alien_Humanoid", Hex(0xA0A0B0), Hex(0xC0C8D0), Hex(0x8A90A0),
                      Hex(0x70C060), Hex(0x80D070)));
}

}  // namespace Horse::Skins
