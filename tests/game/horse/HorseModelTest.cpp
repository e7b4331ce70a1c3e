// The horse template and its model: the rig, the pose switch, jumps, status view, blinking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/DataSystem/Data/GameData.h"
#include "game/horse/HorseColliders.h"
#include "game/horse/HorseModel.h"
#include "game/horse/HorseMoveController.h"
#include "game/horse/HorseStuckablePart.h"
#include "game/horse/HorseTemplates.h"
#include "game/horse/Landing.h"
#include "game/sound/SoundManager.h"
#include "support/TestEngine.h"

using namespace Horse;
using engine::GameObject;
using Managers::DataSystem::Data::HorseModelData;
using Obstacles::StatusEffect;

namespace {

class HorseFixture : public ::testing::Test {
 protected:
  explicit HorseFixture(bool withGround = true) : engine_("horse") {
    engine::PhysicsWorld::Of(*engine_);
    RegisterHorseTemplates(*engine_);
    if (withGround) {
      GameObject& ground = engine_->CreateObject("Ground");
      ground.SetTag("Ground");
      ground.transform().SetPosition({0, -0.5f, 0});
      ground.AddComponent<engine::BoxCollider>().SetSize({20, 1, 60});
    }
    GameObject* root = engine_->templates().Instantiate(kDefaultHorseTemplate);
    model_ = root ? root->GetComponent<HorseModel>() : nullptr;
  }

  HorseRigidModelController& Rig() { return *model_->_horseRigidModelController; }
  engine::Rigidbody& Torso() { return *model_->GetMoveController()->GetMovePartRigidbody(); }
  int JumpSounds() { return SoundManager::Instance().OneShotRequests(SoundType::Jump); }
  bool AllKinematic(bool kinematic) {
    return std::all_of(Rig().rigidBodies.begin(), Rig().rigidBodies.end(),
                       [&](const auto& b) { return b->isKinematic() == kinematic; });
  }

  testing_support::TestEngine engine_;
  HorseModel* model_ = nullptr;
};

TEST_F(HorseFixture, TemplateIsAJointedRigTaggedPlayerWithSensorsAndSnapshots) {
  ASSERT_NE(model_, nullptr);
  const auto& bodies = Rig().rigidBodies;
  EXPECT_GE(bodies.size(), 11u);
  ASSERT_EQ(Rig().rigidbodySaveData().size(), bodies.size());
  for (size_t i = 0; i < bodies.size(); ++i)
    EXPECT_EQ(Rig().rigidbodySaveData()[i].rigidbody(), bodies[i].Get());
  EXPECT_EQ(Rig().horseParts.size(), bodies.size());

  for (auto* collider : model_->gameObject().GetComponentsInChildren<engine::Collider>(true))
    EXPECT_EQ(collider->gameObject().tag(), "Player") << collider->gameObject().name();

  // Every body but the jump part hangs on one joint, and neighbours' masses stay within 10x.
  int joints = 0;
  for (const auto& b : bodies) {
    auto jointList = b->gameObject().GetComponents<engine::Joint>();
    if (b.Get() == &Torso()) {
      EXPECT_TRUE(jointList.empty());
      continue;
    }
    ASSERT_EQ(jointList.size(), 1u) << b->gameObject().name();
    ++joints;
    const float ratio = b->mass() / jointList[0]->connectedBody()->mass();
    EXPECT_LE(std::max(ratio, 1 / ratio), 10.0f) << b->gameObject().name();
  }
  EXPECT_EQ(joints, static_cast<int>(bodies.size()) - 1);

  auto* control = model_->GetHorseBodyController();
  ASSERT_NE(control, nullptr);
  EXPECT_GE(control->topColliders.size(), 2u);
  EXPECT_GE(control->botColliders.size(), 5u);
  auto* landing = model_->GetLandingColliders();
  ASSERT_NE(landing, nullptr);
  EXPECT_TRUE(landing->botColliders && landing->headColliders && landing->assColliders);
  for (auto* sensor : model_->gameObject().GetComponentsInChildren<HorseBodyCollider>(true)) {
    auto* collider = sensor->GetComponent<engine::Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->isTrigger());
    // A sensor on a body's own object would also hear its body's other triggers.
    EXPECT_EQ(sensor->GetComponent<engine::Rigidbody>(), nullptr);
  }
  EXPECT_EQ(model_->BodyCenter(), &Torso().transform());
}

