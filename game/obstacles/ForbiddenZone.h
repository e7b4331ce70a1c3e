#pragma once
// Where an obstacle's safe spawn spot is asked for: a volume on the layer
// `Layers::kObstacleZone` (seen by the spawn check's queries, meeting nothing else) forwarding to
// the obstacle's controller. A vehicle's zone rides with it while the controller stays.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/obstacles/IForbiddenPosition.h"

namespace Obstacles {

class ForbiddenZone : public engine::Component, public IForbiddenPosition {
 public:
  engine::Handle<engine::Component> controller;  // an IForbiddenPosition

  engine::Transform* GetNotForbiddenPosition() const override {
    auto* forbidden = dynamic_cast<IForbiddenPosition*>(controller.Get());
    return forbidden ? forbidden->GetNotForbiddenPosition() : nullptr;
  }
};

}  // namespace Obstacles
