// The horse cart and the tractor: a real ride to the finish point, a cart stopped by touching its
// horse, rides the player leaves early, and vehicles removed in their own callbacks.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Joint.h"
#include "game/horse/HorseStuckablePart.h"
#include "game/obstacles/ObstacleColliders.h"
#include "game/obstacles/carts/Carts.h"
#include "tests/game/obstacles/ObstacleFixture.h"

using namespace obstacle_test;
using Obstacles::HorseCartController;
using Obstacles::TractorCartController;

namespace {

TEST(HorseCart, ACaughtHorseIsCarriedToTheFinishPointInTwoSecondsAndLetGo) {
  ObstacleWorld w("cart-ride");
  w.Floor();
  auto& cart = w.Place("HorseCart", {0, 0, -10});
  auto* c = cart.GetComponent<HorseCartController>();
  const glm::vec3 finish = c->finishPoint->transform().position();
  Horse::HorseModel& horse = w.RagdollHorse({0, 1.7f, -9.8f});  // drops onto the hay
  ASSERT_TRUE(w.StepUntil([&] { return c->isRiding(); }, 1.5));
  EXPECT_EQ(CaughtParts(horse), 1);
  engine::Transform& torso = *horse.BodyCenter();
  const glm::vec3 vehicleStart = c->moveObject->transform().position();
  // Taking the horse's place relative to the vehicle removes the cart's own travel from the later
  // check; the 0.35 m allowed there leaves room for a swaying ragdoll.
  const glm::vec3 offset = torso.position() - vehicleStart;
  auto* animator = cart.GetComponentInChildren<engine::animation::Animator>();
  w.Seconds(1.0);
  EXPECT_TRUE(c->isRiding());
  EXPECT_TRUE(animator->IsInState("Move"));
  // Held on the moving cart: the horse keeps its place on it.
  const glm::vec3 mid = c->moveObject->transform().position();
  EXPECT_LT(mid.z, vehicleStart.z - 2.0f);
  EXPECT_LT(glm::distance(torso.position() - mid, offset), 0.35f);
  // With the first second this makes 2.02 s, just past the two-second ride; the checks above, at
  // 1.0 s, fall in its middle.
  w.Seconds(1.02);
  EXPECT_FALSE(c->isRiding());
  EXPECT_TRUE(c->rideEnded());
  const glm::vec3 end = c->moveObject->transform().position();
  EXPECT_NEAR(end.x, finish.x, 1e-3f);
  EXPECT_NEAR(end.z, finish.z, 1e-3f);
  EXPECT_EQ(CaughtParts(horse), 0);
  EXPECT_FLOAT_EQ(SoundManager::Instance().SourceOf(SoundType::WagonRide)->volume(), 0);
  w.Steps(2);
  EXPECT_TRUE(animator->IsInState("Idle"));
}

// Contacts driven directly for the bookkeeping of the two vehicles.
struct Vehicle {
  // The members are built in this order and depend on it: root and horse need the world, torso
  // needs horse, and part needs torso. Destruction runs in reverse, so the world goes last.
  ObstacleWorld w;
  engine::GameObject& root;
  Horse::HorseModel& horse;
  engine::GameObject& torso;
  Horse::HorseStuckablePart& part;
  // The horse starts 5 m to the side and 10 m up, clear of the vehicle at z = -10, so the contacts
  // that count are those a test raises itself.
  Vehicle(const char* name, const char* templ)
      : w(name),
        root(w.Place(templ, {0, 0, -10})),
        horse(w.RagdollHorse({5, 10, 0})),
        torso(*RigPiece(horse, "Torso")),
        part(*torso.GetComponent<Horse::HorseStuckablePart>()) {}
  // Looks the collider up anew on each call, so it must not be called once root is destroyed.
  Obstacles::ObstacleCollisionCollider& body() {
    return *root.GetComponentInChildren<Obstacles::ObstacleCollisionCollider>();
  }
  void Hit(engine::GameObject& piece) { body().TouchPlayerEvent.Raise(Touch(piece)); }
  void Tap() { horse.OnJumpInput(); }
};

TEST(HorseCart, TouchingTheCartHorseFirstStopsTheCartForGoodAndTheCartHorseFalls) {
  Vehicle v("cart-horse", "HorseCart");
  auto* c = v.root.GetComponent<HorseCartController>();
  const glm::vec3 start = c->moveObject->transform().position();
  engine::LogCapture log;
  c->horseObstacleCollider->TouchPlayerEvent.Raise(*v.torso.GetComponent<engine::Collider>());
  EXPECT_TRUE(c->isDead());
  // No ride had begun, so its sound was not playing and stopping it logs this warning. The capture
  // has to exist before the contact to see it.
  EXPECT_TRUE(log.Contains("Can't stop missing sound: WagonRide", engine::LogLevel::Warning));
  EXPECT_EQ(v.w.OneShots(SoundType::OtherHorse), 1);
  for (const auto& b : c->cartHorseModel->_horseRigidModelController->rigidBodies)
    EXPECT_FALSE(b->isKinematic());
  v.Hit(v.torso);  // the cart no longer reacts
  // Longer than a full ride of two seconds, so a ride started by the hit above would have moved
  // the cart by now; the position is then compared exactly.
  v.w.Seconds(2.5);
  EXPECT_FALSE(v.part.IsStuck());
  EXPECT_EQ(c->moveObject->transform().position(), start);
}

TEST(HorseCart, ASecondContactDoesNothingAndTheRideEndsWhereTheFinishWasAtItsStart) {
  Vehicle v("cart-second", "HorseCart");
  auto* c = v.root.GetComponent<HorseCartController>();
  v.Hit(v.torso);
  ASSERT_TRUE(c->isRiding());
  const glm::vec3 finish = c->finishPoint->transform().position();
  // The finish is moved 20 m further while the ride is under way. The cart must still stop at the
  // old z, so its target has to be fixed when the ride starts and not read from finishPoint as it
  // goes.
  c->finishPoint->transform().SetPosition(finish + glm::vec3(0, 0, -20));
  auto* head = RigPiece(v.horse, "Head");
  v.Hit(*head);
  EXPECT_FALSE(head->GetComponent<Horse::HorseStuckablePart>()->IsStuck());
  v.w.Seconds(2.1);
  EXPECT_NEAR(c->moveObject->transform().position().z, finish.z, 1e-3f);
}

struct LeaveCase {
  const char* templ;
  bool recaughtElsewhere;  // after the tap another obstacle holds the piece
};
class LeaveEarly : public ::testing::TestWithParam<LeaveCase> {};

// The player leaves at 0.5 s and the ride ends at about 2 s without a rider. If another body has
// caught the piece by then, the vehicle must not release it: it cannot assume that a piece which
// is held is still its own.
TEST_P(LeaveEarly, TheRideEndReleasesNothingThePlayerAlreadyFreed) {
  int unstuck = 0;  // declared first: the horse's pieces still raise the event as they go
  Vehicle v("ride-leave", GetParam().templ);
  v.part.UnStuckEvent.Subscribe([&] { ++unstuck; });
  v.Hit(v.torso);
  ASSERT_TRUE(v.part.IsStuck());
  v.w.Seconds(0.5);
  v.Tap();
  EXPECT_EQ(unstuck, 1);
  EXPECT_FALSE(v.part.IsStuck());
  auto& other = v.w.e().CreateObject("OtherObstacle");
  auto& otherBody = other.AddComponent<engine::Rigidbody>();
  otherBody.SetIsKinematic(true);
  if (GetParam().recaughtElsewhere) v.part.PositionStickTo(&otherBody);
  v.w.Seconds(2.0);  // the ride goes on empty and ends
  EXPECT_EQ(unstuck, 1) << "no second release";
  EXPECT_EQ(v.part.IsStuck(), GetParam().recaughtElsewhere);
  if (GetParam().recaughtElsewhere) {
    EXPECT_EQ(v.part.stuckJoint()->connectedBody(), &otherBody);
  }
}
INSTANTIATE_TEST_SUITE_P(Vehicles, LeaveEarly,
                         ::testing::Values(LeaveCase{"HorseCart", false},
                                           LeaveCase{"HorseCart", true},
                                           LeaveCase{"Tractor", false},
                                           LeaveCase{"Tractor", true}));

TEST(Tractor, RaisesItsEventsOnceAroundTheRideWithItsEngineSound) {
  Vehicle v("tractor-events", "Tractor");
  auto* t = v.root.GetComponent<TractorCartController>();
  int started = 0, finished = 0;
  t->onPlayerTouchCart.Subscribe([&] { ++started; });
  t->onPlayerTouchCartFinish.Subscribe([&] { ++finished; });
  v.Hit(v.torso);
  // A second piece touching during the ride must not start another, so started stays at 1.
  v.Hit(*RigPiece(v.horse, "Head"));
  EXPECT_EQ(started, 1);
  EXPECT_EQ(SoundManager::Instance().SourceOf(t->moveSound)->volume(), 1);
  auto* wheels = v.root.GetComponentInChildren<engine::animation::Animator>();
  v.w.Seconds(1.0);
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(wheels->IsInState("Move")) << "the wheels turn for the ride";
  // 1.0 s plus 1.1 s makes 2.1 s: the finish event is absent at the first mark and has come once
  // by the second.
  v.w.Seconds(1.1);
  EXPECT_EQ(finished, 1);
  v.w.Steps(2);
  EXPECT_TRUE(wheels->IsInState("Idle"));
  EXPECT_FALSE(v.part.IsStuck());
  EXPECT_FLOAT_EQ(SoundManager::Instance().SourceOf(t->moveSound)->volume(), 0);
}

class DestroyedInCatch : public ::testing::TestWithParam<const char*> {};

TEST_P(DestroyedInCatch, AVehicleRemovedWhileItCatchesLeavesNothingDangling) {
  Vehicle v("ride-destroyed", GetParam());
  // The vehicle is destroyed inside Hit, while it is still making the catch. From then on v.root
  // and v.body() are invalid. The 2.5 s that follow run past the length of a ride, so nothing the
  // ride had scheduled may still act on the vehicle.
  v.part.StuckEvent.Subscribe([&] { v.w.e().DestroyImmediate(&v.root); });
  EXPECT_NO_THROW(v.Hit(v.torso));
  EXPECT_NO_THROW(v.w.Seconds(2.5));
  // The joint was made on a body that is gone; a tap still frees the piece cleanly.
  EXPECT_NO_THROW(v.Tap());
  EXPECT_FALSE(v.part.IsStuck());
}
INSTANTIATE_TEST_SUITE_P(Vehicles, DestroyedInCatch, ::testing::Values("HorseCart", "Tractor"));

}  // namespace
