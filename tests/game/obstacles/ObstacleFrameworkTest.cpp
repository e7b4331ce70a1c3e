// The reusable obstacle pieces: contact reporters, the touch sound's countdown and play count,
// the particle trigger and the haptic pattern.
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "game/obstacles/ObstacleColliders.h"
#include "tests/game/obstacles/ObstacleFixture.h"

using namespace obstacle_test;
using namespace Obstacles;

namespace {

// Makes a new object on every call, named after its tag. The collider is there to be handed
// straight to a handler, so no physics step is needed for an entry.
engine::GameObject& Tagged(ObstacleWorld& w, const char* tag) {
  auto& o = w.e().CreateObject(tag);
  o.SetTag(tag);
  o.AddComponent<engine::SphereCollider>();
  return o;
}

// The last three numbers are how often each of the reporter's events must be raised for one entry.
struct TagCase {
  const char* tag;
  bool ignoreObstacles;
  int player, obstacle, ground;
};
class TriggerTags : public ::testing::TestWithParam<TagCase> {};

TEST_P(TriggerTags, ReportsWhatEntersByItsTag) {
  const TagCase& c = GetParam();
  ObstacleWorld w("trigger-tags");
  auto& trigger = w.e().CreateObject("Zone").AddComponent<ObstacleTriggerCollider>();
  trigger.ignoreObstacleCollider = c.ignoreObstacles;
  int player = 0, obstacle = 0, ground = 0;
  trigger.TouchPlayerEvent.Subscribe([&](engine::Collider&) { ++player; });
  trigger.TouchObstacleEvent.Subscribe([&](engine::Collider&) { ++obstacle; });
  trigger.TouchGroundEvent.Subscribe([&](engine::Collider&) { ++ground; });
  trigger.OnTriggerEnter(*Tagged(w, c.tag).GetComponent<engine::Collider>());
  EXPECT_EQ(player, c.player);
  EXPECT_EQ(obstacle, c.obstacle);
  EXPECT_EQ(ground, c.ground);
}
// Ignoring obstacles silences just the obstacle event: "Obstacle" goes from 0, 1, 0 to 0, 0, 0,
// while "Player" and "Ground" report the same with the flag on or off. An unknown tag raises none
// of the three.
INSTANTIATE_TEST_SUITE_P(
    Obstacles, TriggerTags,
    ::testing::Values(TagCase{"Player", false, 1, 0, 0}, TagCase{"Obstacle", false, 0, 1, 0},
                      TagCase{"Ground", false, 0, 0, 1}, TagCase{"Untagged", false, 0, 0, 0},
                      TagCase{"Player", true, 1, 0, 0}, TagCase{"Obstacle", true, 0, 0, 0},
                      TagCase{"Ground", true, 0, 0, 1}));

TEST(ObstacleCollisionCollider, ARealContactWithTheHorseIsReportedAndOtherContactsAreNot) {
  ObstacleWorld w("collision-reporter");
  auto& wall = w.e().CreateObject("Wall");
  wall.SetTag("Obstacle");
  // The wall's top is at y = 0.5 and the bodies' undersides start at 1.5 - 0.2 = 1.3, so both fall
  // 0.8 and have time to land and rest within the second.
  wall.AddComponent<engine::BoxCollider>().SetSize({4, 1, 4});
  auto& reporter = wall.AddComponent<ObstacleCollisionCollider>();
  int touches = 0;
  reporter.TouchPlayerEvent.Subscribe([&](const engine::Collision& c) {
    ++touches;
    EXPECT_TRUE(c.collider->gameObject().CompareTag("Player"));
  });
  w.PieceAt({-1, 1.5f, 0});
  // The stone has no "Player" tag and lands 2 units away from the piece, so it makes a contact of
  // its own with the wall that must not be counted.
  auto& stone = w.e().CreateObject("Stone");
  stone.transform().SetPosition({1, 1.5f, 0});
  stone.AddComponent<engine::Rigidbody>();
  stone.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(0.4f));
  w.Seconds(1.0);
  EXPECT_EQ(touches, 1) << "once on contact begin, not while resting";
}

