#pragma once
// A scene that shows what the renderer does: a lit ground with a path and scenery, bodies that
// drop and bounce (a small fall-and-bounce motion of the demo's own, standing in for rigid
// bodies), a repeating particle burst and an animated figure driven by an animation controller.
namespace engine {
class Engine;
}

namespace engine::render {

// Builds the scene's objects into the engine (a scene builder).
void BuildRenderDemo(Engine& engine);

}  // namespace engine::render