TEST_F(HorseFixture, PosedUntilTheFirstJumpThenARagdollForGood) {
  model_->Init(HorseModelData{});
  EXPECT_TRUE(AllKinematic(true));
  EXPECT_TRUE(model_->animator->enabled());
  const glm::vec3 snapshot = Rig().rigidbodySaveData()[0].defaultPosition();
  engine_.Frames(40);  // the idle pose breathes but the horse stays standing
  EXPECT_NEAR(Torso().transform().position().y, snapshot.y, 0.05f);

  const int sounds = JumpSounds();
  model_->Jump();
  EXPECT_EQ(Torso().transform().position(), snapshot);  // pose restored before the jump
  EXPECT_TRUE(AllKinematic(false));
  EXPECT_FALSE(model_->animator->enabled());
  EXPECT_EQ(JumpSounds(), sounds + 1);
  engine_.Frames(20);
  const glm::vec3 flying = Torso().transform().position();
  EXPECT_GT(flying.y, snapshot.y + 0.5f);

  // A second jump while a ragdoll: impulse and sound, no pose restore.
  model_->Jump();
  EXPECT_EQ(Torso().transform().position(), flying);
  EXPECT_EQ(JumpSounds(), sounds + 2);

  // A re-Init (an upgrade) poses it again where it is; the next jump restores the pose first.
  model_->Init(HorseModelData{});
  EXPECT_TRUE(AllKinematic(true));
  EXPECT_EQ(Torso().transform().position(), flying);
  model_->Jump();
  EXPECT_EQ(Torso().transform().position(), snapshot);
}

TEST_F(HorseFixture, SnapshotIsThePoseWhereTheCopyWasPlaced) {
  const glm::quat yaw = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  GameObject* root = engine_->templates().Instantiate(kDefaultHorseTemplate, {3, 0, -10}, yaw);
  auto* horse = root->GetComponent<HorseModel>();
  auto& rig = *horse->_horseRigidModelController;
  const auto& torso = rig.rigidbodySaveData()[0];
  EXPECT_NEAR(torso.defaultPosition().x, 3, 1e-4f);
  EXPECT_NEAR(torso.defaultPosition().z, -10, 1e-4f);
  horse->Init(HorseModelData{});
  engine_.Frames(30);
  horse->Jump();
  for (const auto& save : rig.rigidbodySaveData()) {
    EXPECT_LT(glm::length(save.rigidbody()->transform().position() - save.defaultPosition()),
              1e-5f);
    EXPECT_NEAR(
        std::abs(glm::dot(save.rigidbody()->transform().rotation(), save.defaultRotation())), 1,
        1e-5f);
  }
}

TEST_F(HorseFixture, IdleParameterWrittenOnlyForANonNegativeId) {
  model_->SetAnimationActive(true);
  model_->SetAnimationActive(false);
  EXPECT_EQ(model_->animator->GetInteger(HorseModel::Idle), 0);  // -1 was never written
  model_->idleAnimationId = 3;
  model_->SetAnimationActive(false);
  EXPECT_EQ(model_->animator->GetInteger(HorseModel::Idle), 3);
}

TEST_F(HorseFixture, ObstacleTrampolineJumpsWithoutSoundOrPoseSwitch) {
  model_->Init(HorseModelData{});
  int jumps = 0;
  model_->GetMoveController()->JumpEvent.Subscribe([&] { ++jumps; });
  const int sounds = JumpSounds();
  Rig().horseParts.front()->Trampoline(1.5f);
  EXPECT_EQ(jumps, 1);
  EXPECT_EQ(JumpSounds(), sounds);
  EXPECT_TRUE(model_->animator->enabled());
  EXPECT_EQ(Rig().horseParts.back()->GetHorseModel(), model_);
}

