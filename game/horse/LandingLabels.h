#pragma once
// The look of the landing labels until they become interface text: a coloured plate that faces
// the camera, pops up on "Start" and shrinks away again.
#include "engine/core/Color.h"

namespace engine {
class Engine;
class Transform;
}  // namespace engine

namespace Horse {

class LandingNotificationItem;

LandingNotificationItem& CreateLandingLabel(engine::Engine& engine, engine::Transform& parent,
                                            engine::Color color);

}  // namespace Horse
