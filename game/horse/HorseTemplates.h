#pragma once
// The horse templates, one per skin, registered with the engine by name: every look of
// skins/SkinLooks.h on the one rig, plus a figure of each (its drawn meshes at the rig's rest
// pose, no bodies) for pictures such as the skin icons.
#include <string>

#include "game/economy/Skin.h"
#include "game/horse/skins/Look.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Horse {

inline constexpr const char* kDefaultHorseTemplate = "Horse_Default";

// A skin's horse template, the name its look and its catalogue entry give: "Horse_Zebra",
// "Horse_Naruto_Humanoid".
std::string SkinTemplateName(Managers::ShopManager::Skin skin);
// The figure template of a horse template: "Horse_Zebra" -> "Horse_Zebra_Figure".
std::string FigureTemplateName(const std::string& model);

// Builds a horse, the rig dressed in the given meshes, under `root` (the template's root).
void BuildHorse(engine::GameObject& root, const Skins::PieceMeshes& meshes);
// The standard horse in other colours (an obstacle's horse).
void BuildHorse(engine::GameObject& root, const HorseSkinLook& colours);
// The drawn meshes alone, each piece at its rest pose under "Rig", facing -z: nothing moves,
// collides or animates.
void BuildFigure(engine::GameObject& root, const Skins::PieceMeshes& meshes);
// A horse and a figure template for every skin; a look is made on its template's first use.
void RegisterHorseTemplates(engine::Engine& engine);

}  // namespace Horse
