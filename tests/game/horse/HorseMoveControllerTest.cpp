// The jump impulse, the turning above the limit height and the speed cap of the jump part.
#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/DataSystem/Data/GameData.h"
#include "game/horse/HorseMoveController.h"
#include "support/TestEngine.h"

using namespace Horse;
using engine::GameObject;
using Managers::DataSystem::Data::HorseModelData;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// One jump part floating without gravity, its controller configured before it wakes.
class MoveFixture : public ::testing::Test {
 protected:
  MoveFixture() : engine_("move") { engine::PhysicsWorld::Of(*engine_); }

  void Build(glm::vec3 at, float maxVelocity = 100, glm::quat rotation = glm::quat(1, 0, 0, 0),
             bool invert = false) {
    GameObject& root = engine_->CreateObject("Horse");
    root.SetActive(false);
    GameObject& part = engine_->CreateObject("Torso", &root.transform());
    part.transform().SetPositionAndRotation(at, rotation);
    body_ = &part.AddComponent<engine::Rigidbody>();
    body_->SetUseGravity(false);
    body_->SetAngularDrag(0);
    part.AddComponent<engine::BoxCollider>();
    move_ = &root.AddComponent<HorseMoveController>();
    move_->playerJumpPart = &part;
    move_->maxVelocity = maxVelocity;
    move_->isInvertRotation = invert;
    move_->JumpEvent.Subscribe([this] { ++jumps_; });
    root.SetActive(true);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine_->Frame(0.02);
  }

  testing_support::TestEngine engine_;
  engine::Rigidbody* body_ = nullptr;
  HorseMoveController* move_ = nullptr;
  int jumps_ = 0;
};

struct JumpCase {
  const char* name;
  bool init;  // with the catalogue's record defaults, else the controller's own
  float baseMultiplier;
  float multiplier;
  glm::vec3 expected;
};

