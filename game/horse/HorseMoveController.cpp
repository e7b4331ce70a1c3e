/*
 * Turns jumps, spin and the speed limit into velocity changes, which act regardless of a body's
 * mass. Jump works at once when called, while FixedUpdate adds spin and then cuts excess speed on
 * each physics step. Once SetRigBodies has been given bodies, the Share methods spread these
 * changes over the dynamic ones around the centre found by RigCentre. Awake has to find the jump
 * part's rigid body first: without it Jump only raises its event and FixedUpdate does nothing.
 */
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
  // Squared once here, so changing maxVelocity later does not move the threshold that FixedUpdate
  // tests.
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

void HorseMoveController::SetRigBodies(std::vector<engine::Handle<engine::Rigidbody>> bodies) {
  _rigBodies = std::move(bodies);
}

void HorseMoveController::Jump(float jumpMultiplier) {
  // Raised before the push, so listeners still see the velocity from before the jump.
  JumpEvent.Raise();
  auto* body = _playerJumpPartRigid.Get();
  if (!body) return;
  // With the default values k is 16, and the rig's share of 0.33 makes it 5.28: along (0, 1, -0.2)
  // each body gains 5.28 upwards and about 1.06 towards -z.
  const float k = _jumpPower * baseJumpMultiplier * jumpMultiplier;
  if (SharesWithRig())
    SharePush(k * rigJumpShare * _jumpVector, body->position());
  else
    body->AddForce(k * _jumpVector, engine::ForceMode::VelocityChange);
}

void HorseMoveController::ShareVelocityChange(const glm::vec3& dv) {
  for (const auto& handle : _rigBodies)
    if (auto* b = handle.Get(); b && !b->isKinematic())
      b->AddForce(dv, engine::ForceMode::VelocityChange);
}

float HorseMoveController::RigCentre(glm::vec3& centre) const {
  glm::vec3 weighted(0);
  float mass = 0;
  for (const auto& handle : _rigBodies)
    if (auto* b = handle.Get(); b && !b->isKinematic()) {
      weighted += b->mass() * b->position();
      mass += b->mass();
    }
  // With no dynamic body the centre is left as it was, so callers must test the returned mass
  // before using it.
  if (mass > 0) centre = weighted / mass;
  return mass;
}

void HorseMoveController::SharePush(const glm::vec3& dv, const glm::vec3& at) {
  glm::vec3 centre(0);
  const float mass = RigCentre(centre);
  if (mass <= 0) return;
  // The rig's inertia about its centre of mass: each piece's own plus its offset's.
  glm::mat3 inertia(0);
  for (const auto& handle : _rigBodies)
    if (auto* b = handle.Get(); b && !b->isKinematic()) {
      const glm::vec3 r = b->position() - centre;
      inertia += b->inertiaTensor() +
                 b->mass() * (glm::dot(r, r) * glm::mat3(1) - glm::outerProduct(r, r));
    }
  glm::vec3 dw(0);
  // Inverting a nearly singular tensor would give a huge turn; dw then stays zero and the push
  // only shifts the rig.
  if (std::abs(glm::determinant(inertia)) > 1e-9f)
    dw = glm::inverse(inertia) * (rigPushTurnShare * glm::cross(at - centre, mass * dv));
  // The somersault's own rate is the spin's to set: the push turns the rig only across it.
  if (auto* part = _playerJumpPartRigid.Get();
      part && glm::dot(_rotationVector, _rotationVector) >= 1e-10f) {
    // The local spin axis is brought into world space and dw loses its part along it: with axis
    // (1, 0, 0), a dw of (2, 0, 1) becomes (0, 0, 1). The length test above keeps normalize away
    // from a zero vector.
    const glm::vec3 axis = glm::normalize(part->rotation() * _rotationVector);
    dw -= glm::dot(dw, axis) * axis;
  }
  for (const auto& handle : _rigBodies)
    if (auto* b = handle.Get(); b && !b->isKinematic()) {
      // In a rigid turn a piece at offset r also moves by dw x r: for dw (1, 0, 0) and r (0, 0, 2)
      // that is (0, -2, 0). Turning the pieces without this would twist each in place and pull at
      // the joints.
      b->AddForce(dv + glm::cross(dw, b->position() - centre), engine::ForceMode::VelocityChange);
      b->AddTorque(dw, engine::ForceMode::VelocityChange);
    }
}

void HorseMoveController::ShareSpin(const glm::vec3& dw) {
  glm::vec3 centre(0);
  if (RigCentre(centre) <= 0) return;
  for (const auto& handle : _rigBodies)
    if (auto* b = handle.Get(); b && !b->isKinematic()) {
      b->AddTorque(dw, engine::ForceMode::VelocityChange);
      b->AddForce(glm::cross(dw, b->position() - centre), engine::ForceMode::VelocityChange);
    }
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
    if (SharesWithRig()) {
      // The turn the jump part alone would make under its spin cap, made by the whole rig.
      const glm::vec3 w = body->angularVelocity();
      glm::vec3 next = w + body->rotation() * spin;
      const float cap = body->maxAngularVelocity() * rigSpinShare;
      // With a cap of 4 x 0.955 = 3.82, a spin of 65 from rest is scaled down to 3.82. Only the
      // difference from the present rate is shared out, so a rig already turning at the cap about
      // that axis gains next to nothing.
      if (const float len = glm::length(next); len > cap && len > 0) next *= cap / len;
      ShareSpin(next - w);
    } else {
      body->AddRelativeTorque(spin, engine::ForceMode::VelocityChange);
    }
  }
  const glm::vec3 v = body->velocity();
  const float sqr = glm::dot(v, v);
  if (sqr > _sqrMaxVelocity) {
    const float speed = std::sqrt(sqr);
    // The direction is kept and only the length cut: (0, 0, -10) becomes (0, 0, -7). A shared cut
    // gives each dynamic body the same +3 in z, so the pieces keep their motion relative to one
    // another.
    const glm::vec3 capped = speed > 1e-5f ? v / speed * maxVelocity : glm::vec3(0);
    if (SharesWithRig())
      ShareVelocityChange(capped - v);
    else
      body->SetVelocity(capped);
  }
}

}  // namespace Horse
