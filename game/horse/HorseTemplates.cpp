#include "game/horse/HorseTemplates.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace Horse {

void BuildHorse(engine::GameObject& /*root*/, const HorseSkinLook& /*look*/) {}

void RegisterHorseTemplates(engine::Engine& engine) {
  engine.templates().Register(kDefaultHorseTemplate,
                              [](engine::GameObject& root) { BuildHorse(root, HorseSkinLook{}); });
}

}  // namespace Horse
