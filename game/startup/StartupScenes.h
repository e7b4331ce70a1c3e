#pragma once
// The scenes of the start: "Bootstrap" (the surviving services, the advertising start and its
// paced bar), "Start" (analytics, the service objects made at start, the route to the first
// level) and "Load" (the loading view between every two scenes).
#include <string>

namespace engine {
class Engine;
}

namespace Game::Startup {

constexpr const char* kBootstrapScene = "Bootstrap";
constexpr const char* kStartScene = "Start";

// The bootstrap's view and its bootstrapper; the services are made before it.
void BuildBootstrapScene(engine::Engine& engine);
// The start routing; `route`, when not empty, is the scene it loads in place of the level.
void BuildStartScene(engine::Engine& engine, const std::string& route);
// The loading scene: its window and bar.
void BuildLoadScene(engine::Engine& engine);

}  // namespace Game::Startup