class Jumps : public MoveFixture, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(Jumps, VelocityChangeIsPowerTimesMultipliersTimesVector) {
  const JumpCase& c = GetParam();
  Build({0, 0, 0});  // below the turning height: no spin
  move_->baseJumpMultiplier = c.baseMultiplier;
  if (c.init) move_->Init(nullptr, HorseModelData{});
  move_->Jump(c.multiplier);
  EXPECT_EQ(jumps_, 1);
  Steps(1);
  ExpectNear(body_->velocity(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Move, Jumps,
    ::testing::Values(JumpCase{"ConstructionValues", false, 1, 1, {0, 16, -3.2f}},
                      JumpCase{"CatalogueDefaults", true, 1, 1, {0, 20, -1.6f}},
                      JumpCase{"ZeroStillRaisesTheEvent", true, 1, 0, {0, 0, 0}},
                      JumpCase{"NegativePushesAgainstTheVector", true, 1, -0.5f, {0, -10, 0.8f}},
                      JumpCase{"BaseMultiplier", true, 2, 0.25f, {0, 10, -0.8f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoveFixture, InitOverwritesEveryTimeAndSetsTheSpinCapOnCreation) {
  Build({0, 0, 0});
  EXPECT_FLOAT_EQ(body_->maxAngularVelocity(), 4);
  HorseModelData data;
  data.jumpPower = 7;
  data.jumpVector = {1, 0, 0};
  data.rotationPower = 3;
  data.rotationVector = {0, 0, 1};
  move_->Init(nullptr, data);
  data.jumpPower = 9;
  move_->Init(nullptr, data);
  EXPECT_FLOAT_EQ(move_->jumpPower(), 9);
  EXPECT_EQ(move_->jumpVector(), glm::vec3(1, 0, 0));
  EXPECT_FLOAT_EQ(move_->rotationPower(), 3);
  EXPECT_EQ(move_->rotationVector(), glm::vec3(0, 0, 1));
  EXPECT_EQ(move_->GetMovePart(), &body_->transform());
}

struct TurnCase {
  const char* name;
  float height;
  glm::vec3 rotationVector;
  bool invert;
  float yawDegrees;           // the body's own turn about y
  glm::vec3 expectedSpinDir;  // world axis, zero for no spin
};

class Turning : public MoveFixture, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(Turning, SpinAboutTheBodysOwnAxisOnlyFromTheLimitHeight) {
  const TurnCase& c = GetParam();
  Build({0, c.height, 0}, 100, glm::angleAxis(glm::radians(c.yawDegrees), glm::vec3(0, 1, 0)),
        c.invert);
  HorseModelData data;
  data.rotationVector = c.rotationVector;
  move_->Init(nullptr, data);
  Steps(1);
  // The spin request (30 rad/s) is capped at the jump part's 4 rad/s.
  ExpectNear(body_->angularVelocity(), c.expectedSpinDir * 4.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Move, Turning,
    ::testing::Values(TurnCase{"AtTheLimit", 0.7f, {1, 0, 0}, false, 0, {1, 0, 0}},
                      TurnCase{"JustBelow", 0.699f, {1, 0, 0}, false, 0, {0, 0, 0}},
                      TurnCase{"ZeroVectorHigh", 50, {0, 0, 0}, false, 0, {0, 0, 0}},
                      TurnCase{"Inverted", 2, {1, 0, 0}, true, 0, {-1, 0, 0}},
                      TurnCase{"OwnAxes", 2, {1, 0, 0}, false, 90, {0, 0, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoveFixture, SpeedAtTheCapIsKeptFasterIsCutToTheCapInItsDirection) {
  Build({0, 0, 0}, 7);
  body_->SetVelocity({0, 0, 7});
  Steps(2);
  ExpectNear(body_->velocity(), {0, 0, 7}, 1e-4f);

  body_->SetVelocity({0, 6, 8});  // 10 m/s
  Steps(1);
  ExpectNear(body_->velocity(), {0, 4.2f, 5.6f}, 1e-3f);
}

TEST_F(MoveFixture, JumpAboveTheCapIsCutOnTheFollowingStep) {
  Build({0, 0, 0}, 7);
  move_->Init(nullptr, HorseModelData{});
  move_->Jump(1);
  Steps(2);
  EXPECT_NEAR(glm::length(body_->velocity()), 7, 1e-3f);
  ExpectNear(glm::normalize(body_->velocity()), glm::normalize(glm::vec3(0, 1, -0.08f)));
}

TEST_F(MoveFixture, KinematicJumpPartIgnoresSpinAndCap) {
  Build({0, 3, 0}, 7);
  body_->SetIsKinematic(true);
  Steps(3);
  EXPECT_EQ(body_->angularVelocity(), glm::vec3(0));
  EXPECT_EQ(body_->transform().position(), glm::vec3(0, 3, 0));
}

TEST_F(MoveFixture, JumpInputIsReportedWithoutJumping) {
  Build({0, 0, 0});
  int inputs = 0;
  move_->JumpInputPressed.Subscribe([&] { ++inputs; });
  move_->OnJumpInput();
  Steps(1);
  EXPECT_EQ(inputs, 1);
  EXPECT_EQ(jumps_, 0);
  EXPECT_EQ(body_->velocity(), glm::vec3(0));
}

// A jump part with two lighter pieces beside it, floating without gravity and sharing every
// change: the rig moves as one piece.
class RigFixture : public ::testing::Test {
 protected:
  RigFixture() : engine_("move-rig") { engine::PhysicsWorld::Of(*engine_); }

  void Build(float height, float maxVelocity = 100) {
    GameObject& root = engine_->CreateObject("Horse");
    root.SetActive(false);
    const glm::vec3 offsets[] = {{0, 0, 0}, {0, -0.5f, 0.4f}, {0.3f, 0.2f, -0.6f}};
    const float masses[] = {4.0f, 0.8f, 0.5f};
    std::vector<engine::Handle<engine::Rigidbody>> handles;
    for (int i = 0; i < 3; ++i) {
      GameObject& part = engine_->CreateObject(i == 0 ? "Torso" : "Piece", &root.transform());
      part.transform().SetPosition(glm::vec3(0, height, 0) + offsets[i]);
      auto& body = part.AddComponent<engine::Rigidbody>();
      body.SetMass(masses[i]);
      body.SetUseGravity(false);
      body.SetAngularDrag(0);
      part.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(0.2f));
      bodies_.push_back(&body);
      handles.emplace_back(&body);
    }
    move_ = &root.AddComponent<HorseMoveController>();
    move_->playerJumpPart = &bodies_[0]->gameObject();
    move_->maxVelocity = maxVelocity;
    move_->SetRigBodies(handles);
    root.SetActive(true);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine_->Frame(0.02);
  }
  glm::vec3 Centre() const {
    glm::vec3 sum(0);
    float mass = 0;
    for (auto* b : bodies_) sum += b->mass() * b->position(), mass += b->mass();
    return sum / mass;
  }

  testing_support::TestEngine engine_;
  std::vector<engine::Rigidbody*> bodies_;
  HorseMoveController* move_ = nullptr;
};

// The jump moves the rig's centre of mass by the jump part's share of it and, pushed at the jump
// part off that centre, turns the whole rig as one body by the turn share, never about the
// somersault's axis (the jump part's x here), whose rate the spin sets. Small shares keep the turn
// under every piece's spin cap.
TEST_F(RigFixture, TheJumpMovesTheCentreByItsShareAndTurnsTheRigAcrossTheSomersault) {
  glm::vec3 halfTurn(0);
  for (float turnShare : {0.0f, 0.05f, 0.1f}) {
    SCOPED_TRACE(turnShare);
    bodies_.clear();
    Build(0);  // below the turning height: no spin
    move_->Init(nullptr, HorseModelData{});
    move_->rigJumpShare = 0.5f;
    move_->rigPushTurnShare = turnShare;
    std::vector<glm::vec3> before;
    for (auto* b : bodies_) before.push_back(b->position());
    const glm::vec3 centre = Centre();
    move_->Jump(1);
    Steps(1);
    glm::vec3 momentum(0);
    float mass = 0;
    for (auto* b : bodies_) momentum += b->mass() * b->velocity(), mass += b->mass();
    const glm::vec3 v = momentum / mass;
    ExpectNear(v, 0.5f * glm::vec3(0, 20, -1.6f));
    const glm::vec3 w = bodies_[0]->angularVelocity();
    EXPECT_NEAR(w.x, 0.0f, 1e-4f);
    for (size_t i = 0; i < bodies_.size(); ++i) {
      ExpectNear(bodies_[i]->angularVelocity(), w);
      ExpectNear(bodies_[i]->velocity(), v + glm::cross(w, before[i] - centre));
    }
    if (turnShare == 0.0f) {
      EXPECT_LT(glm::length(w), 1e-4f);
    } else if (turnShare == 0.05f) {
      halfTurn = w;
    } else {
      EXPECT_GT(glm::length(w), 0.5f) << "the jump part is pushed well off the rig's centre";
      EXPECT_LT(glm::length(w), 4.0f);
      ExpectNear(w, 2.0f * halfTurn);
    }
    engine_->Destroy(&move_->gameObject());
    Steps(1);
  }
}

TEST_F(RigFixture, AKinematicRigBodyIsLeftWhereItIs) {
  Build(0);
  bodies_[2]->SetIsKinematic(true);
  move_->Init(nullptr, HorseModelData{});
  move_->Jump(1);
  Steps(1);
  EXPECT_GT(bodies_[1]->velocity().y, 1.0f);
  EXPECT_EQ(bodies_[2]->transform().position(), glm::vec3(0.3f, 0.2f, -0.6f));
}

TEST_F(RigFixture, TheSpinTurnsTheWholeRigAboutItsCentreOfMass) {
  Build(2);
  move_->Init(nullptr, HorseModelData{});
  move_->rigSpinShare = 0.5f;
  const glm::vec3 centre = Centre();
  std::vector<glm::vec3> before;
  for (auto* b : bodies_) before.push_back(b->position());
  Steps(1);
  // Half the jump part's spin cap (4 rad/s) about its x axis, for every piece, as one rigid body
  // turning about where the centre of mass was when the spin was given.
  const glm::vec3 w(2, 0, 0);
  for (size_t i = 0; i < bodies_.size(); ++i) {
    ExpectNear(bodies_[i]->angularVelocity(), w, 1e-3f);
    ExpectNear(bodies_[i]->velocity(), glm::cross(w, before[i] - centre), 1e-3f);
  }
  ExpectNear(Centre(), centre, 1e-4f);
}

TEST_F(RigFixture, TheSpeedCutIsTheSameForEveryRigBody) {
  Build(0, 7);
  for (auto* b : bodies_) b->SetVelocity({0, 6, 8});
  bodies_[2]->SetVelocity({0, 6, 9});  // a piece a little faster than the jump part
  Steps(1);
  ExpectNear(bodies_[0]->velocity(), {0, 4.2f, 5.6f});
  ExpectNear(bodies_[1]->velocity(), {0, 4.2f, 5.6f});
  ExpectNear(bodies_[2]->velocity(), {0, 4.2f, 6.6f});
}

}  // namespace
