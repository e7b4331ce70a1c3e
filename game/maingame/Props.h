#pragma once
// Object templates of the track that are not obstacles: pick-ups, scenery and the finish arch.
namespace engine {
class Engine;
}

namespace Game::MainGame {

// Registers "Coin", "Key", "FinishArch", "Tree", "PineTree", "Rock", "Fence", "Cactus_Deco",
// "Bush" and "Hay".
void RegisterProps(engine::Engine& engine);

}  // namespace Game::MainGame
