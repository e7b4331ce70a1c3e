/*
 * Drives particle systems through a test engine frame by frame and checks how many particles live,
 * how they move and how they look. The tests adjust a settings value, a helper attaches a system
 * with it to a new object, and the number of frames run then stands for elapsed time at 60 frames
 * to the second. The expected counts rest on that clock.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "support/TestEngine.h"

namespace {
using namespace engine::render;
using testing_support::TestEngine;

ParticleSettings OneShot() {
  ParticleSettings s;
  s.looping = false;
  s.duration = 1.0f;
  s.rateOverTime = 0;
  // With the rate at zero, particles come from this burst alone, so a count of 20 means exactly
  // one burst is alive.
  s.bursts = {{0.0f, 20}};
  s.startLifetime = {0.5f};
  s.startSpeed = {2.0f};
  return s;
}

ParticleSystem& Make(engine::Engine& e, ParticleSettings s) {
  return e.CreateObject("fx").AddComponent<ParticleSystem>(std::move(s));
}

TEST(ParticleSystemTest, OneShotBurstLivesItsLifetimeThenStopsPlaying) {
  TestEngine e;
  auto& ps = Make(*e, OneShot());
  EXPECT_TRUE(ps.isPlaying());
  // The burst at time zero is already out before a frame has run.
  EXPECT_EQ(ps.particleCount(), 20);
  e.Frames(27);  // 0.45 s
  EXPECT_EQ(ps.particleCount(), 20);
  EXPECT_TRUE(ps.isPlaying());
  e.Frames(4);  // past 0.5 s
  EXPECT_EQ(ps.particleCount(), 0);
  // That makes 71 frames, about 1.18 s, past the duration of 1 s; an empty system alone is not
  // what is being tested.
  e.Frames(40);  // past the cycle
  EXPECT_FALSE(ps.isPlaying());
  ps.Play();
  EXPECT_EQ(ps.particleCount(), 20);
}

TEST(ParticleSystemTest, ContinuousEmissionFollowsTheRate) {
  TestEngine e;
  ParticleSettings s;
  s.rateOverTime = 30;
  s.duration = 10;
  s.startLifetime = {100.0f};
  auto& ps = Make(*e, s);
  e.Frames(60);
  EXPECT_NEAR(ps.particleCount(), 30, 1);
  // The first system got its own copy of the settings, so this cap reaches only the second one.
  s.maxParticles = 12;
  auto& capped = Make(*e, s);
  e.Frames(60);
  EXPECT_EQ(capped.particleCount(), 12);
}

TEST(ParticleSystemTest, LoopingBurstsRepeatEveryCycle) {
  TestEngine e;
  ParticleSettings s = OneShot();
  s.looping = true;
  s.duration = 0.5f;
  s.bursts = {{0.0f, 5}, {0.25f, 3}};
  s.startLifetime = {100.0f};
  auto& ps = Make(*e, s);
  // The long lifetime keeps expired particles out of the sum, which leaves 15 + 6 = 21.
  e.Frames(72);  // 1.2 s: cycles start at 0, 0.5 and 1.0; the mid-cycle bursts at 0.25, 0.75
  EXPECT_EQ(ps.particleCount(), 3 * 5 + 2 * 3);
}

TEST(ParticleSystemTest, GravityAndDirectionCone) {
  TestEngine e;
  ParticleSettings s = OneShot();
  s.bursts = {{0.0f, 200}};
  s.coneAngle = 30;
  s.startLifetime = {10.0f};
  auto& ps = Make(*e, s);
  for (const Particle& p : ps.particles()) {
    EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
    // Dividing by the speed of 2 gives the cosine of the angle to +y, which must be at least cos
    // 30, about 0.866.
    EXPECT_GE(p.velocity.y / 2.0f, std::cos(glm::radians(30.0f)) - 1e-4f);
  }
  s.coneAngle = 0;
  s.gravityModifier = 1;
  s.bursts = {{0.0f, 1}};
  auto& falling = Make(*e, s);
  e.Frames(30);
  const Particle& p = falling.particles().front();
  // Thirty frames are 0.5 s, so the speed is 2 - 4.905 = -2.905: the particle is already falling.
  EXPECT_NEAR(p.velocity.y, 2.0f - 9.81f * 0.5f, 1e-3f);
  // Stepped integration: close to the exact arc.
  EXPECT_NEAR(p.position.y, 2.0f * 0.5f - 0.5f * 9.81f * 0.25f, 0.05f);
}

TEST(ParticleSystemTest, SizeAndColourOverLifetime) {
  TestEngine e;
  ParticleSettings s = OneShot();
  s.startSize = {2.0f};
  s.sizeOverLifetimeEnd = 0.0f;
  s.startColor = s.startColorAlt = {1, 0.5f, 0, 1};
  s.colorOverLifetime = {{0.0f, engine::Color::White()}, {1.0f, {1, 1, 1, 0}}};
  auto& ps = Make(*e, s);
  e.Frames(15);  // half of 0.5 s
  const Particle& p = ps.particles().front();
  EXPECT_NEAR(p.progress(), 0.5f, 1e-3f);
  EXPECT_NEAR(ps.SizeOf(p), 1.0f, 1e-3f);
  const engine::Color c = ps.ColorOf(p);
  // The start colour is multiplied by the gradient: green stays 0.5 * 1, and alpha is 1 * 0.5 at
  // half life.
  EXPECT_NEAR(c.g, 0.5f, 1e-4f);
  EXPECT_NEAR(c.a, 0.5f, 1e-3f);
}

TEST(ParticleSystemTest, StopKeepsLiveParticlesUnlessCleared) {
  TestEngine e;
  ParticleSettings s = OneShot();
  s.looping = true;
  s.rateOverTime = 100;
  auto& ps = Make(*e, s);
  e.Frames(3);
  ps.Stop();
  const int alive = ps.particleCount();
  // The burst gives 20 and three frames at 100 per second add about five more; none reach the 0.5
  // s lifetime during this test.
  EXPECT_GT(alive, 20);
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_FALSE(ps.isEmitting());
  e.Frames(3);
  EXPECT_EQ(ps.particleCount(), alive);  // no new ones
  ps.Stop(true);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
}

TEST(ParticleSystemTest, DisabledSystemsDoNotAdvance) {
  TestEngine e;
  auto& ps = Make(*e, OneShot());
  ps.SetEnabled(false);
  e.Frames(60);
  // A full second would have ended these 0.5 s particles, so the unchanged count shows that their
  // age stands still too.
  EXPECT_EQ(ps.particleCount(), 20);
  EXPECT_TRUE(RenderWorld::Of(*e).particleSystems.empty());
}

TEST(ParticleSystemTest, SameSeedSameParticles) {
  auto run = [] {
    TestEngine e("particles", 42);
    ParticleSettings s = OneShot();
    s.coneAngle = 80;
    s.startSpeed = {1.0f, 5.0f};
    auto& ps = Make(*e, s);
    e.Frames(10);
    // Positions are copied out because the engine and its particles end with the lambda.
    std::vector<glm::vec3> out;
    for (const auto& p : ps.particles()) out.push_back(p.position);
    return out;
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
