/*
 * Runs a particle emitter on the CPU. Simulate ages and moves the living first, then advances the
 * emission cycle; Play and Simulate both create particles through Emit, which calls EmitOne.
 * cycleTime_, emitCarry_ and nextBurst_ hold the place in the cycle, and the random choices draw
 * on rng_. Positions and velocities are in world space, so live particles do not follow the
 * object.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace engine::render {

// The shift leaves the low 20 bits of a fresh rng_ alone, and they are not all zero, so the state
// cannot become 0, where xorshift would stick. Seeding comes before Play, which may emit at once.
void ParticleSystem::Awake() {
  // Seeded from the engine's source, so a seeded run gives the same particles every time.
  rng_ = (static_cast<std::uint64_t>(engine().random().Range(1, 1 << 30)) << 20) ^ rng_;
  if (settings.playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
  RenderWorld::Add(RenderWorld::Of(engine()).particleSystems, this);
}

void ParticleSystem::OnDisable() {
  RenderWorld::Remove(RenderWorld::Of(engine()).particleSystems, this);
}

void ParticleSystem::Play() {
  playing_ = emitting_ = true;
  cycleTime_ = 0;
  emitCarry_ = 0;
  nextBurst_ = 0;
  // nextBurst_ moves forward through the list, so it must be in time order; bursts added later are
  // not sorted until the next Play.
  std::sort(settings.bursts.begin(), settings.bursts.end(),
            [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
  // Bursts at the very start of the cycle come out at once, so Play then Stop still shows them.
  while (nextBurst_ < settings.bursts.size() && settings.bursts[nextBurst_].time <= 0)
    Emit(settings.bursts[nextBurst_++].count);
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
  // Living particles keep isPlaying() true until Simulate removes the last one.
  playing_ = !particles_.empty();
}

void ParticleSystem::Emit(int n) {
  for (int i = 0; i < n; ++i) EmitOne();
  if (n > 0 && !particles_.empty()) playing_ = true;
}

float ParticleSystem::Random01() {
  // xorshift64*: cheap and repeatable.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  // The top 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
  return static_cast<float>((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1 << 24);
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= settings.maxParticles) return;
  auto pick = [this](const FloatRange& r) { return r.min + (r.max - r.min) * Random01(); };
  const Transform& t = transform();
  // A direction inside the cone around +Y, uniform over the cap's area.
  const float cosMax = std::cos(glm::radians(std::clamp(settings.coneAngle, 0.0f, 180.0f)));
  // An angle of 90 gives cosMax 0 and so half a sphere; 180 gives the whole one.
  const float cosT = 1.0f - Random01() * (1.0f - cosMax);
  const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
  const float phi = glm::two_pi<float>() * Random01();
  const glm::vec3 local(sinT * std::cos(phi), cosT, sinT * std::sin(phi));
  Particle p;
  p.position = t.position();
  if (settings.shapeRadius > 0) {
    const glm::vec3 offset(Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1);
    p.position += t.rotation() * (offset * settings.shapeRadius);
  }
  p.velocity = t.rotation() * local * pick(settings.startSpeed);
  p.lifetime = std::max(1e-3f, pick(settings.startLifetime));
  p.startSize = pick(settings.startSize);
  p.startColor = Lerp(settings.startColor, settings.startColorAlt, Random01());
  particles_.push_back(p);
}

float ParticleSystem::SizeOf(const Particle& p) const {
  return p.startSize * (1.0f + (settings.sizeOverLifetimeEnd - 1.0f) * p.progress());
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  if (settings.colorOverLifetime.keys.empty()) return p.startColor;
  return p.startColor * settings.colorOverLifetime.Evaluate(p.progress());
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  // Age and move what is alive.
  const glm::vec3 g(0, -9.81f * settings.gravityModifier, 0);
  // The clamp stops strong drag over a long frame from reversing the motion: drag 20 at dt 0.1
  // would give -1.
  const float keep = std::max(0.0f, 1.0f - settings.drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + g * dt) * keep;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting_) {
    const float duration = std::max(1e-3f, settings.duration);
    float remaining = dt;
    // A long frame may span several cycles of a looping system; a few are enough.
    for (int cycles = 0; remaining > 0 && emitting_ && cycles < 8; ++cycles) {
      // Stops at the cycle's end: with duration 1, a dt of 2.5 from the start takes passes of 1, 1
      // and 0.5.
      const float step = std::min(remaining, duration - cycleTime_);
      const float end = cycleTime_ + step;
      emitCarry_ += step * settings.rateOverTime;
      // The fraction waits for the next step: 0.25 s at rate 10 gives 2.5, so 2 come out and 0.5
      // carries over.
      const int n = static_cast<int>(emitCarry_);
      emitCarry_ -= static_cast<float>(n);
      Emit(n);
      while (nextBurst_ < settings.bursts.size() && settings.bursts[nextBurst_].time <= end)
        Emit(settings.bursts[nextBurst_++].count);
      cycleTime_ = end;
      remaining -= step;
      if (cycleTime_ >= duration - 1e-6f) {
        if (settings.looping) {
          cycleTime_ = 0;
          nextBurst_ = 0;
          while (nextBurst_ < settings.bursts.size() && settings.bursts[nextBurst_].time <= 0)
            Emit(settings.bursts[nextBurst_++].count);
        } else {
          emitting_ = false;
        }
      }
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace engine::render
