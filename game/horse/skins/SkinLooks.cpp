/*
 * Passes one list through the four group functions in turn and returns it.
 */
#include "game/horse/skins/SkinLooks.h"

namespace Horse::Skins {

LookList AllLooks() {
  LookList out;
  AddHorseLooks(out);
  AddAnimalLooks(out);
  AddRiderLooks(out);
  AddHeroLooks(out);
  return out;
}

}  // namespace Horse::Skins
