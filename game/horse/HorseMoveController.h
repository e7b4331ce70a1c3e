#pragma once
// Jumps the horse: a velocity change on one rig body (the jump part), a steady spin while that
// part is high enough, and a speed cap on it. Whether a tap may jump is decided elsewhere.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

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

class HorseMoveController : public engine::Component {
 public:
  // Configured on the template.
  engine::Handle<engine::GameObject> playerJumpPart;
  float maxAngularVelocity = 4;
  bool isInvertRotation = false;
  float rotateLimitHeight = 0.7f;
  float maxVelocity = 7;
  float baseJumpMultiplier = 1;

  engine::Event<> JumpEvent;         // start of every jump, player and obstacle jumps alike
  engine::Event<> JumpInputPressed;  // every jump input, allowed or not

  void Init(HorseModel* horseModel, const Managers::DataSystem::Data::HorseModelData& data);
  void Jump(float jumpMultiplier);
  void OnJumpInput();

  engine::Transform* GetMovePart() const;
  HorseModel* GetHorseModel() const { return _horseModel.Get(); }
  engine::Rigidbody* GetMovePartRigidbody() const { return _playerJumpPartRigid.Get(); }

  const glm::vec3& jumpVector() const { return _jumpVector; }
  float jumpPower() const { return _jumpPower; }
  const glm::vec3& rotationVector() const { return _rotationVector; }
  float rotationPower() const { return _rotationPower; }

  void Awake() override;
  void FixedUpdate() override;

 private:
  engine::Handle<HorseModel> _horseModel;
  glm::vec3 _jumpVector{0, 1, -0.2f};
  float _jumpPower = 16;
  glm::vec3 _rotationVector{1, 0, 0};
  float _rotationPower = 65;
  engine::Handle<engine::Rigidbody> _playerJumpPartRigid;
  engine::Handle<engine::GameObject> _playerJumpPartObject;
  float _sqrMaxVelocity = 49;
};

}  // namespace Horse
