#pragma once
// CPU particles drawn as camera-facing quads. A system emits along its object's up (+Y) axis
// inside a cone, continuously (rate over time) and in bursts at set times of its cycle; each
// particle lives its lifetime under gravity and drag while its size and colour follow the
// over-lifetime settings. Simulated after the frame's updates (RenderWorld).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"

namespace engine::render {

struct FloatRange {
  float min = 0, max = 0;
  FloatRange() = default;
  FloatRange(float v) : min(v), max(v) {}  // NOLINT(google-explicit-constructor)
  FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

enum class ParticleShape : std::uint8_t { Round, Square };

struct ParticleBurst {
  float time = 0;  // seconds into the cycle
  int count = 10;
};

struct ParticleSettings {
  float duration = 1.0f;  // one cycle
  bool looping = true;
  bool playOnAwake = true;
  FloatRange startLifetime{1.0f};
  FloatRange startSpeed{5.0f};
  FloatRange startSize{0.25f};
  Color startColor = Color::White();
  Color startColorAlt = Color::White();  // each particle starts between the two
  float gravityModifier = 0;             // times 9.81 m/s^2, downwards
  float drag = 0;                        // fraction of speed lost per second
  float coneAngle = 25.0f;               // degrees from the emit axis
  float shapeRadius = 0;                 // particles start within this sphere
  float rateOverTime = 10.0f;            // particles per second while the cycle runs
  std::vector<ParticleBurst> bursts;
  int maxParticles = 500;
  float sizeOverLifetimeEnd = 1.0f;  // size multiplier at death (1 at birth)
  Gradient colorOverLifetime;        // multiplied with the start colour; empty: none
  BlendMode blend = BlendMode::Alpha;
  ParticleShape shape = ParticleShape::Round;
};

struct Particle {
  glm::vec3 position{0};
  glm::vec3 velocity{0};
  float age = 0;
  float lifetime = 1;
  float startSize = 1;
  Color startColor;

  float progress() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

class ParticleSystem : public Component {
 public:
  ParticleSystem() = default;
  explicit ParticleSystem(ParticleSettings s) : settings(std::move(s)) {}

  ParticleSettings settings;
  bool useUnscaledTime = false;

  // Starts a new cycle (bursts fire again); particles already alive stay.
  void Play();
  // Stops emitting; with clear, also removes the live particles.
  void Stop(bool clear = false);
  // Emitting, or particles still alive after a stop or the end of a one-shot cycle.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  // Emits n particles at once.
  void Emit(int n);
  void Clear() { particles_.clear(); }

  const std::vector<Particle>& particles() const { return particles_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return cycleTime_; }

  // Size and colour of a particle now.
  float SizeOf(const Particle& p) const;
  Color ColorOf(const Particle& p) const;

  void Simulate(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float Random01();
  void EmitOne();

  std::vector<Particle> particles_;
  bool playing_ = false, emitting_ = false;
  float cycleTime_ = 0, emitCarry_ = 0;
  size_t nextBurst_ = 0;
  std::uint64_t rng_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace engine::render
