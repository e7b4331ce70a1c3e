#pragma once
// The templates "HorseCart" and "Tractor". Needs the horse templates' builder (the horse cart
// has a horse of its own).
namespace Obstacles {

class ObstacleTemplates;
void RegisterCartTemplates(ObstacleTemplates& templates);

}  // namespace Obstacles
