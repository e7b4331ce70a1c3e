/*
 * Runs a vehicle's ride from the first touch to the release. Awake subscribes to the contact
 * colliders; a touch goes through OnCartTouch to Catch, which sticks the piece to a body, and
 * StartRide, whose tween calls OnRideEnd on completion, and that leads to EndRide. The held piece
 * sits in _stuckObject and may go at any moment, so it is looked up again before use. Calls into
 * the piece can run other code that destroys the vehicle, which is why IsAlive is checked after
 * them and before members are touched.
 */
#include "game/obstacles/carts/Carts.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/horse/HorseModel.h"
#include "game/obstacles/ObstacleColliders.h"
#include "game/sound/SoundManager.h"

namespace Obstacles {

const int HorseCartAnimationController::MoveTrigger =
    engine::animation::Animator::StringToHash("Move");
const int HorseCartAnimationController::IdleTrigger =
    engine::animation::Animator::StringToHash("Idle");

// --- HorseCartAnimationController ---

void HorseCartAnimationController::Move() {
  // Cart and horse have separate animators; if one is missing, the other still gets its trigger.
  if (auto* a = cart.Get()) a->SetTrigger(MoveTrigger);
  if (auto* a = horse.Get()) a->SetTrigger(MoveTrigger);
}

void HorseCartAnimationController::Idle() {
  if (auto* a = cart.Get()) a->SetTrigger(IdleTrigger);
  if (auto* a = horse.Get()) a->SetTrigger(IdleTrigger);
}

void HorseCartAnimationController::StopAnimation() {
  // OnCartHorseTouch calls this after OnStop has set the idle trigger, so the disabling has the
  // last word.
  if (auto* a = cart.Get()) a->SetEnabled(false);
  if (auto* a = horse.Get()) a->SetEnabled(false);
}

// --- RideController ---

void RideController::ListenToCart() {
  if (auto* c = cartCollider.Get())
    _cartTouch = engine::ScopedSubscription(
        c->TouchPlayerEvent, *this, [this](const engine::Collision& col) { OnCartTouch(col); });
}

// True means the piece was stuck, even if this vehicle was destroyed meanwhile, so a caller must
// test IsAlive before it goes on. On false nothing has changed and the vehicle can still catch.
bool RideController::Catch(const engine::Collision& collision, engine::Rigidbody* body) {
  if (!collision.collider || !collision.collider->IsAlive()) return false;
  StuckableRef piece = StuckableRef::Of(collision.collider->gameObject());
  if (!piece) return false;
  // Dropped before the stick call, so a contact raised during the catch cannot start a second one.
  _cartTouch.Reset();  // the vehicle catches once
  _stuckObject = piece;
  piece.stuckable->PositionStickTo(body);
  if (!IsAlive()) return true;
  // A tap (or another obstacle) may free the piece before the ride ends: then the ride end has
  // nothing to let go.
  if (IStuckable* held = _stuckObject.Get())
    _unStuck =
        engine::ScopedSubscription(held->UnStuckEvent, *this, [this] { ForgetStuckObject(); });
  return true;
}

// Reached both from the piece's own release event and from EndRide; the tween is left running, so
// a vehicle that loses its horse still drives to the finish.
void RideController::ForgetStuckObject() {
  _unStuck.Reset();
  _stuckObject.Reset();
}

// `sound` must be the type later given to EndRide, which stops it by that type.
void RideController::StartRide(SoundType sound) {
  _riding = true;
  auto* move = moveObject.Get();
  auto* finish = finishPoint.Get();
  // The finish position is read once, so a finish point that moves along with the vehicle does not
  // push the target away.
  if (move && finish) {
    // To where the finish is now; the ride end is the completion.
    _movingTween = engine::DOMove(move->transform(), finish->transform().position(), duration)
                       .SetLink(*this)
                       .OnComplete([this] {
                         // Cleared before OnRideEnd, which may run code that destroys this object.
                         _riding = false;
                         OnRideEnd();
                       });
  }
  SoundManager::Instance().PlaySound(sound, true);
  if (auto* v = vibrationController.Get()) v->StartVibration();
}

void RideController::EndRide(SoundType sound) {
  // Also set when the cart horse is touched before any catch, so true does not prove that a ride
  // took place.
  _rideEnded = true;
  // Only a piece this vehicle still holds: one the player freed is left alone.
  if (IStuckable* held = _stuckObject.Get()) {
    // `held` was read first because this empties the handle. Unsubscribing before DisableStuck
    // keeps a release event from coming back here.
    ForgetStuckObject();
    if (held->IsStuck()) held->DisableStuck();
  }
  if (!IsAlive()) return;
  SoundManager::Instance().StopSound(sound);
  if (auto* v = vibrationController.Get()) v->StopVibration();
}

// --- HorseCartController ---

engine::Transform* HorseCartController::GetNotForbiddenPosition() const {
  auto* spot = respawnPosition.Get();
  return spot ? &spot->transform() : nullptr;
}

void HorseCartController::Awake() {
  ListenToCart();
  if (auto* h = horseObstacleCollider.Get())
    _cartHorseTouch = engine::ScopedSubscription(
        h->TouchPlayerEvent, *this, [this](engine::Collider& c) { OnCartHorseTouch(c); });
}

void HorseCartController::OnCartTouch(const engine::Collision& collision) {
  if (_dead) return;
  // A failed catch leaves the cart standing, with no animation, tween or sound started.
  if (!Catch(collision, cartRigidbody.Get())) return;
  if (!IsAlive()) return;
  if (auto* anim = animationController.Get()) anim->Move();
  StartRide(SoundType::WagonRide);
}

void HorseCartController::OnStop() {
  if (auto* anim = animationController.Get()) anim->Idle();
  EndRide(SoundType::WagonRide);
}

void HorseCartController::OnCartHorseTouch(engine::Collider&) {
  if (_dead) return;
  // Set before OnStop, so a touch that the release sets off is turned away at the top of both
  // handlers.
  _dead = true;
  OnStop();
  if (!IsAlive()) return;
  if (auto* anim = animationController.Get()) anim->StopAnimation();
  // Left running, the tween would drive the dead cart on and call OnStop a second time at the
  // finish.
  _movingTween.Kill();  // where it is, no completion
  // The tween's completion normally clears this; a killed tween needs it done by hand.
  _riding = false;
  _cartTouch.Reset();
  _cartHorseTouch.Reset();
  if (auto* horse = cartHorseModel.Get()) horse->SetAnimationActive(false);
  SoundManager::Instance().PlayOneShot(SoundType::OtherHorse);
}

// --- TractorCartController ---

engine::Transform* TractorCartController::GetNotForbiddenPosition() const {
  auto* spot = playerNotForbiddenPosition.Get();
  return spot ? &spot->transform() : nullptr;
}

void TractorCartController::Awake() {
  ListenToCart();
}

void TractorCartController::OnCartTouch(const engine::Collision& collision) {
  if (!Catch(collision, stickToRigid.Get())) return;
  if (!IsAlive()) return;
  StartRide(moveSound);
  // Raised last, when the ride is fully set up, since handlers may do anything, even destroy the
  // tractor.
  onPlayerTouchCart.Raise();
}

void TractorCartController::OnRideEnd() {
  // moveSound has to keep its value from StartRide to here, or the sound that was started is not
  // the one stopped.
  EndRide(moveSound);
  if (IsAlive()) onPlayerTouchCartFinish.Raise();
}

}  // namespace Obstacles
