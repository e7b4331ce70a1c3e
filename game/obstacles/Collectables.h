#pragma once
// Pick-ups on the track: coins and bonus-game keys, collected by the horse's touch sensors.
#include <cstdint>

#include "engine/core/Engine.h"
#include "game/obstacles/ObstacleContracts.h"

namespace Obstacles {

class GoldCollectable : public engine::Component, public ICollectable {
 public:
  std::int32_t currencyCount = 100;
  // Once: the pick-up deactivates, so several sensors in one step collect it only once.
  void Collect() override;
};

class KeyCollectable : public engine::Component, public ICollectable {
 public:
  void Collect() override;
};

// Turns its object about y, so pick-ups catch the eye.
class Spin : public engine::Component {
 public:
  float degreesPerSecond = 120;
  void Update() override {
    transform().Rotate({0, degreesPerSecond * engine().time().deltaTime(), 0});
  }
};

}  // namespace Obstacles
