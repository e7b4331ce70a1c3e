#pragma once
// Physics layers of the game. The horse's touch sensors only need to meet the world: keeping them
// away from the horse's own bodies spares the physics a dozen always-overlapping pairs per step.
// The rig's bodies do not meet each other either: the joint limits keep the limbs apart, and the
// pairs between them (and their continuous-collision sweeps) were a quarter of a level's cost.
// A second horse that must collide with the player's (a cart's horse) goes on another layer.
namespace engine {
class Engine;
}

namespace Layers {

inline constexpr int kDefault = 0;
inline constexpr int kHorse = 8;        // the rig's solid bodies
inline constexpr int kHorseSensor = 9;  // the rig's trigger sensors
// Volumes that only queries see (where a horse must not be spawned): they meet nothing else.
inline constexpr int kObstacleZone = 10;
// Trigger volumes that look for the horse alone: they meet only the horse's layers.
inline constexpr int kHorseDetector = 11;

// Sets the game's collision matrix on the engine's physics world.
void Configure(engine::Engine& engine);

}  // namespace Layers
