#pragma once
// Wires the advertising code into the game: the provider and popup templates, the services that
// outlive scenes (simulated device, connection monitor, ads service, the interstitial launcher),
// and the developers' test screen.
namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace AdsSystem {

// The provider and popup templates, and the input guard of full-screen adverts (a subsystem:
// call before the first frame).
void RegisterAdsTemplates(engine::Engine& engine);
// Adds the advertising services; `services` is the game's surviving services object.
void AddAdsServices(engine::Engine& engine, engine::GameObject& services);
// The test screen: every advertising operation on a button (horsegame --scene ads-test).
void BuildAdsTestScreen(engine::Engine& engine);

}  // namespace AdsSystem