TEST_F(HorseFixture, SpikesFollowTheStatusEffectThroughAnyPart) {
  model_->Init(HorseModelData{});
  const auto& spikes = model_->GetViewEffect()->spikes;
  ASSERT_FALSE(spikes.empty());
  auto shown = [&] {
    return std::count_if(spikes.begin(), spikes.end(),
                         [](const auto& s) { return s->activeSelf(); });
  };
  EXPECT_EQ(shown(), 0);
  HorsePart& part = *Rig().horseParts.back();
  part.SetEffect(StatusEffect::Spike);
  EXPECT_EQ(shown(), static_cast<long>(spikes.size()));
  part.SetEffect(static_cast<StatusEffect>(7));
  EXPECT_EQ(shown(), static_cast<long>(spikes.size()));
  model_->SetEffect(StatusEffect::Default);
  EXPECT_EQ(shown(), 0);
}

// With the catalogue's values one jump from standing somersaults the horse forwards, towards -z,
// and it comes down on its feet without its back touching the ground.
TEST_F(HorseFixture, OneJumpFromStandingTravelsTowardsMinusZAndLandsOnItsFeet) {
  model_->Init(HorseModelData{});
  int topGround = 0, botGround = 0, excellent = 0;
  model_->GetHorseBodyController()->TouchTopEvent.Subscribe(
      [&](ColliderType t) { topGround += t == ColliderType::Ground; });
  model_->GetHorseBodyController()->TouchBotEvent.Subscribe(
      [&](ColliderType t) { botGround += t == ColliderType::Ground; });
  model_->GetLandingColliders()->TouchBotEvent.Subscribe([&](engine::Transform&) { ++excellent; });
  engine_.Frames(10);
  const glm::vec3 start = Torso().transform().position();
  model_->Jump();
  float peak = start.y;
  for (int i = 0; i < 180; ++i) {
    engine_.Frames(1);
    peak = std::max(peak, Torso().transform().position().y);
  }
  EXPECT_GT(peak, start.y + 1.5f);
  EXPECT_LT(Torso().transform().position().z, start.z - 0.5f);
  EXPECT_EQ(topGround, 0);
  EXPECT_GT(botGround, 0);
  EXPECT_GT(excellent, 0);
}

// The jump and the somersault as tuned (the catalogue's jump, from standing): the horse's centre
// of mass rises 2.15 m and the horse turns at about 3.8 rad/s while it flies.
TEST_F(HorseFixture, AJumpFromStandingRisesAndTurnsAsTuned) {
  HorseModelData data;
  data.jumpPower = 20;
  data.jumpVector = {0, 1, -0.3f};
  data.rotationPower = 30;
  model_->Init(data);
  engine_.Frames(10);
  auto centre = [&] {
    glm::vec3 sum(0);
    float mass = 0;
    for (const auto& b : Rig().rigidBodies) sum += b->mass() * b->position(), mass += b->mass();
    return sum / mass;
  };
  const float start = centre().y;
  model_->Jump();
  float rise = 0;
  glm::quat early{1, 0, 0, 0}, late{1, 0, 0, 0};
  for (int frame = 1; frame <= 72; ++frame) {  // 1/60 s frames
    engine_.Frames(1);
    rise = std::max(rise, centre().y - start);
    if (frame == 18) early = Torso().rotation();
    if (frame == 60) late = Torso().rotation();
  }
  EXPECT_NEAR(rise, 2.15f, 0.04f);
  const glm::quat turn = late * glm::inverse(early);
  const float turned = 2.0f * std::acos(std::min(1.0f, std::abs(turn.w)));  // over 0.7 s
  EXPECT_NEAR(turned / 0.7f, 3.8f, 0.15f);
}

