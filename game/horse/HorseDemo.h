#pragma once
// A flat field with one horse, for trying out the jump: horsegame --scene horse-demo --taps ...
// The horse travels towards -z. With the catalogue's values, taps at
// 0.5,2.3,4.1,5.9,7.9,9.6,11.5,13.3 take it past z = -20 without a fall; tapping to a fixed
// rhythm does not (the timing of each tap decides how the somersault lands).
namespace engine {
class Engine;
}

namespace Horse {
void BuildHorseDemo(engine::Engine& engine);
}
