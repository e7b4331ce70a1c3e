#include "game/horse/HorseMoveController.h"

#include <cmath>
#include "engine/core/GameObject.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/DataSystem/Data/GameData.h"
#include "game/horse/HorseModel.h"

namespace Horse {

void HorseMoveController::Awake() {
  _sqrMaxVelocity = maxVelocity * maxVelocity;
  _playerJumpPartObject = playerJumpPart;
  auto* part = playerJumpPart.Get();
  if (!part) {
    engine::Log::Error(fmt::format("[Horse] HorseMoveController on {} has no jump part", name()));
    return;
  }
  _playerJumpPartRigid = part->GetComponent<engine::Rigidbody>();
  if (!_playerJumpPartRigid) {
    engine::Log::Error(fmt::format("[Horse] jump part {} has no rigid body", part->name()));
    return;
  }
  _playerJumpPartRigid->SetMaxAngularVelocity(maxAngularVelocity);
}

void HorseMoveController::Init(HorseModel* horseModel,
                               const Managers::DataSystem::Data::HorseModelData& data) {
  _horseModel = horseModel;
  _jumpPower = data.jumpPower;
  _jumpVector = data.jumpVector;
  _rotationPower = data.rotationPower;
  _rotationVector = data.rotationVector;
}

void HorseMoveController::Jump(float jumpMultiplier) {
  JumpEvent.Raise();
  auto* body = _playerJumpPartRigid.Get();
  if (!body) return;
  const float k = _jumpPower * baseJumpMultiplier * jumpMultiplier;
  body->AddForce(k * _jumpVector, engine::ForceMode::VelocityChange);
}

void HorseMoveController::OnJumpInput() {
  JumpInputPressed.Raise();
}

engine::Transform* HorseMoveController::GetMovePart() const {
  auto* part = _playerJumpPartObject.Get();
  return part ? &part->transform() : nullptr;
}

void HorseMoveController::FixedUpdate() {
  auto* body = _playerJumpPartRigid.Get();
  if (!body || body->isKinematic()) return;
  const auto* part = _playerJumpPartObject.Get();
  const float height = part ? part->transform().position().y : body->position().y;
  if (height >= rotateLimitHeight && glm::dot(_rotationVector, _rotationVector) >= 1e-10f) {
    const glm::vec3 spin = _rotationVector * _rotationPower * (isInvertRotation ? -1.0f : 1.0f);
    body->AddRelativeTorque(spin, engine::ForceMode::VelocityChange);
  }
  const glm::vec3 v = body->velocity();
  const float sqr = glm::dot(v, v);
  if (sqr > _sqrMaxVelocity) {
    const float speed = std::sqrt(sqr);
    body->SetVelocity(speed > 1e-5f ? v / speed * maxVelocity : glm::vec3(0));
  }
}

}  // namespace Horse