// A horse lying on its side rolls off it as it jumps, as a push on its torso alone rolled it:
// moved as one rigid piece it would rise flat, turn about the upright (the somersault's axis
// points up), and come down on its side again, back or hooves first by chance.
TEST_F(HorseFixture, AHorseLyingOnItsSideRollsOffItWhenItJumps) {
  HorseModelData still;  // a jump with no push and no spin: the horse falls and settles
  still.jumpPower = 0;
  still.rotationPower = 0;
  model_->Init(still);
  // Every piece turned onto the horse's side about the torso's centre, lifted clear of the ground.
  const glm::quat side = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 0, 1));
  const glm::vec3 pivot = Torso().transform().position();
  for (const auto& body : Rig().rigidBodies) {
    engine::Transform& t = body->transform();
    t.SetPositionAndRotation(pivot + side * (t.position() - pivot) + glm::vec3(0, 0.3f, 0),
                             side * t.rotation());
  }
  engine_.Frames(10);
  model_->Jump();
  engine_.Frames(240);
  ASSERT_LT(std::abs((Torso().rotation() * glm::vec3(0, 1, 0)).y), 0.1f) << "on its side";
  model_->GetMoveController()->Init(model_, HorseModelData{});
  model_->Jump();
  float upright = 0;
  for (int frame = 1; frame <= 30; ++frame) {  // half a second
    engine_.Frames(1);
    upright = std::max(upright, std::abs((Torso().rotation() * glm::vec3(0, 1, 0)).y));
  }
  // Flat, it stays within 2 degrees of its side; rolling, it turns past 12 in half a second.
  EXPECT_GT(upright, 0.2f) << "its back or belly turns towards the sky";
}

// The jump and the somersault move the rig as one piece: in the air its joints stay closed and
// within their limits (a push on the torso alone opened them by several centimetres).
TEST_F(HorseFixture, InTheAirTheRigsJointsHoldTogether) {
  model_->Init(HorseModelData{});
  engine_.Frames(10);
  std::vector<engine::Joint*> joints;
  for (const auto& body : Rig().rigidBodies)
    for (auto* j : body->gameObject().GetComponents<engine::Joint>()) joints.push_back(j);
  ASSERT_EQ(joints.size(), 11u);
  int touches = 0;
  model_->GetHorseBodyController()->TouchBotEvent.Subscribe([&](ColliderType) { ++touches; });
  model_->GetHorseBodyController()->TouchTopEvent.Subscribe([&](ColliderType) { ++touches; });
  model_->Jump();
  float widest = 0, overshoot = 0;
  int airborne = 0;
  for (int i = 0; i < 120; ++i) {
    engine_.Frames(1);
    if (i < 6) touches = 0;  // the hooves leaving the ground
    if (touches > 0) break;
    ++airborne;
    for (auto* j : joints) {
      widest = std::max(widest, j->separation());
      overshoot = std::max(overshoot, j->limitOvershoot());
    }
  }
  EXPECT_GT(airborne, 60) << "a jump from standing flies for over a second";
  EXPECT_LT(widest, 0.01f);
  EXPECT_LT(overshoot, 10.0f);
}

// A horse coming down hard on its hooves (about a fall of three metres): the ground stops the
// legs and the torso opens their joints. Every joint is put back to the rig's tolerance, a leg
// pressed on the ground to the world's allowance for a held piece; none stays open further.
TEST_F(HorseFixture, AHardLandingOnTheHoovesLeavesNoJointOpenPastTheTolerance) {
  HorseModelData still;  // a jump with no push and no spin makes the rig a ragdoll
  still.jumpPower = 0;
  still.rotationPower = 0;
  model_->Init(still);
  engine_.Frames(10);
  model_->Jump();
  engine_.Frames(1);
  std::vector<engine::Joint*> joints;
  for (const auto& body : Rig().rigidBodies) {
    body->SetVelocity({0, -7.5f, 0});
    for (auto* j : body->gameObject().GetComponents<engine::Joint>()) joints.push_back(j);
  }
  ASSERT_EQ(joints.size(), 11u);
  float widest = 0, overshoot = 0;
  std::uint64_t projections = 0;
  for (int i = 0; i < 30; ++i) {
    engine_.Frames(1);
    for (auto* j : joints) {
      widest = std::max(widest, j->separation());
      overshoot = std::max(overshoot, j->limitOvershoot());
    }
  }
  for (auto* j : joints) projections += j->projections();
  EXPECT_GT(projections, 0u) << "the landing must open a joint past the tolerance";
  const float held = testing_support::ProgramPhysics().jointHeldProjectionFactor;
  EXPECT_LE(widest, held * joints.front()->projectionDistance() + 0.001f);
  EXPECT_LE(overshoot, held * joints.front()->projectionAngle() + 0.1f);
}

