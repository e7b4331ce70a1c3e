/*
 * Turns trigger contacts of single horse pieces into two group events, top and bottom, that tell
 * ground from obstacle. Each sensor raises its own event with its transform, and the lambdas
 * subscribed in Awake pass it on with the matching ColliderType. Subscribing happens once, so both
 * sensor lists must be filled before Awake.
 */
#include "game/horse/HorseColliders.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/obstacles/ObstacleContracts.h"

namespace Horse {

void HorseBodyCollider::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& object = other.gameObject();
  if (object.CompareTag(kGroundTag)) {
    TouchGroundEvent.Raise(transform());
  } else if (object.CompareTag(kObstacleTag)) {
    TouchObstacleEvent.Raise(transform());
  } else if (auto* collectable = object.GetComponent<Obstacles::ICollectable>()) {
    collectable->Collect();
  }
}

void HorsePlayerControlCollider::Awake() {
  auto subscribe = [this](const engine::Handle<HorseBodyCollider>& handle, bool top) {
    HorseBodyCollider* sensor = handle.Get();
    if (!sensor) return;
    // The reference names a member of this component, not a local, so the lambdas may keep it
    // after this call.
    auto& event = top ? TouchTopEvent : TouchBotEvent;
    _sensorTouches.emplace_back(sensor->TouchGroundEvent, *this, [&event](engine::Transform&) {
      event.Raise(ColliderType::Ground);
    });
    _sensorTouches.emplace_back(sensor->TouchObstacleEvent, *this, [&event](engine::Transform&) {
      event.Raise(ColliderType::Obstacle);
    });
  };
  for (const auto& sensor : botColliders) subscribe(sensor, false);
  for (const auto& sensor : topColliders) subscribe(sensor, true);
}

void HorsePlayerControlCollider::ForceTouchObstacle() {
  TouchTopEvent.Raise(ColliderType::Obstacle);
}

}  // namespace Horse
