// The windmill: a real catch on a turning sail, the release by a tap with no jumps left, the
// passable phase, the re-arm, and a horse or a mill destroyed while held.
#include <gtest/gtest.h>

#include "engine/physics/Joint.h"
#include "game/core/DataSystem/DataManager.h"
#include "game/horse/HorseStuckablePart.h"
#include "game/maingame/MainGameInputController.h"
#include "game/maingame/MainGamePlayerControl.h"
#include "game/obstacles/ObstacleColliders.h"
#include "game/obstacles/windmill/Windmill.h"
#include "tests/game/obstacles/ObstacleFixture.h"

using namespace obstacle_test;
using Obstacles::MillController;

namespace {

// A horse dropped onto the sail that points down over the track.
struct MillDrop {
  ObstacleWorld w;
  MillController* mill;
  Horse::HorseModel* horse = nullptr;
  // Both pointers are filled here, but a test that destroys the horse leaves horse dangling until
  // it is assigned again.
  explicit MillDrop(const char* name) : w(name) {
    w.Floor();
    mill = w.Place("Windmill").GetComponent<MillController>();
    horse = &w.RagdollHorse({0.6f, 3.3f, 1.0f});
  }
};

TEST(Windmill, ACaughtHorseIsCarriedAndTheNextTapFreesItEvenWithNoJumpsLeft) {
  MillDrop d("mill-catch");
  auto& data = Managers::DataSystem::DataManager::Instance();
  auto noJumps = std::make_shared<Managers::DataSystem::Data::MainGameData>(data.GetMainGameData());
  noJumps->maxJumpCount = 0;
  // Put in place before the player control exists, so that it starts with zero jumps; working on a
  // copy keeps the earlier settings object unchanged.
  data.mainGameData = noJumps;
  auto& control = d.w.e().CreateObject("Control");
  auto& input = control.AddComponent<Game::MainGame::MainGameInputController>();
  input.SetEnabled(false);  // only the test taps
  auto& player = control.AddComponent<Game::MainGame::MainGamePlayerControl>();
  player.mainGameInputController = &input;
  player.Init(*d.horse);
  player.Subscribe();
  int jumps = 0;
  player.JumpEvent.Subscribe([&] { ++jumps; });
  int screams = 0;
  d.mill->onStuck.Subscribe([&] { ++screams; });

  ASSERT_TRUE(d.w.StepUntil([&] { return d.mill->isStuck(); }, 2.0));
  EXPECT_EQ(CaughtParts(*d.horse), 1);
  EXPECT_EQ(screams, 1);
  EXPECT_EQ(d.w.OneShots(SoundType::MillScream), 1);
  EXPECT_FALSE(d.mill->isArmed());
  engine::Transform& torso = *d.horse->BodyCenter();
  // Held by value, while torso follows the horse, so the two can be compared a second later.
  const glm::vec3 caughtAt = torso.position();
  d.w.Seconds(1.0);
  EXPECT_TRUE(d.mill->isStuck()) << "the mill never lets go on its own";
  EXPECT_GT(glm::distance(torso.position(), caughtAt), 0.2f) << "carried by the turning sail";
  EXPECT_GT(torso.position().y, 1.0f);
  EXPECT_GE(d.w.Haptics("HeavyImpact"), 1);

  ASSERT_EQ(player.remainingJumps(), 0);
  input.SetEnabled(true);
  // OnJump is called directly, without a device. One tap has two possible effects: it spends a
  // jump if one is left, and it frees a held horse even if none is.
  input.OnJump();
  EXPECT_EQ(jumps, 0) << "no jump was left";
  EXPECT_FALSE(d.mill->isStuck());
  EXPECT_EQ(CaughtParts(*d.horse), 0);
  EXPECT_EQ(d.mill->stuckObject(), nullptr);
  // Passable: the horse drops through the sails without being caught again.
  const float releasedAt = torso.position().y;
  bool recaught = false;
  // Checks after each step so that a short catch is not missed. The loop has to end while the mill
  // is still unarmed, and the 0.3 s below takes it past the 2 s mark.
  for (int i = 0; i < 90; ++i) {
    d.w.Steps(1);
    recaught |= d.mill->isStuck();
  }
  EXPECT_FALSE(recaught);
  EXPECT_LT(torso.position().y, releasedAt - 0.5f);
  EXPECT_FALSE(d.mill->isArmed());
  d.w.Seconds(0.3);
  EXPECT_TRUE(d.mill->isArmed()) << "armed again about 2 s after the release";
  // The passable phase must be undone on every sail: one left as a trigger would let the next
  // horse fall through.
  for (const auto& part : d.mill->cartColliders)
    EXPECT_FALSE(part->GetComponent<engine::Collider>()->isTrigger());
}

TEST(Windmill, AHorseDestroyedWhileHeldRearmsTheMillAndLeavesNoReference) {
  MillDrop d("mill-respawn");
  ASSERT_TRUE(d.w.StepUntil([&] { return d.mill->isStuck(); }, 2.0));
  // isStuck is read with no step in between, so the news has to reach the mill within
  // DestroyImmediate.
  d.w.e().DestroyImmediate(&d.horse->gameObject());
  EXPECT_FALSE(d.mill->isStuck()) << "the held piece told the mill it went";
  EXPECT_EQ(d.mill->stuckObject(), nullptr);
  d.w.Seconds(2.1);
  EXPECT_TRUE(d.mill->isArmed());
  // A new horse in the same place is caught again.
  d.horse = &d.w.RagdollHorse({0.6f, 3.3f, 1.0f});
  EXPECT_TRUE(d.w.StepUntil([&] { return d.mill->isStuck(); }, 3.0));
}

TEST(Windmill, TheFirstOfTwoContactsInOneStepCatchesAndAPieceThatCannotBeCaughtChangesNothing) {
  ObstacleWorld w("mill-two");
  auto* mill = w.Place("Windmill").GetComponent<MillController>();
  auto* a = mill->cartColliders[0].Get();
  auto* b = mill->cartColliders[1].Get();
  // Tagged "Player" but not catchable: ignored, the mill stays armed.
  Piece& plain = w.PieceAt({0, 20, 0});
  a->TouchPlayerEvent.Raise(Touch(plain.gameObject()));
  EXPECT_FALSE(mill->isStuck());
  EXPECT_TRUE(mill->isArmed());
  Horse::HorseModel& horse = w.RagdollHorse({0, 10, 0});
  // Two sails touch parts of one horse with no step between. Head, raised first, is held; Torso
  // must find the mill already stuck.
  a->TouchPlayerEvent.Raise(Touch(*RigPiece(horse, "Head")));
  b->TouchPlayerEvent.Raise(Touch(*RigPiece(horse, "Torso")));
  EXPECT_TRUE(mill->isStuck());
  EXPECT_EQ(CaughtParts(horse), 1);
  auto* head = RigPiece(horse, "Head")->GetComponent<Horse::HorseStuckablePart>();
  EXPECT_TRUE(head->IsStuck());
  EXPECT_EQ(head->stuckJoint()->connectedBody(), a->GetComponent<engine::Rigidbody>())
      << "held by the sail it touched";
  EXPECT_EQ(w.OneShots(SoundType::MillScream), 1);
}

TEST(Windmill, ACatchWhoseHorseGoesInTheCatchLeavesTheMillFreeAndArmingAgain) {
  ObstacleWorld w("mill-gone");
  auto* mill = w.Place("Windmill").GetComponent<MillController>();
  auto* sail = mill->cartColliders[0].Get();
  Horse::HorseModel& horse = w.RagdollHorse({0, 10, 0});
  auto* torso = RigPiece(horse, "Torso");
  auto* part = torso->GetComponent<Horse::HorseStuckablePart>();
  // Runs inside the catch, before Raise returns, and removes the piece being caught. The mill has
  // to notice this after the event and go on to its rest, or it would report a horse that no
  // longer exists.
  part->StuckEvent.Subscribe([&] { w.e().DestroyImmediate(&horse.gameObject()); });
  EXPECT_NO_THROW(sail->TouchPlayerEvent.Raise(Touch(*torso)));
  w.Steps(1);
  EXPECT_FALSE(mill->isStuck());
  // The abandoned catch costs the usual rest: after 2.1 s the mill must be armed again.
  w.Seconds(2.1);
  EXPECT_TRUE(mill->isArmed());
}

TEST(Windmill, AMillRemovedByItsOwnCatchLeavesAHorseThatATapStillFrees) {
  ObstacleWorld w("mill-removed");
  auto& root = w.Place("Windmill");
  auto* mill = root.GetComponent<MillController>();
  auto* sail = mill->cartColliders[0].Get();
  Horse::HorseModel& horse = w.RagdollHorse({0, 10, 0});
  w.Steps(1);
  auto* torso = RigPiece(horse, "Torso");
  auto* part = torso->GetComponent<Horse::HorseStuckablePart>();
  // Destroys the mill in the middle of its own contact handling. mill must not be used after the
  // raise, and the mill's own code may not rely on its fields once the event has been raised.
  part->StuckEvent.Subscribe([&] { w.e().DestroyImmediate(&root); });
  EXPECT_NO_THROW(sail->TouchPlayerEvent.Raise(Touch(*torso)));
  EXPECT_NO_THROW(w.Seconds(0.5));
  // The horse is still held although the mill is gone, so the part has to drop its joint by
  // itself; the half second that follows steps the world after that release.
  horse.OnJumpInput();
  EXPECT_FALSE(part->IsStuck());
  EXPECT_NO_THROW(w.Seconds(0.5));
}

}  // namespace
