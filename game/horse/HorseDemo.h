#pragma once
// A flat field with one horse, for trying out the jump: horsegame --scene horse-demo --taps ...
namespace engine {
class Engine;
}

namespace Horse {
void BuildHorseDemo(engine::Engine& engine);
}
