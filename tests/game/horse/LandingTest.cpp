// Landing grades: which touch is graded, when, and what it leaves behind.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/core/ManagersContainer.h"
#include "game/horse/HorseColliders.h"
#include "game/horse/Landing.h"
#include "game/quests/DailyQuestsManager.h"
#include "support/TestEngine.h"

using namespace Horse;
using engine::GameObject;
using Managers::DailyQuestSystem::DailyQuestsManager;
using Managers::DailyQuestSystem::QuestType;

namespace {

// Stands in for the level's player control: only its jump event matters here.
class FakePlayerControl : public engine::Component {
 public:
  // The grader subscribes here in Init. Tests raise it by hand to start a jump and read its
  // subscriber count to see who still listens.
  engine::Event<> JumpEvent;
};

// Borrowed pointers to one horse in the engine. The sensors and the centre are children of root,
// so destroying root takes them all along.
struct FakeHorse {
  GameObject* root = nullptr;
  HorseLandingColliders* landing = nullptr;
  HorseBodyCollider* bot = nullptr;
  HorseBodyCollider* head = nullptr;
  HorseBodyCollider* ass = nullptr;
  // The transform whose height the grader follows; it is a sibling of the sensors, so moving it
  // leaves them in place.
  GameObject* center = nullptr;
};

// Drives the grader without physics. A raised JumpEvent records the height of the centre, frames
// let the controller follow that height, and a touch raised on a sensor reaches it through
// HorseLandingColliders. A graded touch then shows up in three places the tests read: quest
// progress, the label's trigger and position, and the controller's own state.
class LandingFixture : public ::testing::Test {
 protected:
  LandingFixture() : engine_("landing") {
    quests_ = &engine_->CreateObject("Quests").AddComponent<DailyQuestsManager>();
    // The grader is handed no quest manager, so it is published in the global container, replacing
    // the one from the previous test.
    Managers::ManagersContainer::Instance().dailyQuestsManager = quests_;

    GameObject& notify = engine_->CreateObject("Notify");
    notification_ = &notify.AddComponent<LandingNotificationController>();
    // One metre up; the grade test adds the same offset to the touch point.
    notification_->notifyPositionOffset = {0, 1, 0};
    // Builds a label whose animator has a single state and no transitions. Nothing uses up the
    // Start trigger, so it stays set after a notification and Shown can read it later.
    auto label = [&](const char* name) {
      GameObject& o = engine_->CreateObject(name, &notify.transform());
      auto controller = std::make_shared<engine::animation::AnimatorController>();
      controller->AddState("Hidden", std::make_shared<engine::animation::AnimationClip>());
      controller->AddParameter("Start", engine::animation::ParameterType::Trigger);
      auto& item = o.AddComponent<LandingNotificationItem>();
      item.notifyAnimator = &o.AddComponent<engine::animation::Animator>(controller);
      return &item;
    };
    notification_->excellent = label("excellent");
    notification_->headshot = label("headshot");
    notification_->backside = label("backside");

    control_ = &engine_->CreateObject("Control").AddComponent<FakePlayerControl>();
    controller_ = &engine_->CreateObject("Grader").AddComponent<LandingController>();
    controller_->landingNotification = notification_;
    horse_ = MakeHorse("Horse");
    controller_->Init(horse_.landing, control_, &horse_.center->transform());
  }

  // Builds a whole horse under an inactive root. HorseLandingColliders receives its sensors only
  // after it has been added, so the root is activated last, when all three are in place.
  FakeHorse MakeHorse(const std::string& name) {
    FakeHorse h;
    h.root = &engine_->CreateObject(name);
    h.root->SetActive(false);  // wake once configured
    // The three sensors stand at different points, so a label's position tells which touch placed
    // it.
    auto sensor = [&](const char* n, glm::vec3 at) {
      GameObject& o = engine_->CreateObject(n, &h.root->transform());
      o.transform().SetPosition(at);
      return &o.AddComponent<HorseBodyCollider>();
    };
    h.bot = sensor("Hooves", {0, 0, -2});
    h.head = sensor("Head", {0, 1, -3});
    h.ass = sensor("Rump", {0, 0.5f, -1});
    h.center = &engine_->CreateObject("Center", &h.root->transform());
    h.landing = &h.root->AddComponent<HorseLandingColliders>();
    h.landing->botColliders = h.bot;
    h.landing->headColliders = h.head;
    h.landing->assColliders = h.ass;
    h.root->SetActive(true);
    return h;
  }

  // Moves the centre of horse_ and runs one frame, so that the controller has seen the new height
  // before a touch is raised. A respawned horse is not moved by this.
  void SetHeight(float y) {
    horse_.center->transform().SetPosition({0, y, 0});
    engine_.Frames(1);
  }
  // A player jump that rises `rise` metres above the start.
  void JumpAndRise(float rise) {
    SetHeight(0.6f);
    // Raised between the two heights, so 0.6 is the recorded start and the rise is measured from
    // there.
    control_->JumpEvent.Raise();
    SetHeight(0.6f + rise);
  }
  // Raises the sensor's own event as a contact would, with the sensor's transform as the place of
  // the touch.
  static void Ground(HorseBodyCollider* s) { s->TouchGroundEvent.Raise(s->transform()); }
  static void Obstacle(HorseBodyCollider* s) { s->TouchObstacleEvent.Raise(s->transform()); }

