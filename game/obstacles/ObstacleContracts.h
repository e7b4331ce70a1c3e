#pragma once
// What obstacles and the horse agree on: status effects, bounces and pick-ups. The obstacle
// families implement and call these; the horse implements the first two.
#include <cstdint>

namespace Obstacles {

enum class StatusEffect : std::int32_t { Default = 0, Spike = 1 };

class IAvailableToStatusEffect {
 public:
  virtual ~IAvailableToStatusEffect() = default;
  virtual void SetEffect(StatusEffect statusEffect) = 0;
};

class ITrampolinable {
 public:
  virtual ~ITrampolinable() = default;
  virtual void Trampoline(float jumpMultiplier) = 0;
};

// A pick-up, collected by the horse's touch sensors.
class ICollectable {
 public:
  virtual ~ICollectable() = default;
  virtual void Collect() = 0;
};

}  // namespace Obstacles