struct SoundHarness {
  // The world must stay declared before the piece: members are initialised in declaration order,
  // and the piece is created in this world.
  ObstacleWorld w;
  ObstacleCollisionCollider* collision;
  ObstacleTriggerCollider* trigger;
  PlayerCollisionSound* sound;
  engine::GameObject& piece;
  explicit SoundHarness(int maxPlayCount, float countdown = 0.1f)
      : w("collision-sound"), piece(Tagged(w, "Player")) {
    auto& o = w.e().CreateObject("Obstacle");
    // Kept inactive until the reporters and limits are filled in, so that whatever the components
    // do on activation finds them set.
    o.SetActive(false);
    collision = &o.AddComponent<ObstacleCollisionCollider>();
    trigger = &o.AddComponent<ObstacleTriggerCollider>();
    sound = &o.AddComponent<PlayerCollisionSound>();
    sound->obstacleCollisionCollider = collision;
    sound->obstacleTriggerCollider = trigger;
    sound->maxPlayCount = maxPlayCount;
    sound->countdownSec = countdown;
    sound->soundType = SoundType::Dirt;
    o.SetActive(true);
  }
  // Raises the reporter's event without a real contact. The helper needs its namespace in front
  // because this method hides it by having the same name.
  void Touch() { collision->TouchPlayerEvent.Raise(obstacle_test::Touch(piece)); }
  void Enter() { trigger->TouchPlayerEvent.Raise(*piece.GetComponent<engine::Collider>()); }
  int Played() { return w.OneShots(SoundType::Dirt); }
};

struct CountCase {
  int maxPlayCount, touches, played;
};
class PlayCount : public ::testing::TestWithParam<CountCase> {};

// A limit of 0 means no limit, as the case with 10 touches and 10 plays shows; with a limit of 3,
// the fourth and later touches are silent.
TEST_P(PlayCount, PlaysAtMostMaxPlayCountTimesForTheObstaclesLife) {
  SoundHarness h(GetParam().maxPlayCount);
  for (int i = 0; i < GetParam().touches; ++i) {
    h.Touch();
    // The pause of 0.2 s is longer than the harness's countdown of 0.1 s, so only the play limit
    // can keep a touch silent.
    h.w.Seconds(0.2);
  }
  EXPECT_EQ(h.Played(), GetParam().played);
}
INSTANTIATE_TEST_SUITE_P(Obstacles, PlayCount,
                         ::testing::Values(CountCase{3, 3, 3}, CountCase{3, 4, 3},
                                           CountCase{3, 10, 3}, CountCase{0, 10, 10},
                                           CountCase{1, 2, 1}));

// Both reporters share one countdown of 0.1 s. The touch at 0 s plays, the trigger entry at 0.04 s
// is dropped, and the one at about 0.14 s plays again.
TEST(PlayerCollisionSound, TwoTouchesCloserThanTheCountdownPlayOnceFromEitherReporter) {
  SoundHarness h(0);
  h.Touch();
  h.w.Steps(2);  // 0.04 s
  h.Enter();
  EXPECT_EQ(h.Played(), 1);
  h.w.Seconds(0.1);
  h.Enter();
  EXPECT_EQ(h.Played(), 2);
}

TEST(PlayerCollisionSound, StartsItsVibrationAndStaysSilentOnceDisabledEvenWhenEnabledAgain) {
  SoundHarness h(0);
  auto& vibration = h.sound->gameObject().AddComponent<ObstacleVibrationController>();
  h.sound->vibrationController = &vibration;
  h.Touch();
  EXPECT_TRUE(vibration.isVibrating());
  // Lets the countdown run out first, so that the silence checked below can come only from the
  // sound having been disabled.
  h.w.Seconds(0.2);
  h.sound->SetEnabled(false);
  h.sound->SetEnabled(true);
  h.Touch();
  h.Enter();
  EXPECT_EQ(h.Played(), 1);
}

struct ParticleHarness {
  ObstacleWorld w;
  ParticleTrigger* trigger;
  engine::render::ParticleSystem* particles;
  ObstacleVibrationController* vibration;
  explicit ParticleHarness(SoundType sound) : w("particle-trigger") {
    auto& o = w.e().CreateObject("Trigger");
    engine::render::ParticleSettings s;
    // The system neither loops nor starts by itself, so isPlaying can become true only through the
    // trigger.
    s.looping = false;
    s.playOnAwake = false;
    s.rateOverTime = 0;
    s.bursts = {{0, 5}};
    particles = &o.AddComponent<engine::render::ParticleSystem>(s);
    vibration = &o.AddComponent<ObstacleVibrationController>();
    trigger = &o.AddComponent<ParticleTrigger>();
    trigger->particle = particles;
    trigger->particleSound = sound;
    trigger->vibrationController = vibration;
  }
  // Each entry brings a different collider, so a repeated one can be held back only by the
  // trigger's own countdown, not by its having seen that collider before.
  void Enter(const char* tag) {
    trigger->OnTriggerEnter(*Tagged(w, tag).GetComponent<engine::Collider>());
  }
};

