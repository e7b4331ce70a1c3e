#pragma once
// The template "Windmill".
namespace Obstacles {

class ObstacleTemplates;
void RegisterWindmillTemplates(ObstacleTemplates& templates);

}  // namespace Obstacles
