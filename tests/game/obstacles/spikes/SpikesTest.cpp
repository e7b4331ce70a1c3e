// Cactus and farm spikes: the bounce through real contacts, the rest after it, the status effect,
// the squash and the quest.
#include <gtest/gtest.h>

#include "engine/tween/Tween.h"
#include "game/horse/HorseModel.h"
#include "game/horse/HorseMoveController.h"
#include "game/obstacles/ObstacleColliders.h"
#include "game/obstacles/spikes/Spikes.h"
#include "tests/game/obstacles/ObstacleFixture.h"

using namespace obstacle_test;
using Managers::DailyQuestSystem::QuestType;
using Obstacles::CactusController;
using Obstacles::FarmSpikeController;
using Obstacles::ObstacleCollisionCollider;

namespace {

// One rig body with the real piece and move controller: the bounce is the controller's jump
// times the cactus's multiplier, with no joints sharing the impulse and no speed cap.
struct OneBodyHorse {
  Horse::HorseMoveController* move = nullptr;
  engine::Rigidbody* body = nullptr;
  int jumps = 0;

  // The root stays inactive until the fields are set and both Init calls are done, so the
  // components do not run half set up. The JumpEvent handler keeps this, so the object must stay
  // at its address.
  OneBodyHorse(ObstacleWorld& w, glm::vec3 at) {
    auto& root = w.e().CreateObject("Horse");
    root.SetActive(false);
    auto& torso = w.e().CreateObject("Torso", &root.transform());
    torso.SetTag("Player");
    torso.transform().SetPosition(at);
    body = &torso.AddComponent<engine::Rigidbody>();
    torso.AddComponent<engine::BoxCollider>().SetSize({0.4f, 0.4f, 0.8f});
    auto& part = torso.AddComponent<Horse::HorsePart>();
    move = &root.AddComponent<Horse::HorseMoveController>();
    move->playerJumpPart = &torso;
    move->maxVelocity = 100;
    Managers::DataSystem::Data::HorseModelData data;
    data.jumpPower = 10;
    data.jumpVector = {0, 1, 0};
    data.rotationVector = glm::vec3(0);
    move->Init(nullptr, data);
    part.Init(move);
    move->JumpEvent.Subscribe([this] { ++jumps; });
    root.SetActive(true);
  }
};

TEST(Cactus, AHorseDroppedOnItBouncesUpByItsJumpTimesOneAndAHalfThenTheCactusRests) {
  ObstacleWorld w("cactus-drop");
  w.Floor();
  auto& cactus = w.Place("Cactus");
  auto* controller = cactus.GetComponent<CactusController>();
  OneBodyHorse horse(w, {0, 3.6f, 0});
  ASSERT_TRUE(w.StepUntil([&] { return horse.jumps > 0; }, 2.0));
  EXPECT_NEAR(controller->trampolineTimer(), 1.0f, 0.03f);
  // The change is measured, not the speed itself, because the horse arrives falling: from -6 it
  // should reach about 9. The 0.5 allowed covers what gravity adds in the one step.
  const float before = horse.body->velocity().y;
  w.Steps(1);  // the velocity change applies in the next step
  EXPECT_NEAR(horse.body->velocity().y - before, 15.0f, 0.5f) << "jump power 10 x 1.5";
  EXPECT_EQ(w.OneShots(SoundType::Cactus), 1);
  EXPECT_EQ(w.Haptics("MediumImpact"), 1);
  EXPECT_EQ(w.Quest(QuestType::TouchCactus), 1);
  // It comes down again about three seconds later, long after the rest: a second bounce.
  ASSERT_TRUE(w.StepUntil([&] { return horse.jumps > 1; }, 5.0));
  EXPECT_EQ(w.Quest(QuestType::TouchCactus), 2);
}

TEST(Cactus, TwoPiecesHittingInOneStepBounceOnceAndOnlyTheFirstGetsTheSpines) {
  ObstacleWorld w("cactus-two-pieces");
  auto& cactus = w.Place("Cactus");
  // Side by side over the trunk's top, at the same height: they touch in the same step.
  Piece& a = w.PieceAt({-0.12f, 3.2f, 0}, glm::vec3(0.2f));
  Piece& b = w.PieceAt({0.12f, 3.2f, 0}, glm::vec3(0.2f));
  int steps = 0;
  ASSERT_TRUE(w.StepUntil(
      [&] {
        ++steps;
        return a.bounces + b.bounces > 0;
      },
      2.0));
  // Which piece is handled first is not fixed, so the sums are checked. With both sums at 1, equal
  // counts for a prove the same for b: 1 and 1 for a leave 0 and 0 for b.
  EXPECT_EQ(a.bounces + b.bounces, 1);
  EXPECT_EQ(a.effects + b.effects, 1);
  EXPECT_EQ(a.bounces, a.effects) << "the spines go to the piece that bounced";
  EXPECT_GT(cactus.GetComponent<CactusController>()->trampolineTimer(), 0.9f);
}

TEST(Cactus, ARealHorseKeepsTheSpinesAndTheBounceIsNoPlayerJump) {
  ObstacleWorld w("cactus-rig");
  w.Floor();
  w.Place("Cactus");
  Horse::HorseModel& horse = w.RagdollHorse({0, 2.7f, 0});
  int jumps = 0;
  horse.GetMoveController()->JumpEvent.Subscribe([&] { ++jumps; });
  ASSERT_TRUE(w.StepUntil([&] { return jumps > 0; }, 2.0));
  EXPECT_EQ(jumps, 1);
  EXPECT_EQ(w.OneShots(SoundType::Jump), 0) << "a bounce plays no jump sound";
  int shown = 0;
  // activeSelf adds 1 for a shown spike and 0 for a hidden one, so the total equals the size only
  // when every spike shows.
  for (const auto& spike : horse.GetViewEffect()->spikes) shown += spike->activeSelf();
  EXPECT_EQ(shown, static_cast<int>(horse.GetViewEffect()->spikes.size()));
}

// Contacts driven directly: the rest, pieces that cannot bounce, and the squash.
struct Direct {
  ObstacleWorld w;
  engine::GameObject& obstacle;
  ObstacleCollisionCollider* collider;
  Obstacles::TrampolineObstacle* controller;
  // Both lookups are on the obstacle's root. The controller is taken by its base type, so the same
  // struct serves the cactus and the farm spike.
  explicit Direct(const char* name, const char* templ)
      : w(name),
        obstacle(w.Place(templ)),
        collider(obstacle.GetComponent<ObstacleCollisionCollider>()),
        controller(obstacle.GetComponent<Obstacles::TrampolineObstacle>()) {}
  void Hit(engine::GameObject& piece) { collider->TouchPlayerEvent.Raise(Touch(piece)); }
};

TEST(Cactus, ABounceSoonerThanOneSecondDoesNothingAndOneAfterItWorks) {
  Direct d("cactus-rest", "Cactus");
  Piece& p = d.w.PieceAt({0, 20, 0});
  d.Hit(p.gameObject());
  // The refused hit at 0.5 s must not restart the rest. The third hit comes at 1.02 s, just past
  // one second from the first; had the second restarted the rest, it would last until 1.5 s and
  // bounces would stay at 1.
  d.w.Seconds(0.5);
  d.Hit(p.gameObject());
  EXPECT_EQ(p.bounces, 1);
  EXPECT_EQ(p.effects, 1) << "a resting cactus leaves no spines either";
  d.w.Seconds(0.52);
  d.Hit(p.gameObject());
  EXPECT_EQ(p.bounces, 2);
  EXPECT_FLOAT_EQ(p.lastMultiplier, 1.5f);
}

struct NoBounceCase {
  const char* templ;
  int effects;  // the cactus still leaves its spines
};
class NoBounce : public ::testing::TestWithParam<NoBounceCase> {};

TEST_P(NoBounce, APlayerObjectThatCannotBounceStartsNoRestAndPlaysNothing) {
  Direct d("spike-no-bounce", GetParam().templ);
  // Takes status effects but offers no bounce, which separates the two: the cactus gives its
  // spines even when no bounce follows, while the rest, the sound and the haptics depend on a
  // bounce that happened.
  struct OnlyEffect : engine::Component, Obstacles::IAvailableToStatusEffect {
    int effects = 0;
    void SetEffect(Obstacles::StatusEffect) override { ++effects; }
  };
  auto& o = d.w.e().CreateObject("Sensor");
  o.SetTag("Player");
  o.AddComponent<engine::SphereCollider>();
  auto& effect = o.AddComponent<OnlyEffect>();
  d.Hit(o);
  EXPECT_EQ(effect.effects, GetParam().effects);
  // Had a rest begun here, a piece that can bounce would be refused until it ran out.
  EXPECT_LE(d.controller->trampolineTimer(), 0);
  EXPECT_EQ(d.w.OneShots(SoundType::Cactus), 0);
  EXPECT_TRUE(d.w.haptics.empty());
}
INSTANTIATE_TEST_SUITE_P(Spikes, NoBounce,
                         ::testing::Values(NoBounceCase{"Cactus", 1},
                                           NoBounceCase{"FarmSpike", 0}));

TEST(FarmSpike, BouncesWithAHeavyPulseAndNeitherSpinesNorQuest) {
  Direct d("spike-bounce", "FarmSpike");
  Piece& p = d.w.PieceAt({0, 20, 0});
  d.Hit(p.gameObject());
  EXPECT_EQ(p.bounces, 1);
  EXPECT_EQ(p.effects, 0);
  // Differs from the cactus, which gives a medium pulse, spines and quest progress; the sound
  // below is shared by both.
  EXPECT_EQ(d.w.Haptics("HeavyImpact"), 1);
  EXPECT_EQ(d.w.OneShots(SoundType::Cactus), 1);
  EXPECT_EQ(d.w.Quest(QuestType::TouchCactus), 0);
}

TEST(Cactus, ABounceDuringTheSpringBackSquashesAgainAndSettlesExactlyAtRest) {
  Direct d("cactus-squash", "Cactus");
  // Cut from one second so that the second hit, at 0.22 s, is accepted while the model is still
  // springing back.
  d.controller->trampolineTimerSec = 0.15f;
  engine::Transform& model = d.controller->squashTarget->transform();
  const glm::vec3 rest = model.localScale();
  Piece& p = d.w.PieceAt({0, 20, 0});
  d.Hit(p.gameObject());
  d.w.Seconds(0.1);
  EXPECT_NEAR(model.localScale().y, rest.y * 0.8f, 0.02f);
  // Now 0.22 s after the first hit: the scale has left the 80 % squash but is not yet at rest, so
  // the next hit lands in mid-movement.
  d.w.Seconds(0.12);  // springing back
  EXPECT_GT(model.localScale().y, rest.y * 0.82f);
  EXPECT_NE(model.localScale().y, rest.y);
  d.Hit(p.gameObject());
  ASSERT_EQ(p.bounces, 2);
  d.w.Seconds(0.1);
  EXPECT_NEAR(model.localScale().y, rest.y * 0.8f, 0.02f) << "the old spring-back was stopped";
  d.w.Seconds(0.4);
  EXPECT_FLOAT_EQ(model.localScale().x, rest.x);
  EXPECT_FLOAT_EQ(model.localScale().y, rest.y);
  // Kill returns how many tweens it stopped for the controller. It comes last because it would
  // also end a squash still running and so disturb the scale checks above.
  EXPECT_EQ(engine::Tweens().Kill(d.controller), 0) << "nothing left running";
}

TEST(Cactus, AHorseDestroyedByItsOwnBounceLeavesTheCactusSound) {
  Direct d("cactus-destroyed", "Cactus");
  Piece& p = d.w.PieceAt({0, 20, 0});
  auto* object = &p.gameObject();
  // The piece's object dies inside the bounce, so p and object must not be used once Hit returns.
  // The quest still counts the touch, so the cactus has to finish its work without needing the
  // piece again.
  p.onBounce = [&] { d.w.e().DestroyImmediate(object); };
  EXPECT_NO_THROW(d.Hit(*object));
  EXPECT_EQ(d.w.Quest(QuestType::TouchCactus), 1);
  d.w.Seconds(0.5);  // the squash and the rest run on
}

}  // namespace
