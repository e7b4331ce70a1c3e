#pragma once
// Every skin's look, gathered from one file per group of looks. A group adds its looks, each
// named by its template; the catalogue (assets/config/HorseResources.json) names the template
// of every skin. To add a look: write it in its group's file (or a new group's, added to
// AllLooks) and point the skin's catalogue entry at its name.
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
