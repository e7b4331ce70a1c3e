#pragma once
// Vehicles that give the horse a ride: a catch on the vehicle's body fixes the horse to it, and
// the vehicle drives straight to its finish point, where it lets the horse go. The horse cart is
// pulled by a horse of its own: touching that horse stops the cart for good and the cart horse
// collapses. The tractor fires authored events at the start and the end of the ride.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/obstacles/IForbiddenPosition.h"
#include "game/obstacles/StuckableRef.h"
#include "game/sound/SoundType.h"

namespace engine {
class Collider;
class Rigidbody;
struct Collision;
namespace animation {
class Animator;
}
}  // namespace engine
namespace Horse {
class HorseModel;
}

namespace Obstacles {

class ObstacleCollisionCollider;
class ObstacleTriggerCollider;
class ObstacleVibrationController;

class HorseCartAnimationController : public engine::Component {
 public:
  static const int MoveTrigger;  // hash of "Move"
  static const int IdleTrigger;  // hash of "Idle"

  engine::Handle<engine::animation::Animator> cart;
  engine::Handle<engine::animation::Animator> horse;

  void Move();
  void Idle();
  void StopAnimation();
};

// The catch and the ride both vehicles share.
class RideController : public engine::Component {
 public:
  engine::Handle<ObstacleVibrationController> vibrationController;  // optional
  engine::Handle<engine::GameObject> moveObject;
  engine::Handle<engine::GameObject> finishPoint;
  float duration = 2;
  engine::Handle<ObstacleCollisionCollider> cartCollider;

  bool isRiding() const { return _riding; }
  bool rideEnded() const { return _rideEnded; }
  IStuckable* stuckObject() const { return _stuckObject.Get(); }

 protected:
  void ListenToCart();
  // Catches the touching piece on `body`; false when the piece cannot be caught.
  bool Catch(const engine::Collision& collision, engine::Rigidbody* body);
  void StartRide(SoundType sound);
  // Lets the caught piece go if this vehicle still holds it; stops the sound and vibration.
  void EndRide(SoundType sound);
  void ForgetStuckObject();
  virtual void OnCartTouch(const engine::Collision& collision) = 0;
  virtual void OnRideEnd() = 0;

  engine::Tween _movingTween;
  StuckableRef _stuckObject;
  engine::ScopedSubscription _unStuck;  // the held piece's release
  engine::ScopedSubscription _cartTouch;
  bool _riding = false;
  bool _rideEnded = false;
};

class HorseCartController : public RideController, public IForbiddenPosition {
 public:
  engine::Handle<engine::GameObject> respawnPosition;
  engine::Handle<HorseCartAnimationController> animationController;
  engine::Handle<engine::Rigidbody> cartRigidbody;
  engine::Handle<ObstacleTriggerCollider> horseObstacleCollider;
  engine::Handle<Horse::HorseModel> cartHorseModel;

  engine::Transform* GetNotForbiddenPosition() const override;
  bool isDead() const { return _dead; }

  void Awake() override;

 protected:
  void OnCartTouch(const engine::Collision& collision) override;
  void OnRideEnd() override { OnStop(); }

 private:
  void OnStop();
  void OnCartHorseTouch(engine::Collider& other);

  engine::ScopedSubscription _cartHorseTouch;
  bool _dead = false;
};

class TractorCartController : public RideController, public IForbiddenPosition {
 public:
  engine::Handle<engine::GameObject> playerNotForbiddenPosition;
  engine::Handle<engine::Rigidbody> stickToRigid;
  SoundType moveSound = SoundType::WagonRide;
  engine::Event<> onPlayerTouchCart;
  engine::Event<> onPlayerTouchCartFinish;

  engine::Transform* GetNotForbiddenPosition() const override;

  void Awake() override;

 protected:
  void OnCartTouch(const engine::Collision& collision) override;
  void OnRideEnd() override;
};

}  // namespace Obstacles