// Caught by a sail that swings away fast, the horse hangs by a soft catch: the catch lets its
// piece lag and is never put back, while the rig's own joints are, so the horse stays whole.
TEST_F(HorseFixture, ACatchIsNotProjectedWhileTheRigsJointsAre) {
  model_->Init(HorseModelData{});
  engine_.Frames(10);
  model_->Jump();
  engine_.Frames(20);  // in the air, a ragdoll
  GameObject& sail = engine_->CreateObject("Sail");
  sail.transform().SetPosition(Torso().position() + glm::vec3(0, 0.6f, 0));
  sail.AddComponent<engine::BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
  auto& sailBody = sail.AddComponent<engine::Rigidbody>();
  sailBody.SetIsKinematic(true);
  HorseStuckablePart* torsoPart = nullptr;
  for (const auto& part : Rig().horseStuckableParts)
    if (part && &part->gameObject() == &Torso().gameObject()) torsoPart = part.Get();
  ASSERT_NE(torsoPart, nullptr);
  torsoPart->PositionStickTo(&sailBody);
  engine::FixedJoint* catchJoint = torsoPart->stuckJoint();
  ASSERT_NE(catchJoint, nullptr);
  std::vector<engine::Joint*> rigJoints;
  for (const auto& body : Rig().rigidBodies)
    for (auto* j : body->gameObject().GetComponents<engine::Joint>())
      if (j != catchJoint) rigJoints.push_back(j);
  ASSERT_EQ(rigJoints.size(), 11u);
  float catchGap = 0, rigGap = 0;
  std::uint64_t rigProjections = 0;
  for (int i = 0; i < 30; ++i) {
    sail.transform().Translate({0.25f, 0.1f, 0});  // 12 m/s, then 15 m/s sideways and up
    engine_.Frames(1);
    catchGap = std::max(catchGap, catchJoint->separation());
    for (auto* j : rigJoints) rigGap = std::max(rigGap, j->separation());
  }
  for (auto* j : rigJoints) {
    EXPECT_TRUE(j->projects());
    rigProjections += j->projections();
  }
  EXPECT_FALSE(catchJoint->projects());
  EXPECT_EQ(catchJoint->projections(), 0u);
  EXPECT_GT(catchGap, 0.03f) << "the soft catch lets the torso lag behind the sail";
  EXPECT_GT(rigProjections, 0u) << "the jerked rig must open its joints past the tolerance";
  EXPECT_LT(rigGap, 0.02f);
}

// Blinking on plain renderers, frames of 0.1 s against an interval of 0.15 s: a toggle every
// second frame.
class BlinkFixture : public ::testing::Test {
 protected:
  BlinkFixture() : engine_("blink") {
    GameObject& o = engine_->CreateObject("Blinker");
    blink_ = &o.AddComponent<RespawnBlinkingRenderer>();
    blink_->blinkInterval = 0.15f;
    for (int i = 0; i < 2; ++i) {
      GameObject& r = engine_->CreateObject("R", &o.transform());
      renderers_.push_back(&r.AddComponent<engine::render::MeshRenderer>());
      blink_->renderers.emplace_back(renderers_.back());
    }
  }
  bool Visible(int i) { return renderers_[static_cast<size_t>(i)]->enabled(); }
  void Frames(int n) { engine_.Frames(n, 0.1); }

