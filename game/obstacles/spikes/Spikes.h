#pragma once
// The bouncing obstacles: a horse piece that hits a cactus or a farm spike trap is thrown up by a
// jump of its own times a multiplier; the obstacle squashes, springs back and rests a moment.
// The cactus also leaves its spines in the horse and counts toward the cactus quest.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
struct Collision;
class Transform;
}  // namespace engine

namespace Obstacles {

class ObstacleCollisionCollider;

// What the two controllers share: the rest timer and the squash.
class TrampolineObstacle : public engine::Component {
 public:
  float trampolineMultiplier = 1.5f;
  float trampolineTimerSec = 1;
  // The transform that squashes (the model); its own when unset.
  engine::Handle<engine::GameObject> squashTarget;

  float trampolineTimer() const { return _trampolineTimer; }
  const glm::vec3& defaultScale() const { return _defaultScale; }

  void Awake() override;
  void Update() override;

 protected:
  // Listens to `collider` for this controller's life.
  void Listen(ObstacleCollisionCollider* collider);
  virtual void OnPlayerContact(const engine::Collision& collision) = 0;
  void Squash();
  engine::Transform& SquashTransform() const;

  float _trampolineTimer = 0;
  glm::vec3 _defaultScale{1};

 private:
  engine::ScopedSubscription _contact;
};

class CactusController : public TrampolineObstacle {
 public:
  engine::Handle<ObstacleCollisionCollider> cactusCollider;
  void Awake() override;

 protected:
  void OnPlayerContact(const engine::Collision& collision) override;
};

class FarmSpikeController : public TrampolineObstacle {
 public:
  engine::Handle<ObstacleCollisionCollider> spikeCollider;
  void Awake() override;

 protected:
  void OnPlayerContact(const engine::Collision& collision) override;
};

}  // namespace Obstacles
