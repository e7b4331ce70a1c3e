#pragma once
// The horse's public face for the rest of the game: its rig of jointed bodies stands in an
// animated idle pose (every body kinematic) until the first jump turns it into a free ragdoll.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/obstacles/ObstacleContracts.h"

namespace engine::animation {
class Animator;
}
namespace engine::render {
class MeshRenderer;
}
namespace engine {
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine
namespace Managers::DataSystem::Data {
struct HorseModelData;
}

namespace Horse {

class HorseModel;
class HorseMoveController;
class HorsePlayerControlCollider;
class HorseLandingColliders;
class HorseViewEffect;
class HorseRigidModelController;
class HorseStuckablePart;
class RespawnBlinkingRenderer;

// One rig body's pose as the horse was created, to put it back before the first jump.
class RigidbodySaveData {
 public:
  explicit RigidbodySaveData(engine::Rigidbody& rigidbody);

  void SetDefaultTransform() const;
  void SetIsKinematic(bool isKinematic) const;

  engine::Rigidbody* rigidbody() const { return _rigidbody.Get(); }
  const glm::vec3& defaultPosition() const { return _defaultPosition; }
  const glm::quat& defaultRotation() const { return _defaultRotation; }

 private:
  engine::Handle<engine::Rigidbody> _rigidbody;
  engine::Handle<engine::GameObject> _transform;  // the body's object, whose transform is set
  glm::vec3 _defaultPosition;
  glm::quat _defaultRotation;
};

// On a rig body piece: what obstacles touching that piece talk to.
class HorsePart : public engine::Component,
                  public Obstacles::ITrampolinable,
                  public Obstacles::IAvailableToStatusEffect {
 public:
  void Init(HorseMoveController* moveController);
  HorseModel* GetHorseModel() const;
  HorseMoveController* GetMoveController() const { return _horseMoveController.Get(); }

  void SetEffect(Obstacles::StatusEffect statusEffect) override;
  void Trampoline(float jumpMultiplier) override;

 private:
  engine::Handle<HorseMoveController> _horseMoveController;
};

// Owns the rig: the parts, the bodies and their pose snapshots.
class HorseRigidModelController : public engine::Component {
 public:
  engine::Handle<HorseMoveController> moveController;
  engine::Handle<HorsePlayerControlCollider> controlCollider;
  engine::Handle<HorseLandingColliders> landingColliders;
  engine::Handle<HorseViewEffect> viewEffects;
  std::vector<engine::Handle<engine::Rigidbody>> rigidBodies;
  std::vector<engine::Handle<HorsePart>> horseParts;
  std::vector<engine::Handle<HorseStuckablePart>> horseStuckableParts;
  engine::Handle<engine::GameObject> stuckObject;  // where every catch adds its joint

  HorseMoveController* GetModeController() const { return moveController.Get(); }
  HorsePlayerControlCollider* GetControlColliders() const { return controlCollider.Get(); }
  HorseLandingColliders* GetLandingColliders() const { return landingColliders.Get(); }
  HorseViewEffect* GetHorseViewEffect() const { return viewEffects.Get(); }
  const std::vector<RigidbodySaveData>& rigidbodySaveData() const { return _rigidbodySaveData; }

  void SetKinematicAll(bool isKinematic);
  void SetDefaultTransform();

  void Awake() override;

 private:
  std::vector<RigidbodySaveData> _rigidbodySaveData;
};

class HorseModel : public engine::Component {
 public:
  static const int Idle;  // hash of the animation parameter "Idle"

  engine::Handle<engine::animation::Animator> animator;
  std::int32_t idleAnimationId = -1;  // negative: "Idle" is never written
  engine::Handle<engine::GameObject> skinsRoot;
  engine::Handle<HorseRigidModelController> _horseRigidModelController;
  engine::Handle<RespawnBlinkingRenderer> _respawnBlinkingController;

  HorseMoveController* GetMoveController() const;
  HorsePlayerControlCollider* GetHorseBodyController() const;
  HorseLandingColliders* GetLandingColliders() const;
  HorseViewEffect* GetViewEffect() const;
  engine::GameObject* SkinsRoot() const { return skinsRoot.Get(); }
  // The transform that stands for the horse's position (the jump part); nullptr if unset.
  engine::Transform* BodyCenter() const;

  void Init(const Managers::DataSystem::Data::HorseModelData& horseModelData);
  void OnJumpInput();
  void Jump();
  void SetEffect(Obstacles::StatusEffect effect);
  void SetAnimationActive(bool isActive);
  void SetDefaultPosition();
  void StarBlinkingEffect();
};

// Spike decorations shown while the horse carries the spike effect.
class HorseViewEffect : public engine::Component {
 public:
  std::vector<engine::Handle<engine::GameObject>> spikes;
  void SetViewEffect(Obstacles::StatusEffect effect);
};

// Blinks the horse's renderers after a respawn; visual only.
class RespawnBlinkingRenderer : public engine::Component {
 public:
  float blinkInterval = 0.2f;
  std::int32_t numBlinks = 8;
  std::vector<engine::Handle<engine::render::MeshRenderer>> renderers;

  bool isBlinking = false;
  float blinkTimer = 0;
  std::int32_t blinkCount = 0;

  void StartBlinking();
  void StopBlinking();
  void Update() override;

 private:
  void EnableAll();
};

// Switches a figure between an animated pose (kinematic bodies) and a ragdoll.
class RagdollAnimationControl : public engine::Component {
 public:
  static const int StateID;  // hash of the animation parameter "StateID"

  std::int32_t defaultAnimationID = 0;
  std::vector<engine::Handle<engine::Rigidbody>> rigidBodies;

  void StartDefaultAnimation();
  void StopAnimation();
  void Awake() override;

 private:
  engine::Handle<engine::animation::Animator> _animator;
};

}  // namespace Horse
