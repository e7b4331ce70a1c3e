#pragma once
// The landing labels: a coloured plate with the grade's word in white blocks, which faces the
// camera, pops up on "Start" and shrinks away again.
#include <string>

#include "engine/core/Color.h"

namespace engine {
class Engine;
class Transform;
}  // namespace engine

namespace Horse {

class LandingNotificationController;
class LandingNotificationItem;

// One label showing the text of `textKey` in the current language.
LandingNotificationItem& CreateLandingLabel(engine::Engine& engine, engine::Transform& parent,
                                            engine::Color color, const std::string& textKey);

// The three grade labels (excellent, headshot, backside) under the controller's object.
void CreateLandingLabels(engine::Engine& engine, LandingNotificationController& notification);

}  // namespace Horse
