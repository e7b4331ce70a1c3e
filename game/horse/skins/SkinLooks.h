#pragma once
// Every skin's look, gathered from one file per group of looks. A group adds its looks, each
// named by its skin's template (SkinTemplateName: "Horse_" and the skin's code name), which the
// catalogue (assets/config/HorseResources.json) names too. To change a look: edit it in its
// group's file; a new group's file adds its function to AllLooks.
#include <vector>

#include "game/horse/skins/Look.h"

namespace Horse::Skins {

using LookList = std::vector<Look>;

void AddHorseLooks(LookList& out);   // Horses.cpp: breeds, dressed and made-up horses
void AddAnimalLooks(LookList& out);  // Animals.cpp: other animals on the horse's rig
void AddRiderLooks(LookList& out);   // Riders.cpp: people of work and play on horseback
void AddHeroLooks(LookList& out);    // Heroes.cpp: riders of tales, films and games

LookList AllLooks();

}  // namespace Horse::Skins
