#pragma once
// The horse templates, one per skin, registered with the engine by name.
#include <string>

#include "engine/core/Color.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Horse {

// The look of one skin; the rig is the same for every skin.
struct HorseSkinLook {
  engine::Color coat{0.55f, 0.33f, 0.18f, 1};
  engine::Color mane{0.18f, 0.1f, 0.06f, 1};
  engine::Color hooves{0.12f, 0.1f, 0.09f, 1};
  engine::Color markings{0.95f, 0.92f, 0.86f, 1};
  bool hasBlaze = true;   // white stripe on the face
  bool hasSocks = false;  // white lower legs
};

inline constexpr const char* kDefaultHorseTemplate = "Horse_Default";

// Builds a horse of the given look under `root` (the template's root object).
void BuildHorse(engine::GameObject& root, const HorseSkinLook& look);
void RegisterHorseTemplates(engine::Engine& engine);

}  // namespace Horse
