/*
 * Checks which contact callbacks arrive, how often, in what order and with what data. Each test
 * builds a scene, adds recorders to the objects involved, runs fixed steps of 0.02 s and compares
 * the recorded calls by name. A contact has two sides and each gets its own call, as does the
 * object holding the rigidbody when a child collider touches. Later tests change the scene from
 * inside a callback, where calls still waiting in the same step must cope with colliders that were
 * switched, deactivated or destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsTestScene.h"

namespace physics_test {
namespace {

// A static trigger volume and a ball flying through it at constant speed.
struct TriggerPass : Scene {
  // Members are initialised in the order they are declared, so both objects exist before the
  // recorders are added to them.
  GameObject& volume = Object("Volume", {0, 0, 0});
  GameObject& ball = SphereBody("Ball", {-3, 0, 0}, 0.25f);
  ContactRecorder& volumeRec = volume.AddComponent<ContactRecorder>();
  ContactRecorder& ballRec = ball.AddComponent<ContactRecorder>();
  TriggerPass() {
    auto& box = volume.AddComponent<BoxCollider>();
    box.SetSize({1, 1, 1});
    box.SetIsTrigger(true);
    // Without gravity the ball keeps a straight path, moving 5 * 0.02 = 0.1 m per step.
    Body(ball).SetUseGravity(false);
    Body(ball).SetVelocity({5, 0, 0});
  }
};

TEST(Contacts, TriggerEnterFiresOncePerEntryAndExitOncePerExit) {
  TriggerPass s;
  s.Steps(60);  // 6 m: in and out
  EXPECT_EQ(s.volumeRec.Count("TriggerEnter Ball"), 1);
  EXPECT_EQ(s.volumeRec.Count("TriggerExit Ball"), 1);
  // They overlap while the ball's x is between -0.75 and 0.75. That is 1.5 m, or about 15 steps,
  // so more than 3 stays is a loose bound.
  EXPECT_GT(s.volumeRec.Count("TriggerStay Ball"), 3);
  EXPECT_EQ(s.ballRec.Count("TriggerEnter Volume"), 1);
  EXPECT_EQ(s.ballRec.Count("TriggerExit Volume"), 1);
  EXPECT_EQ(s.ballRec.CountPrefix("Collision"), 0) << "a trigger does not collide";
  EXPECT_GT(s.ball.transform().position().x, 2.5f) << "and does not stop the ball";
  // Enter comes first, exit last, stays in between.
  EXPECT_EQ(s.volumeRec.calls.front(), "TriggerEnter Ball");
  EXPECT_EQ(s.volumeRec.calls.back(), "TriggerExit Ball");

  Body(s.ball).SetVelocity({-5, 0, 0});  // back through
  s.Steps(60);
  EXPECT_EQ(s.volumeRec.Count("TriggerEnter Ball"), 2);
  EXPECT_EQ(s.volumeRec.Count("TriggerExit Ball"), 2);
}

TEST(Contacts, DeactivatingAnOverlappingColliderSendsNoExitAndReentryEntersAgain) {
  TriggerPass s;
  // 25 steps carry the ball 2.5 m to x = -0.5, inside the overlap range.
  s.Steps(25);
  ASSERT_EQ(s.volumeRec.Count("TriggerEnter Ball"), 1);
  // Stopped so that it still overlaps the volume when it is switched on again.
  Body(s.ball).SetVelocity({0, 0, 0});
  s.ball.SetActive(false);
  s.Steps(5);
  // Switching the ball off drops the pair silently, so code that counts enters and exits cannot
  // rely on them balancing.
  EXPECT_EQ(s.volumeRec.Count("TriggerExit Ball"), 0);
  s.ball.SetActive(true);
  s.Steps(2);
  EXPECT_EQ(s.volumeRec.Count("TriggerEnter Ball"), 2);
}

TEST(Contacts, RestingBoxGetsOneEnterAndOneStayPerStepWhateverItsContactPoints) {
  Scene s;
  s.Ground();
  // The box rests at 0.5, so starting at 0.49 makes it touch from the very first step.
  GameObject& box = s.BoxBody("Box", {0, 0.49f, 0});  // four corner points
  auto& rec = box.AddComponent<ContactRecorder>();
  auto& groundRec = s.engine().Find("Ground")->AddComponent<ContactRecorder>();
  s.Steps(30);
  EXPECT_EQ(rec.Count("CollisionEnter Ground"), 1);
  // The first of the 30 steps raises the enter, and each of the other 29 raises one stay, however
  // many points touch.
  EXPECT_EQ(rec.Count("CollisionStay Ground"), 29);
  EXPECT_EQ(groundRec.Count("CollisionEnter Box"), 1);
  EXPECT_GE(rec.lastContacts.size(), 3u);
  for (const auto& c : rec.lastContacts) {
    EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f) << "normal points from the ground to the box";
    EXPECT_NEAR(c.point.y, 0.0f, 0.02f);
  }
}

TEST(Contacts, SleepingPairRaisesNoStayAndNoExitUntilItWakesAndLeaves) {
  Scene s;
  s.Ground();
  GameObject& box = s.BoxBody("Box", {0, 0.5f, 0});
  auto& rec = box.AddComponent<ContactRecorder>();
  // 4 s of rest let the body fall asleep; the check below makes sure that it did.
  s.Steps(200);
  ASSERT_TRUE(Body(box).IsSleeping());
  // The count is kept so that the next 50 steps can be shown to add none.
  const int stays = rec.Count("CollisionStay Ground");
  s.Steps(50);
  EXPECT_EQ(rec.Count("CollisionStay Ground"), stays);
  EXPECT_EQ(rec.Count("CollisionExit Ground"), 0);
  // The velocity change also wakes the body. The hop ends the contact once, and the landing starts
  // a second one.
  Body(box).AddForce({0, 4, 0}, ForceMode::VelocityChange);  // hop off and land again
  s.Steps(100);
  EXPECT_EQ(rec.Count("CollisionExit Ground"), 1);
  EXPECT_EQ(rec.Count("CollisionEnter Ground"), 2);
}

TEST(Contacts, RemovingASleepingBodysRigidbodyLeavesItsCollidersStatic) {
  Scene s;
  s.Ground();
  GameObject& box = s.BoxBody("Box", {0, 0.5f, 0});
  GameObject& other = s.SphereBody("Ball", {0, 3, 0});
  s.Steps(200);
  ASSERT_TRUE(Body(box).IsSleeping());
  s.engine().DestroyImmediate(box.GetComponent<Rigidbody>());
  // A sleeping ball would stay at its height even with nothing beneath it. Waking it makes the
  // check depend on the box still being solid.
  Body(other).WakeUp();
  s.Steps(60);
  EXPECT_EQ(box.GetComponent<Collider>()->attachedRigidbody(), nullptr);
  // The box's top is at 1.0 and the ball's radius is 0.5, so the ball rests at 1.5.
  EXPECT_NEAR(other.transform().position().y, 1.5f, 0.03f)
      << "the ball rests on the now static box";
}

TEST(Contacts, CollisionRecordCarriesTheOtherSideAndRelativeVelocity) {
  Scene s;
  s.Ground();
  GameObject& ball = s.SphereBody("Ball", {0, 3, 0});
  auto& ballRec = ball.AddComponent<ContactRecorder>();
  GameObject* ground = s.engine().Find("Ground");
  auto& groundRec = ground->AddComponent<ContactRecorder>();
  struct Catch : Component {
    Rigidbody* seenBody = nullptr;
    void OnCollisionEnter(const Collision& c) override {
      seenBody = c.rigidbody;
      // The collision's object is the one that owns the other collider, not the one receiving the
      // call.
      EXPECT_EQ(&c.gameObject(), &c.collider->gameObject());
    }
  };
  auto& groundCatch = ground->AddComponent<Catch>();
  // Stops at the first contact, so the recorded velocity is that of the impact, not of a later
  // resting step.
  for (int i = 0; i < 60 && ballRec.calls.empty(); ++i) s.Steps(1);
  ASSERT_FALSE(ballRec.calls.empty());
  EXPECT_EQ(ballRec.calls.front(), "CollisionEnter Ground");
  EXPECT_GT(ballRec.lastRelativeVelocity.y, 3.0f) << "the ground rises towards the falling ball";
  // Relative velocity is the other side's minus one's own, so the two sides see opposite signs.
  EXPECT_LT(groundRec.lastRelativeVelocity.y, -3.0f);
  ASSERT_FALSE(groundRec.lastContacts.empty());
  // The normal points towards the receiver: down for the ground here, but up for a body resting on
  // it.
  EXPECT_NEAR(groundRec.lastContacts[0].normal.y, -1.0f, 1e-3f);
  EXPECT_EQ(groundCatch.seenBody, &Body(ball));
  EXPECT_EQ(groundRec.lastThisCollider, ground->GetComponent<Collider>());
}

TEST(Contacts, TriggerOnAMovingBodyFollowsItWhileItsSolidColliderStillCollides) {
  Scene s;
  s.Ground();
  GameObject& part = s.BoxBody("Part", {0, 2, 0}, {0.5f, 0.5f, 0.5f});
  part.SetTag("Player");
  auto& partRec = part.AddComponent<ContactRecorder>();
  // Centred on the part's underside, 2 - 0.25 = 1.75, so half of its 0.1 height sticks out below
  // and reaches into the ground when the part rests.
  GameObject& sensor = s.Object("Sensor", {0, 1.75f, 0}, &part.transform());
  auto& sensorBox = sensor.AddComponent<BoxCollider>();
  sensorBox.SetSize({0.4f, 0.1f, 0.4f});
  sensorBox.SetIsTrigger(true);
  auto& sensorRec = sensor.AddComponent<ContactRecorder>();
  auto& groundRec = s.engine().Find("Ground")->AddComponent<ContactRecorder>();
  s.Steps(80);
  // A collider on a child with no rigidbody of its own belongs to the parent's body.
  EXPECT_EQ(sensorBox.attachedRigidbody(), &Body(part));
  EXPECT_NEAR(part.transform().position().y, 0.25f, 0.03f) << "the solid box rests on the ground";
  EXPECT_EQ(sensorRec.Count("TriggerEnter Ground"), 1);
  EXPECT_EQ(partRec.Count("TriggerEnter Ground"), 1) << "the body's object hears its sensor";
  EXPECT_EQ(partRec.Count("CollisionEnter Ground"), 1);
  EXPECT_EQ(sensorRec.CountPrefix("Collision"), 0) << "the box's contact is not the sensor's";
  EXPECT_EQ(groundRec.Count("TriggerEnter Sensor"), 1);
  EXPECT_EQ(groundRec.Count("CollisionEnter Part"), 1);
}

TEST(Contacts, SwitchingToTriggerAtRunTimeLetsABodyFallThrough) {
  Scene s;
  GameObject& shelf = s.Object("Shelf", {0, 0, 0});
  auto& shelfBox = shelf.AddComponent<BoxCollider>();
  shelfBox.SetSize({4, 0.2f, 4});
  auto& shelfRec = shelf.AddComponent<ContactRecorder>();
  GameObject& box = s.BoxBody("Box", {0, 0.6f, 0});
  s.Steps(50);
  // The shelf's top is at 0.1 and the box's half-height is 0.5.
  EXPECT_NEAR(box.transform().position().y, 0.6f, 0.03f);
  shelfBox.SetIsTrigger(true);
  // One step is enough to end the solid contact and begin the trigger overlap.
  s.Steps(1);
  EXPECT_EQ(shelfRec.Count("CollisionExit Box"), 1);
  EXPECT_EQ(shelfRec.Count("TriggerEnter Box"), 1);
  s.Steps(50);
  EXPECT_LT(box.transform().position().y, -1.0f);
  EXPECT_EQ(shelfRec.Count("TriggerExit Box"), 1);
  shelfBox.SetIsTrigger(false);  // and solid again catches the next one
  GameObject& second = s.BoxBody("Second", {0, 2, 0});
  s.Steps(60);
  EXPECT_NEAR(second.transform().position().y, 0.6f, 0.03f);
}

TEST(Contacts, HandlerThatMakesItsColliderATriggerLetsTheBodyThroughFromTheNextStep) {
  Scene s;
  struct Gate : Component {
    void OnCollisionEnter(const Collision&) override {
      // Called while contacts are being delivered, after the hit was resolved, so the switch shows
      // in the next step.
      GetComponent<Collider>()->SetIsTrigger(true);
    }
  };
  GameObject& gate = s.Object("Gate", {0, 0, 0});
  gate.AddComponent<BoxCollider>().SetSize({4, 0.2f, 4});
  gate.AddComponent<Gate>();
  auto& rec = gate.AddComponent<ContactRecorder>();
  GameObject& ball = s.SphereBody("Ball", {0, 1, 0}, 0.25f);
  s.Steps(100);
  EXPECT_EQ(rec.Count("CollisionEnter Ball"), 1);
  // The ball is still touching the gate when it becomes a trigger, so it enters at once, then
  // falls through and exits.
  EXPECT_EQ(rec.Count("TriggerEnter Ball"), 1);
  EXPECT_EQ(rec.Count("TriggerExit Ball"), 1);
  EXPECT_LT(ball.transform().position().y, -2.0f);
}

TEST(Contacts, KinematicBodiesRaiseNoCollisionsWithStaticsButTheirTriggersReport) {
  Scene s;
  s.Ground();
  // Centre 0.45 with a half-height of 0.5 puts the box 0.05 into the ground, so a missing
  // collision call is not for want of overlap.
  GameObject& horse = s.BoxBody("Horse", {0, 0.45f, 0});
  Body(horse).SetIsKinematic(true);
  auto& rec = horse.AddComponent<ContactRecorder>();
  GameObject& sensor = s.Object("Sensor", {0, 0, 0}, &horse.transform());
  auto& trig = sensor.AddComponent<SphereCollider>();
  trig.SetRadius(0.2f);
  trig.SetIsTrigger(true);
  s.Steps(5);
  EXPECT_EQ(rec.CountPrefix("Collision"), 0);
  // The recorder sits on the body's object and hears the overlap of the child sensor.
  EXPECT_EQ(rec.Count("TriggerEnter Ground"), 1);
}

// Destroys the object of whatever it touches, at once.
struct Destroyer : Component {
  // When false, the collision handler queues the destruction instead; the trigger handler destroys
  // at once either way.
  bool immediate = true;
  int calls = 0;
  void OnCollisionEnter(const Collision& c) override {
    ++calls;
    if (immediate)
      engine().DestroyImmediate(&c.gameObject());
    else
      engine().Destroy(&c.gameObject());
  }
  void OnTriggerEnter(Collider& other) override {
    ++calls;
    engine().DestroyImmediate(&other.gameObject());
  }
};

TEST(Contacts, HandlerThatDestroysTheOtherObjectStopsItsCallsWithoutACrash) {
  Scene s;
  GameObject& ground = s.Ground();
  auto& destroyer = ground.AddComponent<Destroyer>();
  // Several bodies land in the same step; each handler destroys another one.
  std::vector<Handle<GameObject>> balls;
  // The recorders die with their balls, so their calls are kept in a vector owned by the test.
  std::vector<std::string> ballCalls;
  for (int i = 0; i < 4; ++i) {
    // Spaced 1.5 m apart with a radius of 0.5, so the balls fall side by side without touching.
    GameObject& b = s.SphereBody("Ball" + std::to_string(i), {i * 1.5f, 1, 0});
    b.AddComponent<ContactRecorder>().sink = &ballCalls;
    balls.emplace_back(&b);
  }
  s.Steps(60);
  EXPECT_EQ(destroyer.calls, 4);
  EXPECT_TRUE(ballCalls.empty()) << "the ground's side comes first and destroys each ball";
  for (auto& h : balls) EXPECT_FALSE(h) << "destroyed";
  s.Steps(10);  // the world goes on without them
}

TEST(Contacts, DeferredDestroyInAHandlerStillDeliversThisStepsOtherSide) {
  Scene s;
  GameObject& ground = s.Ground();
  ground.AddComponent<Destroyer>().immediate = false;
  GameObject& ball = s.SphereBody("Ball", {0, 1, 0});
  std::vector<std::string> calls;
  ball.AddComponent<ContactRecorder>().sink = &calls;
  Handle<GameObject> h(&ball);
  // The handle turns false when the queued destruction is carried out, which ends the loop.
  for (int i = 0; i < 60 && h; ++i) s.Steps(1);
  EXPECT_FALSE(h);
  // The ball was still alive when its own side's turn came, so unlike with immediate destruction
  // its call is delivered.
  EXPECT_EQ(calls, std::vector<std::string>{"CollisionEnter Ground"});
}

TEST(Contacts, HandlerThatDestroysItsOwnObjectOrTheTriggerIsSafe) {
  Scene s;
  struct SelfDestroyer : Component {
    void OnTriggerEnter(Collider&) override { engine().DestroyImmediate(&gameObject()); }
  };
  GameObject& volume = s.Object("Volume");
  auto& box = volume.AddComponent<BoxCollider>();
  box.SetSize({2, 2, 2});
  box.SetIsTrigger(true);
  // Must be added before the recorder: components get their calls in the order they were added,
  // and the test needs the destroyer to run first.
  volume.AddComponent<SelfDestroyer>();
  std::vector<std::string> afterCalls;
  volume.AddComponent<ContactRecorder>().sink = &afterCalls;  // comes after the destroyer
  // Starts inside the volume, so the enter comes without any movement.
  GameObject& ball = s.SphereBody("Ball", {0, 0, 0}, 0.2f);
  Body(ball).SetUseGravity(false);
  auto& ballRec = ball.AddComponent<ContactRecorder>();
  s.Steps(3);
  EXPECT_TRUE(afterCalls.empty()) << "destroyed with its object before its turn";
  EXPECT_EQ(ballRec.CountPrefix("Trigger"), 0) << "the other side is gone before its turn";
  s.Steps(3);
}

TEST(Contacts, PickUpDeactivatedByTheFirstOfTwoSensorsInOneStepIsNotReportedAgain) {
  Scene s;
  struct PickUp : Component {
    int collected = 0;
    void OnTriggerEnter(Collider&) override {
      ++collected;
      // The second sensor's report for this step is already due at this point, so delivery has to
      // check again that the coin is still active.
      gameObject().SetActive(false);
    }
  };
  GameObject& coin = s.Object("Coin", {0, 0, 0});
  auto& coinBox = coin.AddComponent<BoxCollider>();
  coinBox.SetIsTrigger(true);
  auto& pickUp = coin.AddComponent<PickUp>();
  // A body with two sensors that reach the coin in the same step.
  GameObject& horse = s.Object("Horse", {0, 3, 0});
  horse.AddComponent<Rigidbody>().SetUseGravity(false);
  // Both sensors lie within the coin's half-width of 0.5 and at the same height, so they reach its
  // top in the same step.
  for (float x : {-0.3f, 0.3f}) {
    GameObject& sensor = s.Object("Sensor", {x, 3, 0}, &horse.transform());
    auto& sphere = sensor.AddComponent<SphereCollider>();
    sphere.SetRadius(0.1f);
    sphere.SetIsTrigger(true);
  }
  auto& horseRec = horse.AddComponent<ContactRecorder>();
  Body(horse).SetVelocity({0, -5, 0});
  // 40 steps move the body 4 m, from 3 down to -1, right past the coin.
  s.Steps(40);
  EXPECT_EQ(pickUp.collected, 1);
  EXPECT_EQ(horseRec.Count("TriggerEnter Coin"), 0) << "the coin's side ran first and left";
  EXPECT_FALSE(coin.activeSelf());
}

TEST(Contacts, IgnoredLayersDoNotCollide) {
  Scene s;
  GameObject& ground = s.Ground();
  ground.SetLayer(9);
  // The pair has no order: it is set as (8, 9) and read back below as (9, 8).
  s.world.IgnoreLayerCollision(8, 9);
  GameObject& ghost = s.Object("Ghost", {0, 1, 0});
  ghost.SetLayer(8);
  ghost.AddComponent<SphereCollider>();
  ghost.AddComponent<Rigidbody>();
  // Left on the default layer as a control: it lands on the same ground that the ghost falls
  // through.
  GameObject& solid = s.SphereBody("Solid", {3, 1, 0});
  s.Steps(60);
  EXPECT_LT(ghost.transform().position().y, -1.0f);
  EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.03f);
  EXPECT_TRUE(s.world.GetIgnoreLayerCollision(9, 8));
  s.world.IgnoreLayerCollision(8, 9, false);
  EXPECT_FALSE(s.world.GetIgnoreLayerCollision(8, 9));
}

TEST(Contacts, CompoundBodyReportsWhichChildColliderTouched) {
  Scene s;
  s.Ground();
  GameObject& body = s.Object("Body", {0, 2, 0});
  body.AddComponent<Rigidbody>();
  // Its underside is at 1.5 - 0.25 = 1.25 and the right box's at 2.25, so the left one lands
  // first.
  GameObject& left = s.Object("Left", {-1, 1.5f, 0}, &body.transform());
  left.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
  auto& leftRec = left.AddComponent<ContactRecorder>();
  GameObject& right = s.Object("Right", {1, 2.5f, 0}, &body.transform());
  right.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
  auto& rightRec = right.AddComponent<ContactRecorder>();
  auto& bodyRec = body.AddComponent<ContactRecorder>();
  // Stops at the first touch, because later the body could tip and bring the right box down too.
  for (int i = 0; i < 100 && leftRec.calls.empty(); ++i) s.Steps(1);
  ASSERT_FALSE(leftRec.calls.empty());
  EXPECT_EQ(leftRec.calls.front(), "CollisionEnter Ground");
  EXPECT_TRUE(rightRec.calls.empty()) << "the right box, a metre higher, has not landed";
  EXPECT_EQ(bodyRec.calls.front(), "CollisionEnter Ground");
  // The body's object hears its children's contacts, and this field tells which collider of its
  // own was hit.
  EXPECT_EQ(bodyRec.lastThisCollider, left.GetComponent<Collider>());
}

}  // namespace
}  // namespace physics_test
