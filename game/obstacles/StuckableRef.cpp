/*
 * Finds a piece's catch interface by casting its live components in turn, and pairs the interface
 * pointer with its component's handle.
 */
#include "game/obstacles/StuckableRef.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Obstacles {

StuckableRef StuckableRef::Of(engine::GameObject& piece) {
  StuckableRef ref;
  for (const auto& c : piece.components()) {
    if (!c->IsAlive()) continue;
    if (auto* s = dynamic_cast<IStuckable*>(c.get())) {
      ref.owner = c.get();
      ref.stuckable = s;
      break;
    }
  }
  return ref;
}

}  // namespace Obstacles
