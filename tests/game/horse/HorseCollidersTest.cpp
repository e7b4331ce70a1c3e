// Touch sensors against real trigger contacts, and their grouping into top and bottom.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/horse/HorseColliders.h"
#include "game/obstacles/ObstacleContracts.h"
#include "support/TestEngine.h"

using namespace Horse;
using engine::GameObject;

namespace {

// Stands in for a collectable: it is a component, so it can sit on the touched object, and it
// counts Collect calls so that a repeated one would show.
class Pickup : public engine::Component, public Obstacles::ICollectable {
 public:
  int collected = 0;
  void Collect() override { ++collected; }
};

// One touched object and what it must cause: the last three numbers are the expected ground
// reports, obstacle reports and Collect calls.
struct SensorCase {
  const char* name;
  const char* tag;
  bool collectable;
  int ground, obstacle, collected;
};

class Sensors : public ::testing::TestWithParam<SensorCase> {};

TEST_P(Sensors, EnteringReportsByTagOrCollects) {
  const SensorCase& c = GetParam();
  testing_support::TestEngine engine("sensor");
  engine::PhysicsWorld::Of(*engine);
  GameObject& thing = engine->CreateObject("Thing");
  thing.SetTag(c.tag);
  thing.AddComponent<engine::BoxCollider>().SetSize({2, 1, 2});
  // Stays null in the cases without a collectable; the last check then reads the count as 0.
  Pickup* pickup = c.collectable ? &thing.AddComponent<Pickup>() : nullptr;

  // A horse piece above it, with its sensor on a child; it then moves into the thing.
  GameObject& piece = engine->CreateObject("Piece");
  piece.SetTag("Player");
  piece.transform().SetPosition({0, 3, 0});
  auto& body = piece.AddComponent<engine::Rigidbody>();
  // A kinematic body is not pulled down by gravity, so the piece stays at height 3 until the test
  // moves it.
  body.SetIsKinematic(true);
  piece.AddComponent<engine::SphereCollider>().SetRadius(0.2f);
  GameObject& sensorObject = engine->CreateObject("Sensor", &piece.transform());
  sensorObject.SetTag("Player");
  // The trigger sits on the child while the body is on the parent, so the contact has to reach a
  // sensor whose own object has no Rigidbody.
  sensorObject.AddComponent<engine::SphereCollider>().SetIsTrigger(true);
  auto& sensor = sensorObject.AddComponent<HorseBodyCollider>();
  int ground = 0, obstacle = 0;
  sensor.TouchGroundEvent.Subscribe([&](engine::Transform& t) {
    // The event hands over the sensor's own transform, not that of the thing it touched.
    EXPECT_EQ(&t, &sensorObject.transform());
    ++ground;
  });
  sensor.TouchObstacleEvent.Subscribe([&](engine::Transform& t) {
    EXPECT_EQ(&t, &sensorObject.transform());
    ++obstacle;
  });
  // These frames run with the piece still well above the thing. The subscriptions are already in
  // place, so a report made too early would also be counted and break the expected totals.
  engine.Frames(3);
  piece.transform().SetPosition({0, 0.5f, 0});
  engine.Frames(10);  // staying inside reports nothing more
  EXPECT_EQ(ground, c.ground);
  EXPECT_EQ(obstacle, c.obstacle);
  EXPECT_EQ(pickup ? pickup->collected : 0, c.collected);
}

// The last two cases fix the precedence: a Ground or Obstacle tag is reported and the pickup on
// the same object is left uncollected. Only the untagged pickup is collected. A thing tagged
// Player, like the horse itself, causes nothing.
INSTANTIATE_TEST_SUITE_P(Horse, Sensors,
                         ::testing::Values(SensorCase{"Ground", "Ground", false, 1, 0, 0},
                                           SensorCase{"Obstacle", "Obstacle", false, 0, 1, 0},
                                           SensorCase{"Untagged", "Untagged", false, 0, 0, 0},
                                           SensorCase{"OwnHorse", "Player", false, 0, 0, 0},
                                           SensorCase{"Pickup", "Untagged", true, 0, 0, 1},
                                           SensorCase{"PickupInGround", "Ground", true, 1, 0, 0},
                                           SensorCase{"PickupInObstacle", "Obstacle", true, 0, 1,
                                                      0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Builds a group with one top sensor and two bottom ones and records what it reports. Both events
// append to one list, so the order of reports across the two groups can be checked as well.
class Grouping : public ::testing::Test {
 protected:
  Grouping() : engine_("grouping") {
    GameObject& root = engine_->CreateObject("Horse");
    // The root stays inactive until both sensor lists are filled, so the group is complete when it
    // becomes active.
    root.SetActive(false);
    auto sensor = [&](const char* n) {
      return &engine_->CreateObject(n, &root.transform()).AddComponent<HorseBodyCollider>();
    };
    back_ = sensor("Back");
    hoof_ = sensor("Hoof");
    belly_ = sensor("Belly");
    control_ = &root.AddComponent<HorsePlayerControlCollider>();
    control_->topColliders = {back_};
    control_->botColliders = {hoof_, belly_};
    root.SetActive(true);
    control_->TouchTopEvent.Subscribe([this](ColliderType t) { calls_.push_back({true, t}); });
    control_->TouchBotEvent.Subscribe([this](ColliderType t) { calls_.push_back({false, t}); });
  }
  struct Call {
    bool top;
    ColliderType type;
    // Lets EXPECT_EQ compare whole lists of calls, both group and type.
    bool operator==(const Call&) const = default;
  };

  // Declared first, so it is built before the other members and destroyed after them; the pointers
  // below refer to objects made through it and own nothing.
  testing_support::TestEngine engine_;
  HorseBodyCollider *back_ = nullptr, *hoof_ = nullptr, *belly_ = nullptr;
  HorsePlayerControlCollider* control_ = nullptr;
  std::vector<Call> calls_;
};

TEST_F(Grouping, EachSensorReportsWithItsGroupAndWhatItTouched) {
  // The sensor events are raised by hand, so this test needs no physics contact and no frames.
  hoof_->TouchGroundEvent.Raise(hoof_->transform());
  belly_->TouchObstacleEvent.Raise(belly_->transform());
  back_->TouchObstacleEvent.Raise(back_->transform());
  back_->TouchGroundEvent.Raise(back_->transform());
  // No sensor is involved here, yet the report arrives as a top obstacle touch, the fifth entry
  // below.
  control_->ForceTouchObstacle();
  const std::vector<Call> expected = {{false, ColliderType::Ground},
                                      {false, ColliderType::Obstacle},
                                      {true, ColliderType::Obstacle},
                                      {true, ColliderType::Ground},
                                      {true, ColliderType::Obstacle}};
  EXPECT_EQ(calls_, expected);
}

TEST_F(Grouping, DestroyedGroupLetsGoOfItsSensors) {
  engine_->Destroy(control_);
  // The counts are read one frame after the destroy call. Only the group component is destroyed,
  // so the sensors can still be asked for their subscribers.
  engine_.Frames(1);
  EXPECT_EQ(hoof_->TouchGroundEvent.SubscriberCount(), 0u);
  EXPECT_EQ(back_->TouchObstacleEvent.SubscriberCount(), 0u);
}

}  // namespace