  testing_support::TestEngine engine_;
  RespawnBlinkingRenderer* blink_ = nullptr;
  std::vector<engine::render::MeshRenderer*> renderers_;
};

TEST_F(BlinkFixture, TogglesEachRendererAndEndsVisibleAfterNumBlinks) {
  renderers_[1]->SetEnabled(false);  // hidden before: shown by the start and at the end
  blink_->StartBlinking();
  EXPECT_TRUE(Visible(0) && Visible(1));
  Frames(1);
  EXPECT_TRUE(Visible(0));
  Frames(1);
  EXPECT_FALSE(Visible(0) || Visible(1));
  EXPECT_EQ(blink_->blinkCount, 1);
  Frames(2);
  EXPECT_TRUE(Visible(0) && Visible(1));
  Frames(2 * 5);  // seven toggles so far: hidden
  EXPECT_FALSE(Visible(0));
  EXPECT_TRUE(blink_->isBlinking);
  Frames(2);  // the eighth ends it, visible
  EXPECT_FALSE(blink_->isBlinking);
  EXPECT_TRUE(Visible(0) && Visible(1));
  Frames(4);
  EXPECT_TRUE(Visible(0) && Visible(1));
}

TEST_F(BlinkFixture, RestartingMidBlinkStartsOverVisible) {
  blink_->StartBlinking();
  Frames(2 * 3);  // three toggles: hidden
  ASSERT_FALSE(Visible(0));
  blink_->StartBlinking();
  EXPECT_TRUE(Visible(0) && Visible(1));
  EXPECT_EQ(blink_->blinkCount, 0);
  EXPECT_EQ(blink_->blinkTimer, 0);
}

TEST_F(BlinkFixture, StopShowsEveryRenderer) {
  blink_->StartBlinking();
  Frames(2);
  ASSERT_FALSE(Visible(0));
  blink_->StopBlinking();
  EXPECT_TRUE(Visible(0) && Visible(1));
  Frames(4);
  EXPECT_TRUE(Visible(0) && Visible(1));
}

TEST_F(BlinkFixture, ModelStartsItsBlinking) {
  GameObject& root = engine_->CreateObject("Model");
  auto& model = root.AddComponent<HorseModel>();
  model._respawnBlinkingController = blink_;
  model.StarBlinkingEffect();
  EXPECT_TRUE(blink_->isBlinking);
}

}  // namespace

namespace {

TEST(RagdollAnimationControl, SwitchesBodiesAndAnimatorTogether) {
  testing_support::TestEngine engine("ragdoll");
  engine::PhysicsWorld::Of(*engine);
  GameObject& figure = engine->CreateObject("Cowboy");
  figure.SetActive(false);
  auto controller = std::make_shared<engine::animation::AnimatorController>();
  controller->AddState("Stand", std::make_shared<engine::animation::AnimationClip>());
  controller->AddParameter("StateID", engine::animation::ParameterType::Int);
  auto& animator = figure.AddComponent<engine::animation::Animator>(controller);
  auto& ragdoll = figure.AddComponent<RagdollAnimationControl>();
  ragdoll.defaultAnimationID = 2;
  for (const char* n : {"Body", "Arm"}) {
    GameObject& piece = engine->CreateObject(n, &figure.transform());
    piece.AddComponent<engine::BoxCollider>();
    ragdoll.rigidBodies.emplace_back(&piece.AddComponent<engine::Rigidbody>());
  }
  figure.SetActive(true);

  ragdoll.StopAnimation();
  EXPECT_FALSE(animator.enabled());
  for (const auto& b : ragdoll.rigidBodies) EXPECT_FALSE(b->isKinematic());
  ragdoll.StartDefaultAnimation();
  EXPECT_TRUE(animator.enabled());
  EXPECT_EQ(animator.GetInteger(RagdollAnimationControl::StateID), 2);
  for (const auto& b : ragdoll.rigidBodies) EXPECT_TRUE(b->isKinematic());
}

}  // namespace
