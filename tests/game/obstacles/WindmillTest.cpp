// The windmill: a real catch on a turning sail, the release by a tap with no jumps left, the
// passable phase, the re-arm, a horse destroyed while held, and the safe spawn spots.
#include <gtest/gtest.h>

#include "engine/physics/Joint.h"
#include "game/core/DataSystem/DataManager.h"
#include "game/horse/HorseStuckablePart.h"
#include "game/maingame/MainGameInputController.h"
#include "game/maingame/MainGamePlayerControl.h"
#include "game/maingame/MainGameWorldController.h"
#include "game/obstacles/Carts.h"
#include "game/obstacles/Windmill.h"
#include "tests/game/obstacles/ObstacleFixture.h"

using namespace obstacle_test;
using Obstacles::MillCollisionCollider;
using Obstacles::MillController;

namespace {

// A horse dropped onto the sail that points down over the track.
struct MillDrop {
  ObstacleWorld w;
  MillController* mill;
  Horse::HorseModel* horse = nullptr;
  // The floor and mill are placed before the horse, so it falls into a finished scene, from 3.3 m
  // up, 0.6 m to the side and 1 m towards +z. mill and horse are plain pointers, so a test that
  // destroys either object must stop using its pointer.
  explicit MillDrop(const char* name) : w(name) {
    w.Floor();
    mill = w.Place("Windmill").GetComponent<MillController>();
    horse = &w.RagdollHorse({0.6f, 3.3f, 1.0f});
  }
};

// Runs one mill through catch, hold, tap, passable phase and re-arm. A stage starts from the state
// the one before it left, so the checks cannot be reordered.
TEST(Windmill, ACaughtHorseIsCarriedAndTheNextTapFreesItEvenWithNoJumpsLeft) {
  MillDrop d("mill-catch");
  auto& data = Managers::DataSystem::DataManager::Instance();
  // A copy is changed and swapped in, which leaves the earlier settings object as it was. The swap
  // comes before the player control is created, so that it starts with no jumps.
  auto noJumps = std::make_shared<Managers::DataSystem::Data::MainGameData>(data.GetMainGameData());
  noJumps->maxJumpCount = 0;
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
  const glm::vec3 caughtAt = torso.position();
  d.w.Seconds(1.0);
  EXPECT_TRUE(d.mill->isStuck()) << "the mill never lets go on its own";
  EXPECT_GT(glm::distance(torso.position(), caughtAt), 0.2f) << "carried by the turning sail";
  EXPECT_GT(torso.position().y, 1.0f);
  EXPECT_GE(d.w.Haptics("HeavyImpact"), 1);

  ASSERT_EQ(player.remainingJumps(), 0);
  input.SetEnabled(true);
  input.OnJump();
  // The release must not hang on JumpEvent: with no jumps left that event stays silent, yet the
  // same tap has to clear the mill, the horse's joint and the stored object.
  EXPECT_EQ(jumps, 0) << "no jump was left";
  EXPECT_FALSE(d.mill->isStuck());
  EXPECT_EQ(CaughtParts(*d.horse), 0);
  EXPECT_EQ(d.mill->stuckObject(), nullptr);
  // Passable: the horse drops through the sails without being caught again.
  const float releasedAt = torso.position().y;
  // Sampled after each step, because one check at the end would miss a catch that came and went.
  // The ninety steps must also end before the mill re-arms, and the 0.3 s after them must carry
  // past that moment.
  bool recaught = false;
  for (int i = 0; i < 90; ++i) {
    d.w.Steps(1);
    recaught |= d.mill->isStuck();
  }
  EXPECT_FALSE(recaught);
  EXPECT_LT(torso.position().y, releasedAt - 0.5f);
  EXPECT_FALSE(d.mill->isArmed());
  d.w.Seconds(0.3);
  EXPECT_TRUE(d.mill->isArmed()) << "armed again about 2 s after the release";
  for (const auto& part : d.mill->cartColliders)
    EXPECT_FALSE(part->GetComponent<engine::Collider>()->isTrigger());
}

TEST(Windmill, AHorseDestroyedWhileHeldRearmsTheMillAndLeavesNoReference) {
  MillDrop d("mill-respawn");
  ASSERT_TRUE(d.w.StepUntil([&] { return d.mill->isStuck(); }, 2.0));
  // No step follows the destruction, so the mill must already be free when DestroyImmediate
  // returns; waiting for its next update would leave it holding a dead piece.
  d.w.e().DestroyImmediate(&d.horse->gameObject());
  EXPECT_FALSE(d.mill->isStuck()) << "the held piece told the mill it went";
  EXPECT_EQ(d.mill->stuckObject(), nullptr);
  d.w.Seconds(2.1);
  EXPECT_TRUE(d.mill->isArmed());
  // A new horse in the same place is caught again.
  d.horse = &d.w.RagdollHorse({0.6f, 3.3f, 1.0f});
  EXPECT_TRUE(d.w.StepUntil([&] { return d.mill->isStuck(); }, 3.0));
}

// Contacts are raised by hand on two sails with no step between them, which gives two contacts in
// one step in a known order. Head comes first, on a, so it must win over Torso on b.
TEST(Windmill, TheFirstOfTwoContactsInOneStepCatchesAndAPieceThatCannotBeCaughtChangesNothing) {
  ObstacleWorld w("mill-two");
  auto* mill = w.Place("Windmill").GetComponent<MillController>();
  auto* a = mill->cartColliders[0].Get();
  auto* b = mill->cartColliders[1].Get();
  // Tagged "Player" but not catchable: ignored, the mill stays armed.
  Piece& plain = w.PieceAt({0, 20, 0});
  a->TouchPlayerEvent.Raise(*a->rigidbody(), Touch(plain.gameObject()));
  EXPECT_FALSE(mill->isStuck());
  EXPECT_TRUE(mill->isArmed());
  Horse::HorseModel& horse = w.RagdollHorse({0, 10, 0});
  a->TouchPlayerEvent.Raise(*a->rigidbody(), Touch(*RigPiece(horse, "Head")));
  b->TouchPlayerEvent.Raise(*b->rigidbody(), Touch(*RigPiece(horse, "Torso")));
  EXPECT_TRUE(mill->isStuck());
  EXPECT_EQ(CaughtParts(horse), 1);
  auto* head = RigPiece(horse, "Head")->GetComponent<Horse::HorseStuckablePart>();
  EXPECT_TRUE(head->IsStuck());
  EXPECT_EQ(head->stuckJoint()->connectedBody(), a->rigidbody());
  EXPECT_EQ(w.OneShots(SoundType::MillScream), 1);
}

TEST(Windmill, ACatchWhoseHorseGoesInTheCatchLeavesTheMillFreeAndArmingAgain) {
  ObstacleWorld w("mill-gone");
  auto* mill = w.Place("Windmill").GetComponent<MillController>();
  auto* sail = mill->cartColliders[0].Get();
  Horse::HorseModel& horse = w.RagdollHorse({0, 10, 0});
  auto* torso = RigPiece(horse, "Torso");
  auto* part = torso->GetComponent<Horse::HorseStuckablePart>();
  // The horse is destroyed from inside the catch, while the mill is still handling the contact.
  // The mill cannot count on the piece once this event has been raised, or it would stay stuck on
  // nothing.
  part->StuckEvent.Subscribe([&] { w.e().DestroyImmediate(&horse.gameObject()); });
  EXPECT_NO_THROW(sail->TouchPlayerEvent.Raise(*sail->rigidbody(), Touch(*torso)));
  w.Steps(1);
  EXPECT_FALSE(mill->isStuck());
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
  // Here the mill itself goes during its own catch. mill points into the destroyed root and is not
  // used after the raise; the horse's part survives and must let go without the mill's help.
  part->StuckEvent.Subscribe([&] { w.e().DestroyImmediate(&root); });
  EXPECT_NO_THROW(sail->TouchPlayerEvent.Raise(*sail->rigidbody(), Touch(*torso)));
  EXPECT_NO_THROW(w.Seconds(0.5));
  horse.OnJumpInput();
  EXPECT_FALSE(part->IsStuck());
  EXPECT_NO_THROW(w.Seconds(0.5));
}

struct SpotCase {
  const char* templ;
  glm::vec3 inside;  // a point of the obstacle a respawn must not use
};
class SafeSpot : public ::testing::TestWithParam<SpotCase> {};

TEST_P(SafeSpot, ASpawnPointInsideTheObstacleMovesToItsSafePosition) {
  ObstacleWorld w("safe-spot");
  auto& obstacle = w.Place(GetParam().templ, {0, 0, -20});
  // Searches the root's own components for one that offers a safe position; if several did, the
  // last would count.
  engine::Transform* spot = nullptr;
  for (const auto& c : obstacle.components())
    if (auto* f = dynamic_cast<Obstacles::IForbiddenPosition*>(c.get()))
      spot = f->GetNotForbiddenPosition();
  ASSERT_NE(spot, nullptr);
  glm::vec3 permit;
  using Game::MainGame::MainGameWorldController;
  // The cases are relative to the obstacle and move with it: the windmill's {0.3, 2.0, 0.4}
  // becomes {0.3, 2.0, -19.6}.
  const glm::vec3 inside = GetParam().inside + glm::vec3(0, 0, -20);
  ASSERT_TRUE(MainGameWorldController::TryGetNotForbiddenPosition(w.e(), inside, permit));
  EXPECT_FLOAT_EQ(permit.x, spot->position().x);
  EXPECT_FLOAT_EQ(permit.y, spot->position().y);
  EXPECT_FLOAT_EQ(permit.z, spot->position().z);
  // A point 15 m past the obstacle is free, so the call must return false.
  EXPECT_FALSE(MainGameWorldController::TryGetNotForbiddenPosition(w.e(), {0, 0.6f, -35}, permit));
}
// The horse cart is tried at its middle and 2.3 m towards -z, since the middle alone would not
// show that its front is blocked too.
INSTANTIATE_TEST_SUITE_P(Obstacles, SafeSpot,
                         ::testing::Values(SpotCase{"Windmill", {0.3f, 2.0f, 0.4f}},
                                           SpotCase{"HorseCart", {0, 1.0f, 0}},
                                           SpotCase{"HorseCart", {0, 0.7f, -2.3f}},
                                           SpotCase{"Tractor", {0, 0.8f, 2.5f}}));

}  // namespace
