/*
 * Runs the animator against small hand-made clips and controllers and checks poses, states,
 * parameters and log output. Most tests build a Rig, advance the test engine by whole frames and
 * read the object's height, which tells both the state playing and the time within it. A frame is
 * 1/60 s, and the frame that enters a state samples it at time 0, so 31 frames from the start show
 * the pose at 0.5 s.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimatedColor.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestEngine.h"

namespace {
using namespace engine::animation;
using engine::Color;
using testing_support::TestEngine;

// The hash is an int, so the check value, whose top bit is set, has to be cast before the
// comparison. Upper and lower case give different hashes, so names must match exactly.
TEST(AnimatorHashTest, IsCrc32OfTheName) {
  // The standard CRC-32 check value.
  EXPECT_EQ(Animator::StringToHash("123456789"), static_cast<int>(0xCBF43926u));
  EXPECT_NE(Animator::StringToHash("Idle"), Animator::StringToHash("idle"));
}

// Between keys the value is linear: 2 s lies halfway between the keys at 1 s and 3 s, so y is half
// of 4. Before the first key and after the last, the nearest key holds. A track without scale keys
// reports hasScale as false, which tells "not animated" from a real value.
TEST(AnimationClipTest, SamplesBetweenKeysAndHoldsOutside) {
  Track t;
  t.position.keys = {{0.0f, {0, 0, 0}}, {1.0f, {2, 0, 0}}, {3.0f, {2, 4, 0}}};
  t.color.keys = {{0.0f, Color::Black()}, {2.0f, Color::White()}};
  EXPECT_EQ(Sample(t, 0.5f).position, glm::vec3(1, 0, 0));
  EXPECT_EQ(Sample(t, 2.0f).position, glm::vec3(2, 2, 0));
  EXPECT_EQ(Sample(t, -1.0f).position, glm::vec3(0, 0, 0));
  EXPECT_EQ(Sample(t, 9.0f).position, glm::vec3(2, 4, 0));
  EXPECT_NEAR(Sample(t, 1.0f).color.r, 0.5f, 1e-6f);
  EXPECT_FALSE(Sample(t, 1.0f).hasScale);
}

// The empty path stands for the animator's own object. Its height grows linearly from 0, so y is
// height * t / length, and a negative height moves it down.
std::shared_ptr<AnimationClip> Bob(bool loop, float height, float length = 1.0f) {
  auto c = std::make_shared<AnimationClip>();
  c->loop = loop;
  c->TrackFor("").position.keys = {{0.0f, {0, 0, 0}}, {length, {0, height, 0}}};
  return c;
}

// Idle loops a bob of 1 m; "Start" moves to Jump (a one-second rise to 10 m) which returns to
// Idle when it has played; "Pose" (an integer) sends any state to Pose2 when it is 2.
struct Rig {
  // Members are initialised in this order: obj is created through e, so e must stay first.
  TestEngine e;
  engine::GameObject& obj = e->CreateObject("Figure");
  std::shared_ptr<AnimatorController> ctl = std::make_shared<AnimatorController>();
  Animator* anim = nullptr;
  Rig() {
    ctl->AddState("Idle", Bob(true, 1));
    ctl->AddState("Jump", Bob(false, 10));
    ctl->AddState("Pose2", Bob(false, -5));
    ctl->AddParameter("Start", ParameterType::Trigger);
    ctl->AddParameter("Pose", ParameterType::Int, -1);
    ctl->AddTransition("Idle", "Jump").conditions.push_back({Animator::StringToHash("Start")});
    auto& back = ctl->AddTransition("Jump", "Idle");
    // No condition is added, so this transition rests on the exit time alone.
    back.hasExitTime = true;
    // States are numbered in the order they were added, so the 2 here is Pose2. The 2 in the
    // condition is the value of the parameter, which starts at -1 so that the transition does not
    // fire at once.
    ctl->AddAnyStateTransition(2).conditions.push_back(
        {Animator::StringToHash("Pose"), ConditionMode::Equals, 2});
    anim = &obj.AddComponent<Animator>(ctl);
  }
  float y() const { return obj.transform().localPosition().y; }
};

// After the entering frame, 30 frames make 0.5 s and a height of 0.5. Another 45 make 1.25 s,
// which is 0.25 s into the second loop.
TEST(AnimatorTest, LoopsTheDefaultStateFromTheFirstFrame) {
  Rig r;
  r.e.Frames(1);
  EXPECT_TRUE(r.anim->IsInState("Idle"));
  r.e.Frames(30);
  EXPECT_NEAR(r.y(), 0.5f, 1e-3f);
  r.e.Frames(45);  // 1.25 s: looped once
  EXPECT_NEAR(r.y(), 0.25f, 1e-3f);
}

// The frame after SetTrigger enters Jump at time 0 and uses the trigger up. 30 frames later the
// rise is at half of 10 m; 31 more pass the clip's one second, so the exit time leads back to
// Idle.
TEST(AnimatorTest, TriggerFiresOnceAndExitTimeReturns) {
  Rig r;
  r.e.Frames(1);
  r.anim->SetTrigger("Start");
  EXPECT_TRUE(r.anim->GetBool(Animator::StringToHash("Start")));
  r.e.Frames(1);
  EXPECT_TRUE(r.anim->IsInState("Jump"));
  EXPECT_FALSE(r.anim->GetBool(Animator::StringToHash("Start")));  // used up
  r.e.Frames(30);
  EXPECT_NEAR(r.y(), 5.0f, 1e-3f);
  r.e.Frames(31);
  EXPECT_TRUE(r.anim->IsInState("Idle"));
}

// Pins the order within a frame: Update, then the animator, then LateUpdate. Code that reads the
// state in LateUpdate relies on seeing this frame's transition.
TEST(AnimatorTest, TriggerSetInUpdateActsInTheSameFrameBeforeLateUpdate) {
  struct Driver : engine::Component {
    Animator* anim = nullptr;
    std::string seenInLate;
    void Update() override { anim->SetTrigger("Start"); }
    void LateUpdate() override { seenInLate = anim->currentStateName(); }
  };
  Rig r;
  r.e.Frames(1);
  auto& d = r.obj.AddComponent<Driver>();
  d.anim = r.anim;
  r.e.Frames(1);
  EXPECT_EQ(d.seenInLate, "Jump");
}

TEST(AnimatorTest, IntegerParameterDrivesAnyStateTransition) {
  Rig r;
  r.e.Frames(1);
  r.anim->SetInteger("Pose", 1);
  r.e.Frames(2);
  EXPECT_TRUE(r.anim->IsInState("Idle"));
  r.anim->SetInteger("Pose", 2);
  r.e.Frames(1);
  EXPECT_TRUE(r.anim->IsInState("Pose2"));
  // Still 2: the state is not restarted every frame.
  r.e.Frames(30);
  EXPECT_TRUE(r.anim->IsInState("Pose2"));
  // The height is what proves it: half a second into the drop to -5 gives -2.5, while a state
  // re-entered every frame would stay near 0.
  EXPECT_NEAR(r.y(), -2.5f, 0.1f);
}

// Disabling leaves the object where it is but resets the parameters. That reset lets Idle stand
// after enabling: with Pose still 2, the any-state transition would lead straight back to Pose2.
TEST(AnimatorTest, DisabledAnimatorHoldsThePoseAndRestartsFresh) {
  Rig r;
  r.e.Frames(31);
  r.anim->SetInteger("Pose", 2);
  r.e.Frames(1);
  ASSERT_TRUE(r.anim->IsInState("Pose2"));
  const float held = r.y();
  r.anim->SetEnabled(false);
  r.e.Frames(20);
  EXPECT_EQ(r.y(), held);
  EXPECT_EQ(r.anim->GetInteger(Animator::StringToHash("Pose")), -1);  // back to its default
  r.anim->SetEnabled(true);
  r.e.Frames(1);
  EXPECT_TRUE(r.anim->IsInState("Idle"));
}

// Both clips are constant, at heights 0 and 4, so only the blend weight can move the object.
// Halfway through the fade the height is 2; 35 frames, about 0.58 s, are past its end and leave
// High alone.
TEST(AnimatorTest, CrossFadeBlendsTheTwoStates) {
  Rig r;
  auto ctl = std::make_shared<AnimatorController>();
  auto low = std::make_shared<AnimationClip>();
  low->TrackFor("").position.keys = {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 0}}};
  auto high = std::make_shared<AnimationClip>();
  high->TrackFor("").position.keys = {{0.0f, {0, 4, 0}}, {1.0f, {0, 4, 0}}};
  ctl->AddState("Low", low);
  ctl->AddState("High", high);
  ctl->AddParameter("Up", ParameterType::Bool);
  auto& t = ctl->AddTransition(0, 1);
  t.conditions.push_back({Animator::StringToHash("Up"), ConditionMode::If});
  t.duration = 0.5f;
  r.anim->SetController(ctl);
  r.e.Frames(1);
  r.anim->SetBool("Up", true);
  r.e.Frames(1);
  EXPECT_TRUE(r.anim->inTransition());
  r.e.Frames(15);  // 0.25 s of a 0.5 s fade
  EXPECT_NEAR(r.y(), 2.0f, 0.01f);
  r.e.Frames(20);
  EXPECT_FALSE(r.anim->inTransition());
  EXPECT_FLOAT_EQ(r.y(), 4.0f);
}

// Track paths run from the animator's object down through child names. "Arm/Missing" matches no
// object and must not keep the other tracks from playing. At 0.5 s the colour is half red and half
// blue, and the arm has turned 45 of its 90 degrees.
TEST(AnimatorTest, ColourAndChildTracksReachTheirObjects) {
  TestEngine e;
  auto& root = e->CreateObject("Root");
  auto& arm = e->CreateObject("Arm", &root.transform());
  auto& hand = e->CreateObject("Hand", &arm.transform());
  auto shared = engine::render::Material::Lit(Color::White());
  auto& r = hand.AddComponent<engine::render::MeshRenderer>(engine::render::Meshes::Box(), shared);
  auto clip = std::make_shared<AnimationClip>();
  clip->TrackFor("Arm/Hand").color.keys = {{0.0f, Color::Red()}, {1.0f, Color::Blue()}};
  clip->TrackFor("Arm").rotation.keys = {{0.0f, {0, 0, 0}}, {1.0f, {0, 90, 0}}};
  clip->TrackFor("Arm/Missing").scale.keys = {{0.0f, glm::vec3(2)}};
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddState("Wave", clip);
  root.AddComponent<Animator>(ctl);
  e.Frames(31);  // the first frame enters the state at time 0
  const Color c = r.sharedMaterial()->color();
  EXPECT_NEAR(c.r, 0.5f, 0.01f);
  EXPECT_NEAR(c.b, 0.5f, 0.01f);
  EXPECT_EQ(shared->color(), Color::White());  // the renderer got its own copy
  EXPECT_NEAR(arm.transform().localEulerAngles().y, 45.0f, 0.5f);
}

// The label has no renderer; the colour reaches it through the AnimatedColor interface. Black is a
// colour the clip never holds, so it shows that nothing was written before the trigger. 61 frames
// run well past the half-second clip, which does not loop and so holds its last key.
TEST(AnimatorTest, ColourTrackReachesAnyComponentThatTakesAColour) {
  struct Label : engine::Component, AnimatedColor {
    Color color = Color::Black();
    void SetAnimatedColor(const Color& c) override { color = c; }
  };
  TestEngine e;
  auto& root = e->CreateObject("Landing label");
  auto& label = root.AddComponent<Label>();
  auto clip = std::make_shared<AnimationClip>();
  clip->loop = false;
  clip->TrackFor("").color.keys = {{0.0f, {1, 1, 1, 0}}, {0.5f, {1, 1, 1, 1}}};
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddState("Hidden", nullptr);
  ctl->AddState("Show", clip);
  ctl->AddParameter("Start", ParameterType::Trigger);
  ctl->AddTransition("Hidden", "Show").conditions.push_back({Animator::StringToHash("Start")});
  auto& anim = root.AddComponent<Animator>(ctl);
  e.Frames(5);
  EXPECT_EQ(label.color, Color::Black());  // a state without a clip leaves things alone
  anim.SetTrigger("Start");
  e.Frames(61);
  EXPECT_EQ(label.color, Color::White());
}

// "Idle" names a state, not a parameter. Its two calls give one warning and the float call on the
// integer Pose gives the other, hence 2.
TEST(AnimatorTest, UnknownParameterWarnsOnceAndChangesNothing) {
  Rig r;
  engine::LogCapture log;
  r.anim->SetInteger("Idle", 3);
  r.anim->SetInteger("Idle", 4);
  r.anim->SetFloat("Pose", 1.0f);  // wrong type
  EXPECT_EQ(log.Count("no parameter"), 2u);
  EXPECT_EQ(r.anim->GetInteger(Animator::StringToHash("Pose")), -1);
}

}  // namespace
