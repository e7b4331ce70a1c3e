#pragma once
// What obstacles and the horse agree on: status effects, bounces, catches, blasts and pick-ups.
// The obstacle families implement and call these; the horse implements the bounce, the status
// effect and the catch.
#include <cstdint>

#include "engine/core/Event.h"

namespace engine {
class Rigidbody;
}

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

// A horse piece an obstacle can catch: a fixed joint holds the horse to the obstacle's body
// until the player's next tap or the obstacle lets go.
class IStuckable {
 public:
  virtual ~IStuckable() = default;
  engine::Event<> StuckEvent;    // caught
  engine::Event<> UnStuckEvent;  // released (raised by every DisableStuck)
  virtual void PositionStickTo(engine::Rigidbody* stickTo) = 0;
  virtual void DisableStuck() = 0;
  // Held by a joint right now.
  virtual bool IsStuck() const = 0;
};

// Something an explosion affects (breakables, barrels, people).
class IExplodable {
 public:
  virtual ~IExplodable() = default;
  virtual void ExplodeAffect() = 0;
};

// A pick-up, collected by the horse's touch sensors.
class ICollectable {
 public:
  virtual ~ICollectable() = default;
  virtual void Collect() = 0;
};

}  // namespace Obstacles
