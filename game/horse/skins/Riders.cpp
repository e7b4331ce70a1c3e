// Riders of work and play on the standard horse.
#include "game/horse/skins/Kit.h"
#include "game/horse/skins/Rider.h"
#include "game/horse/skins/SkinLooks.h"

namespace Horse::Skins {
namespace {

using namespace Kit;

// A rider in the given clothes on a horse of the given coat.
Look Plain(const char* model, Color coat, Color top, Color bottom, Color hair) {
  Look l(model, {coat, Mix(coat, Color::Black(), 0.6f), Hex(0x2A2420), Hex(0xF2ECE0), false});
  Riders::Rider r;
  r.top = r.sleeves = top;
  r.bottom = bottom;
  r.hair = hair;
  Riders::AddRider(l, r, Hex(0x5A3A24), Mix(top, Color::White(), 0.3f));
  return l;
}

}  // namespace

void AddRiderLooks(LookList& out) {
  out.push_back(
      Plain("Horse_Farmer1_Humanoid", Hex(0x8A5A34), Hex(0xC8402E), Hex(0x3A5A9A), Hex(0x6B4424)));
  out.push_back(
      Plain("Horse_Farmer2_Humanoid", Hex(0x6E4A2E), Hex(0x5E8A3A), Hex(0x7A6A4A), Hex(0xC8A060)));
  out.push_back(
      Plain("Horse_Sage_Humanoid", Hex(0xE8E4DC), Hex(0x3A3A8A), Hex(0x3A3A8A), Hex(0xE0E0E0)));
  out.push_back(
      Plain("Horse_Female_Humanoid", Hex(0xB07A45), Hex(0xE86AA0), Hex(0x2A3A6A), Hex(0xE0B050)));
  out.push_back(
      Plain("Horse_Pirate_Humanoid", Hex(0x2E2A28), Hex(0xF0E8D8), Hex(0x2A2A3A), Hex(0x1A1A1A)));
  out.push_back(
      Plain("Horse_Business_Humanoid", Hex(0x5A4030), Hex(0x2A2E3A), Hex(0x2A2E3A), Hex(0x3A2A1A)));
  out.push_back(
      Plain("Horse_Punk_Humanoid", Hex(0x3A3A3A), Hex(0x1A1A1A), Hex(0x3A4A8A), Hex(0x40E040)));
  out.push_back(
      Plain("Horse_Knight_Humanoid", Hex(0xF2F0EA), Hex(0xA8B0BA), Hex(0x6B7380), Hex(0x6B4424)));
  out.push_back(Plain("Horse_Scientist_Humanoid", Hex(0x9A9A9A), Hex(0xFAFAFA), Hex(0x4A4A5A),
                      Hex(0x8A8A8A)));
  out.push_back(
      Plain("Horse_Skater_Humanoid", Hex(0xC08040), Hex(0xF0C030), Hex(0x3A6AC0), Hex(0x2A1A10)));
}

}  // namespace Horse::Skins
