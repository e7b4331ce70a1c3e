#pragma once
// The templates "Cactus" and "FarmSpike".
namespace Obstacles {

class ObstacleTemplates;
void RegisterSpikeTemplates(ObstacleTemplates& templates);

}  // namespace Obstacles