struct ParticleCase {
  const char* tag;
  SoundType sound;
  bool particles;
  int played;
  bool vibrates;
};
class Particles : public ::testing::TestWithParam<ParticleCase> {};

TEST_P(Particles, BurstsForTheHorseAndForObstaclesButOnlyTheHorseGetsSoundAndVibration) {
  const ParticleCase& c = GetParam();
  ParticleHarness h(c.sound);
  h.Enter(c.tag);
  EXPECT_EQ(h.particles->isPlaying(), c.particles);
  EXPECT_EQ(h.w.OneShots(SoundType::Glass), c.played);
  EXPECT_EQ(h.w.OneShots(SoundType::BackMusic), 0) << "BackMusic stands for no sound";
  EXPECT_EQ(h.vibration->isVibrating(), c.vibrates);
}
INSTANTIATE_TEST_SUITE_P(
    Obstacles, Particles,
    ::testing::Values(ParticleCase{"Player", SoundType::Glass, true, 1, true},
                      ParticleCase{"Player", SoundType::BackMusic, true, 0, true},
                      ParticleCase{"Obstacle", SoundType::Glass, true, 0, false},
                      ParticleCase{"Ground", SoundType::Glass, false, 0, false}));

// The entry 0.04 s after the first is dropped and the one about 0.14 s after it counts, so the
// default countdown must lie between the two.
TEST(ParticleTrigger, IgnoresEntriesDuringItsCountdown) {
  ParticleHarness h(SoundType::Glass);
  h.Enter("Player");
  h.w.Steps(2);
  h.Enter("Player");
  EXPECT_EQ(h.w.OneShots(SoundType::Glass), 1);
  h.w.Seconds(0.1);
  h.Enter("Player");
  EXPECT_EQ(h.w.OneShots(SoundType::Glass), 2);
}

TEST(ObstacleVibrationController, OnePulseAboutAFifthOfASecondAfterTheStartByDefault) {
  ObstacleWorld w("vibration-default");
  auto& v = w.e().CreateObject("Vibration").AddComponent<ObstacleVibrationController>();
  v.StartVibration();
  // The two waits close in on the pulse: none after 8 steps (0.16 s), one after 5 more (0.26 s).
  // The extra second then shows that it does not repeat.
  w.Seconds(0.16);
  EXPECT_TRUE(w.haptics.empty());
  w.Seconds(0.1);
  EXPECT_EQ(w.haptics, std::vector<std::string>{"LightImpact"});
  w.Seconds(1.0);
  EXPECT_EQ(w.haptics.size(), 1u);
  EXPECT_FALSE(v.isVibrating());
}

TEST(ObstacleVibrationController, ARestartRunsTheFullPatternAgainAndAStopEndsIt) {
  ObstacleWorld w("vibration-restart");
  auto& v = w.e().CreateObject("Vibration").AddComponent<ObstacleVibrationController>();
  // Three loops 0.2 s apart pulse at about 0.2, 0.4 and 0.6 s after a start, so 0.3 s is long
  // enough for exactly one.
  v.loopCount = 3;
  v.loopDelay = 0.2f;
  v.vibrationType = Tallowmere::Managers::GameSettingsSystem::HapticTypes::HeavyImpact;
  v.StartVibration();
  w.Seconds(0.3);
  ASSERT_EQ(w.haptics.size(), 1u);
  // Restarted with two loops still to go. They are replaced, not added to: 1 + 3 = 4 pulses, where
  // keeping them would give 6.
  v.StartVibration();
  EXPECT_EQ(v.remainingLoops(), 3);
  w.Seconds(1.0);
  EXPECT_EQ(w.Haptics("HeavyImpact"), 4) << "one, then the full three again";
  v.loopCount = 5;
  v.StartVibration();
  // Again one pulse fits before the stop, which makes five in all. The 1.5 s that follow would
  // have been enough for the four loops left.
  w.Seconds(0.3);
  v.StopVibration();
  w.Seconds(1.5);
  EXPECT_EQ(w.Haptics("HeavyImpact"), 5);
}

}  // namespace
