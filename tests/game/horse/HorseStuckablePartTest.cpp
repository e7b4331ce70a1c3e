// Catchable horse pieces: one joint and one tap handler per catch however often an obstacle
// catches, a release that forgets the tap, and a tap that frees every caught piece.
#include <gtest/gtest.h>

#include "engine/physics/Joint.h"
#include "game/horse/HorseStuckablePart.h"
#include "tests/game/obstacles/ObstacleFixture.h"

using namespace obstacle_test;
using Horse::HorseStuckablePart;

namespace {

// One horse and two would-be holders for each test. The world is declared first because the
// initializer list builds the horse and both obstacles out of it, and the references stay valid
// only while it lives. The event handlers capture `this`, so a Caught has to stay where it was
// built and must not be copied or moved.
struct Caught {
  ObstacleWorld w;
  Horse::HorseModel& horse;
  HorseStuckablePart& torso;
  HorseStuckablePart& head;
  engine::Rigidbody& a;
  engine::Rigidbody& b;
  int unstuckTorso = 0, unstuckHead = 0, stuck = 0;

  // Both pieces must exist in the rig and carry the part, since the lookups are dereferenced at
  // once.
  explicit Caught(const char* name)
      : w(name),
        horse(w.RagdollHorse({0, 10, 0})),
        torso(*RigPiece(horse, "Torso")->GetComponent<HorseStuckablePart>()),
        head(*RigPiece(horse, "Head")->GetComponent<HorseStuckablePart>()),
        a(Obstacle("A")),
        b(Obstacle("B")) {
    torso.UnStuckEvent.Subscribe([this] { ++unstuckTorso; });
    head.UnStuckEvent.Subscribe([this] { ++unstuckHead; });
    torso.StuckEvent.Subscribe([this] { ++stuck; });
  }
  engine::Rigidbody& Obstacle(const char* name) {
    auto& o = w.e().CreateObject(name);
    // Same point as the horse's root, so a catch starts with holder and horse close together.
    o.transform().SetPosition({0, 10, 0});
    auto& body = o.AddComponent<engine::Rigidbody>();
    // Kinematic, so neither gravity nor the weight of the horse moves the holder.
    body.SetIsKinematic(true);
    return body;
  }
  // Compared with a baseline taken before the first catch, so handlers the horse has of its own do
  // not count.
  size_t TapHandlers() { return horse.GetMoveController()->JumpInputPressed.SubscriberCount(); }
  // Counts on the move part's object, where the joints of all caught pieces gather, so two caught
  // pieces give 2. After a release the tests run a step before counting.
  size_t Joints() {
    return horse.GetMoveController()
        ->GetMovePart()
        ->gameObject()
        .GetComponents<engine::FixedJoint>()
        .size();
  }
};

TEST(HorseStuckablePart, EveryPieceHoldsTheHorseByTheRigsStuckObject) {
  Caught c("stuck-object");
  for (const auto& part : c.horse._horseRigidModelController->horseStuckableParts)
    EXPECT_EQ(part->stuckObject(), c.horse._horseRigidModelController->stuckObject.Get());
  c.head.PositionStickTo(&c.a);
  // The head was caught, yet its joint sits on the body centre: the piece only starts the catch.
  EXPECT_EQ(&c.head.stuckJoint()->gameObject(), &c.horse.BodyCenter()->gameObject());
  EXPECT_FALSE(c.head.stuckJoint()->enablePreprocessing());
}

TEST(HorseStuckablePart, APieceWithNoStuckObjectHoldsByItsOwnObject) {
  ObstacleWorld w("stuck-own");
  auto& piece = w.e().CreateObject("Piece");
  piece.AddComponent<engine::Rigidbody>();
  auto& part = piece.AddComponent<HorseStuckablePart>();
  auto& holder = w.e().CreateObject("Holder").AddComponent<engine::Rigidbody>();
  // There is no horse above this piece, so the catch has to work without a rig or a move
  // controller.
  part.PositionStickTo(&holder);
  ASSERT_TRUE(part.IsStuck());
  EXPECT_EQ(&part.stuckJoint()->gameObject(), &piece);
}

TEST(HorseStuckablePart, CaughtAgainByTheSameBodyKeepsOneJointAndOneTapHandler) {
  Caught c("stuck-twice-same");
  const size_t baseline = c.TapHandlers();
  c.torso.PositionStickTo(&c.a);
  c.torso.PositionStickTo(&c.a);
  EXPECT_EQ(c.TapHandlers(), baseline + 1);
  // Counted with no step in between, so an old joint still waiting for its removal would show up
  // as a second one.
  EXPECT_EQ(c.Joints(), 1u);
  c.horse.OnJumpInput();
  // A handler left over from the first catch would make this 2.
  EXPECT_EQ(c.unstuckTorso, 1);
  EXPECT_FALSE(c.torso.IsStuck());
  c.w.Steps(1);
  EXPECT_EQ(c.Joints(), 0u) << "the tap left no joint behind";
  EXPECT_EQ(c.TapHandlers(), baseline);
}

TEST(HorseStuckablePart, CaughtByASecondBodyMovesTheCatchAndTheFirstHolderHearsIt) {
  Caught c("stuck-twice-other");
  const size_t baseline = c.TapHandlers();
  c.torso.PositionStickTo(&c.a);
  c.torso.PositionStickTo(&c.b);
  EXPECT_EQ(c.unstuckTorso, 1) << "the first catch ended";
  // Moving from one holder to the other is a full release followed by a full catch, so both events
  // are raised.
  EXPECT_EQ(c.stuck, 2);
  EXPECT_EQ(c.torso.stuckJoint()->connectedBody(), &c.b);
  EXPECT_EQ(c.TapHandlers(), baseline + 1);
  c.w.Steps(1);
  EXPECT_EQ(c.Joints(), 1u);
  c.horse.OnJumpInput();
  // One release from the move to the second body, one from the tap.
  EXPECT_EQ(c.unstuckTorso, 2);
  c.w.Steps(1);
  EXPECT_EQ(c.Joints(), 0u);
}

TEST(HorseStuckablePart, AReleaseByTheObstacleForgetsTheTapSoALaterTapHasNothingToRelease) {
  Caught c("stuck-obstacle-release");
  const size_t baseline = c.TapHandlers();
  c.torso.PositionStickTo(&c.a);
  c.torso.DisableStuck();  // a cart at the end of its ride
  EXPECT_EQ(c.TapHandlers(), baseline);
  c.horse.OnJumpInput();
  // The 1 comes from DisableStuck itself; the tap adds nothing.
  EXPECT_EQ(c.unstuckTorso, 1) << "the tap found nothing to let go";
  // Caught again elsewhere: one tap, one release, one handler.
  c.torso.PositionStickTo(&c.b);
  EXPECT_EQ(c.TapHandlers(), baseline + 1);
  c.horse.OnJumpInput();
  EXPECT_EQ(c.unstuckTorso, 2);
  EXPECT_EQ(c.TapHandlers(), baseline);
}

// Listeners must expect the event without a catch before it: two calls on a free piece give two
// events.
TEST(HorseStuckablePart, DisableStuckRaisesUnStuckEachTimeEvenWhenFree) {
  Caught c("stuck-free-release");
  c.torso.DisableStuck();
  c.torso.DisableStuck();
  EXPECT_EQ(c.unstuckTorso, 2);
  EXPECT_FALSE(c.torso.IsStuck());
}

TEST(HorseStuckablePart, OneTapFreesTwoPiecesCaughtByTwoObstacles) {
  Caught c("stuck-two-parts");
  c.torso.PositionStickTo(&c.a);
  c.head.PositionStickTo(&c.b);
  c.w.Steps(1);
  EXPECT_EQ(c.Joints(), 2u) << "both joints on the shared stuck object";
  // Each piece has its own handler on the one jump event, and the release of the first must not
  // keep the second from being reached.
  c.horse.OnJumpInput();
  EXPECT_EQ(c.unstuckTorso, 1);
  EXPECT_EQ(c.unstuckHead, 1);
  c.w.Steps(1);
  EXPECT_EQ(c.Joints(), 0u);
}

TEST(HorseStuckablePart, AHeldHorseIsHeldInTheAirAndFallsAfterTheTap) {
  Caught c("stuck-physics");
  c.w.Steps(1);  // caught once it has moved, as an obstacle catches it
  c.torso.PositionStickTo(&c.a);
  c.w.Seconds(1.0);
  engine::Transform& body = *c.horse.BodyCenter();
  const float held = body.position().y;
  EXPECT_GT(held, 10.5f) << "held by the joint against gravity";
  c.horse.OnJumpInput();
  c.w.Seconds(0.5);
  // At 9.81 m/s² half a second of free fall is about 1.2 m, so a drop of 1 m needs a horse that is
  // really let go.
  EXPECT_LT(body.position().y, held - 1.0f) << "falling freely";
}

}  // namespace