  int Progress(QuestType t) const { return quests_->RecordedProgress(t); }
  bool Shown(LandingNotificationItem* item) const {
    return item->notifyAnimator->GetBool(LandingNotificationItem::Start);
  }
  // Sum over the three grades; next to a single Progress check it shows that no other grade was
  // counted.
  int TotalProgress() const {
    return Progress(QuestType::LandingExcellent) + Progress(QuestType::LandingHeadshot) +
           Progress(QuestType::LandingBackside);
  }

  testing_support::TestEngine engine_;
  DailyQuestsManager* quests_ = nullptr;
  LandingNotificationController* notification_ = nullptr;
  FakePlayerControl* control_ = nullptr;
  LandingController* controller_ = nullptr;
  FakeHorse horse_;
};

// One touch and the quest it must advance. The sensor number also picks the label, so the two
// arrays in the test must keep the same order.
struct GradeCase {
  const char* name;
  int sensor;  // 0 bottom, 1 head, 2 backside
  bool viaObstacle;
  QuestType quest;
};

class LandingGrades : public LandingFixture, public ::testing::WithParamInterface<GradeCase> {};

TEST_P(LandingGrades, HighJumpIsGradedAtTheTouchAndCounted) {
  const GradeCase& c = GetParam();
  HorseBodyCollider* sensors[] = {horse_.bot, horse_.head, horse_.ass};
  LandingNotificationItem* labels[] = {
      notification_->excellent.Get(), notification_->headshot.Get(), notification_->backside.Get()};
  // Just over the one metre a jump needs; the low jump test uses 0.99.
  JumpAndRise(1.01f);
  ASSERT_TRUE(controller_->IsNotifyReady());
  c.viaObstacle ? Obstacle(sensors[c.sensor]) : Ground(sensors[c.sensor]);

  EXPECT_EQ(Progress(c.quest), 1);
  EXPECT_EQ(TotalProgress(), 1);
  // The touched sensor's label is shown and the other two stay hidden.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(labels[i]), i == c.sensor) << i;
  // For the head this is (0, 1, -3) + (0, 1, 0) = (0, 2, -3).
  const glm::vec3 expected = sensors[c.sensor]->transform().position() + glm::vec3(0, 1, 0);
  EXPECT_EQ(labels[c.sensor]->transform().position(), expected);
  EXPECT_FALSE(controller_->isJumped());
  EXPECT_FALSE(controller_->isFlying());
  // No frame has run since the touch, so the cooldown still has its full 3 seconds.
  EXPECT_FLOAT_EQ(controller_->cooldownTime(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Landing, LandingGrades,
    ::testing::Values(GradeCase{"Hooves", 0, false, QuestType::LandingExcellent},
                      GradeCase{"Head", 1, false, QuestType::LandingHeadshot},
                      GradeCase{"Backside", 2, false, QuestType::LandingBackside},
                      GradeCase{"HoovesOnObstacle", 0, true, QuestType::LandingExcellent},
                      GradeCase{"HeadOnObstacle", 1, true, QuestType::LandingHeadshot},
                      GradeCase{"BacksideOnObstacle", 2, true, QuestType::LandingBackside}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LandingFixture, LowJumpIsNotGradedHoofTouchKeepsItHeadTouchEndsIt) {
  JumpAndRise(0.99f);
  Ground(horse_.bot);
  EXPECT_EQ(TotalProgress(), 0);
  EXPECT_TRUE(controller_->isJumped());  // the take-off touch does not cancel the jump
  Ground(horse_.head);
  EXPECT_EQ(TotalProgress(), 0);
  EXPECT_FALSE(controller_->isJumped());
  // Rising later does not revive the ended jump.
  SetHeight(3);
  // The centre is now 2.4 m above the start, enough for a grade if the jump were still on.
  Ground(horse_.bot);
  EXPECT_EQ(TotalProgress(), 0);
}

TEST_F(LandingFixture, FallingFarBelowTheStartCountsAsFlying) {
  SetHeight(5);
  control_->JumpEvent.Raise();
  // 1.1 m below the start: the distance counts downwards as well as upwards.
  SetHeight(3.9f);
  EXPECT_TRUE(controller_->isFlying());
  Ground(horse_.bot);
  EXPECT_EQ(Progress(QuestType::LandingExcellent), 1);
}

TEST_F(LandingFixture, SecondJumpInTheAirKeepsTheFirstStartHeight) {
  SetHeight(0.5f);
  control_->JumpEvent.Raise();
  SetHeight(1.2f);
  control_->JumpEvent.Raise();  // from 1.2: were it recorded, 1.6 would not be high enough
  EXPECT_EQ(controller_->startJumpPosition().y, 0.5f);
  SetHeight(1.6f);
  // 1.6 is 1.1 m above the first start at 0.5.
  EXPECT_TRUE(controller_->IsNotifyReady());
}

TEST_F(LandingFixture, CooldownBlocksGradesButHeadTouchStillEndsTheJump) {
  JumpAndRise(2);
  Ground(horse_.bot);
  ASSERT_EQ(TotalProgress(), 1);

  // A second high jump within the cooldown: touches by the hooves and the rump add nothing to the
  // total, yet the jump is over after them.
  JumpAndRise(2);
  Ground(horse_.bot);
  Ground(horse_.ass);
  EXPECT_EQ(TotalProgress(), 1);
  EXPECT_FALSE(controller_->isJumped());

  // Once the cooldown has run out (3 s of frames) grading resumes.
  engine_.Frames(181);
  EXPECT_LE(controller_->cooldownTime(), 0);
  JumpAndRise(2);
  Ground(horse_.head);
  EXPECT_EQ(Progress(QuestType::LandingHeadshot), 1);
}

TEST_F(LandingFixture, HeadAndHoovesInOneStepGradeOnce) {
  JumpAndRise(2);
  Ground(horse_.head);
  // No frame lies between the two touches. The head's grade has already ended the jump and begun
  // the cooldown, so the hooves find nothing to grade.
  Ground(horse_.bot);
  EXPECT_EQ(Progress(QuestType::LandingHeadshot), 1);
  EXPECT_EQ(TotalProgress(), 1);
  EXPECT_FALSE(Shown(notification_->excellent.Get()));
}

// Top is a landing type without a label: no trigger is set and no label is moved.
TEST_F(LandingFixture, NotifyTopShowsNothing) {
  const glm::vec3 before = notification_->excellent->transform().position();
  notification_->Notify(LandingType::Top, {5, 5, 5});
  for (auto* item : {notification_->excellent.Get(), notification_->headshot.Get(),
                     notification_->backside.Get()})
    EXPECT_FALSE(Shown(item));
  EXPECT_EQ(notification_->excellent->transform().position(), before);
}

TEST_F(LandingFixture, InitAgainDoesNotSubscribeTwice) {
  controller_->Init(horse_.landing, control_, &horse_.center->transform());
  controller_->Init(horse_.landing, control_, &horse_.center->transform());
  // With the call in the fixture this is the third Init on the same objects, and one handler
  // remains. The count is the stricter check, since a doubled handler need not show in the grade.
  EXPECT_EQ(control_->JumpEvent.SubscriberCount(), 1u);
  JumpAndRise(2);
  Ground(horse_.bot);
  EXPECT_EQ(Progress(QuestType::LandingExcellent), 1);
}

TEST_F(LandingFixture, RespawnedHorseTakesOverTheRecordedJump) {
  JumpAndRise(2);
  FakeHorse fresh = MakeHorse("Respawned");
  // The same height the old horse had reached, 0.6 + 2, so the carried-over start at 0.6 still
  // makes a high jump.
  fresh.center->transform().SetPosition({0, 2.6f, 0});
  controller_->Init(fresh.landing, control_, &fresh.center->transform());
  EXPECT_TRUE(controller_->isJumped());  // carried over

  Ground(horse_.bot);  // the old horse is no longer listened to
  EXPECT_EQ(TotalProgress(), 0);
  // The old horse goes only after the rebinding, so the frame that follows must run on the new
  // centre alone.
  engine_->Destroy(horse_.root);
  engine_.Frames(1);
  Ground(fresh.bot);
  EXPECT_EQ(Progress(QuestType::LandingExcellent), 1);
}

TEST_F(LandingFixture, PlayerControlDestroyedFirstThenAnotherBound) {
  engine_->Destroy(&control_->gameObject());
  engine_.Frames(1);
  // Rebinding must not reach into the destroyed control's event.
  auto* next = &engine_->CreateObject("Control2").AddComponent<FakePlayerControl>();
  controller_->Init(horse_.landing, next, &horse_.center->transform());
  EXPECT_EQ(next->JumpEvent.SubscriberCount(), 1u);
  // JumpAndRise raises the event through control_, which still points at the destroyed object
  // until this line.
  control_ = next;
  JumpAndRise(2);
  Ground(horse_.ass);
  EXPECT_EQ(Progress(QuestType::LandingBackside), 1);
}

TEST_F(LandingFixture, DestroyedGraderIsNoLongerCalled) {
  engine_->Destroy(&controller_->gameObject());
  engine_.Frames(1);
  // The control and the horse outlive the grader, so a handler left on either would call into a
  // destroyed component.
  EXPECT_EQ(control_->JumpEvent.SubscriberCount(), 0u);
  EXPECT_EQ(horse_.landing->TouchBotEvent.SubscriberCount(), 0u);
}

}  // namespace
