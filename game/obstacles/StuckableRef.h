#pragma once
// The horse piece an obstacle caught: a reference to its IStuckable that reads absent once the
// piece is gone (the interface is no object of its own, so its component carries the handle).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/obstacles/ObstacleContracts.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace Obstacles {

struct StuckableRef {
  engine::Handle<engine::Component> owner;
  IStuckable* stuckable = nullptr;

  // The first live catchable component of `piece`; empty when it has none.
  static StuckableRef Of(engine::GameObject& piece);
  IStuckable* Get() const { return owner ? stuckable : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = StuckableRef(); }
};

}  // namespace Obstacles
