// Other animals on the horse's rig.
#include "game/horse/skins/Kit.h"
#include "game/horse/skins/SkinLooks.h"

namespace Horse::Skins {
namespace {

using namespace Kit;
using namespace Rig;

Look Bone() {
  return Look("Horse_Bone", {Hex(0xEDE8D8), Hex(0xC9C2AE), Hex(0x3A3630), Hex(0xFFFFFF), false});
}
Look Deer() {
  return Look("Horse_Deer", {Hex(0xA8703E), Hex(0x6B4424), Hex(0x2A1E16), Hex(0xF2E6D2), false});
}
Look Pig() {
  return Look("Horse_Pig", {Hex(0xF5B5B8), Hex(0xE89098), Hex(0x9A5A60), Hex(0xFFD8DA), false});
}
Look Kangaroo() {
  return Look("Horse_Kangaroo",
              {Hex(0xC08050), Hex(0x8A5530), Hex(0x3A2618), Hex(0xF0D8B8), false});
}
Look Sheep() {
  return Look("Horse_Sheep", {Hex(0xF4F1E8), Hex(0xDCD6C6), Hex(0x2A2A2A), Hex(0xFFFFFF), false});
}
Look Lion() {
  return Look("Horse_Lion", {Hex(0xD9A441), Hex(0x8A4A1A), Hex(0x4A2A10), Hex(0xF2D8A0), false});
}
Look Giraffe() {
  return Look("Horse_Giraffe", {Hex(0xF0C060), Hex(0x7A4A20), Hex(0x4A3018), Hex(0xFFF0C8), false});
}
Look Dragon() {
  return Look("Horse_Dragon", {Hex(0x3E9A4A), Hex(0xC83A2A), Hex(0x1E3A22), Hex(0xE8D060), false});
}
Look Trex() {
  return Look("Horse_Trex", {Hex(0x6E8A3A), Hex(0x4A5E26), Hex(0x2A3418), Hex(0xD8D8A0), false});
}

}  // namespace

void AddAnimalLooks(LookList& out) {
  for (auto make : {Bone, Deer, Pig, Kangaroo, Sheep, Lion, Giraffe, Dragon, Trex})
    out.push_back(make());
}

}  // namespace Horse::Skins
