#pragma once
// The horse's touch sensors and their grouping into back (top) and underside (bottom).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace Horse {

// What a sensor group touched.
enum class ColliderType : std::int32_t { Obstacle = 0, Ground = 1 };

// A trigger-enabled collider on a horse piece: reports entering the ground or an obstacle and
// collects pick-ups.
class HorseBodyCollider : public engine::Component {
 public:
  static constexpr const char* kGroundTag = "Ground";
  static constexpr const char* kObstacleTag = "Obstacle";

  engine::Event<engine::Transform&> TouchGroundEvent;
  engine::Event<engine::Transform&> TouchObstacleEvent;

  void OnTriggerEnter(engine::Collider& other) override;
};

class HorsePlayerControlCollider : public engine::Component {
 public:
  std::vector<engine::Handle<HorseBodyCollider>> topColliders;  // back and head side
  std::vector<engine::Handle<HorseBodyCollider>> botColliders;  // hooves and underside

  engine::Event<ColliderType> TouchTopEvent;
  engine::Event<ColliderType> TouchBotEvent;

  // As if the back had touched an obstacle (a road vehicle hitting the horse).
  void ForceTouchObstacle();

  void Awake() override;

 private:
  std::vector<engine::ScopedSubscription> _sensorTouches;
};

}  // namespace Horse
