/*
 * Keeps the horse either in an animated pose with kinematic bodies or as a loose ragdoll, and
 * routes calls to the component that does the work. HorseModel finds the move controller, sensors
 * and effects through HorseRigidModelController; a missing link yields null and that step is
 * skipped. The rig controller's Awake takes the pose snapshots that the first jump restores.
 * HorsePart works the other way round, carrying what hits one piece up to the move controller and
 * the model.
 */
#include "game/horse/HorseModel.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/DataSystem/Data/GameData.h"
#include "game/horse/HorseColliders.h"
#include "game/horse/HorseMoveController.h"
#include "game/horse/HorseStuckablePart.h"
#include "game/horse/Landing.h"
#include "game/sound/SoundManager.h"

namespace Horse {

const int HorseModel::Idle = engine::animation::Animator::StringToHash("Idle");
const int RagdollAnimationControl::StateID = engine::animation::Animator::StringToHash("StateID");

// --- RigidbodySaveData ---

RigidbodySaveData::RigidbodySaveData(engine::Rigidbody& rigidbody)
    : _rigidbody(&rigidbody),
      _transform(&rigidbody.gameObject()),
      _defaultPosition(rigidbody.transform().position()),
      _defaultRotation(rigidbody.transform().rotation()) {}

void RigidbodySaveData::SetDefaultTransform() const {
  auto* object = _transform.Get();
  if (!object) return;
  // The saved pose is in world space, so the result does not depend on where the parent objects
  // stand now.
  object->transform().SetPosition(_defaultPosition);
  object->transform().SetRotation(_defaultRotation);
}

void RigidbodySaveData::SetIsKinematic(bool isKinematic) const {
  if (auto* body = _rigidbody.Get()) body->SetIsKinematic(isKinematic);
}

// --- HorsePart ---

void HorsePart::Init(HorseMoveController* moveController) {
  _horseMoveController = moveController;
}

HorseModel* HorsePart::GetHorseModel() const {
  auto* move = _horseMoveController.Get();
  return move ? move->GetHorseModel() : nullptr;
}

void HorsePart::SetEffect(Obstacles::StatusEffect statusEffect) {
  // The effect climbs from the piece through the move controller to the model, so a hit on one
  // piece changes the look of the whole horse. Before the controller's Init has set the model,
  // nothing happens.
  if (auto* model = GetHorseModel()) model->SetEffect(statusEffect);
}

void HorsePart::Trampoline(float jumpMultiplier) {
  // Goes past HorseModel::Jump, so it neither leaves the idle pose nor plays the jump sound.
  if (auto* move = _horseMoveController.Get()) move->Jump(jumpMultiplier);
}

// --- HorseRigidModelController ---

void HorseRigidModelController::Awake() {
  // Handing over a filled list makes the move controller spread its pushes over the rig; an empty
  // one leaves them to the jump part.
  if (auto* move = moveController.Get()) move->SetRigBodies(rigidBodies);
  for (const auto& part : horseParts)
    if (auto* p = part.Get()) p->Init(moveController.Get());
  for (const auto& part : horseStuckableParts)
    if (auto* p = part.Get()) p->Init(moveController.Get(), stuckObject.Get());
  _rigidbodySaveData.clear();
  _rigidbodySaveData.reserve(rigidBodies.size());
  // Lost handles are left out, so the snapshots may be fewer than rigidBodies and must not be
  // matched to it by index.
  for (const auto& body : rigidBodies)
    if (auto* b = body.Get()) _rigidbodySaveData.emplace_back(*b);
}

void HorseRigidModelController::SetKinematicAll(bool isKinematic) {
  for (const auto& save : _rigidbodySaveData) save.SetIsKinematic(isKinematic);
}

void HorseRigidModelController::SetDefaultTransform() {
  for (const auto& save : _rigidbodySaveData) save.SetDefaultTransform();
}

// --- HorseModel ---

HorseMoveController* HorseModel::GetMoveController() const {
  auto* rig = _horseRigidModelController.Get();
  return rig ? rig->GetModeController() : nullptr;
}
HorsePlayerControlCollider* HorseModel::GetHorseBodyController() const {
  auto* rig = _horseRigidModelController.Get();
  return rig ? rig->GetControlColliders() : nullptr;
}
HorseLandingColliders* HorseModel::GetLandingColliders() const {
  auto* rig = _horseRigidModelController.Get();
  return rig ? rig->GetLandingColliders() : nullptr;
}
HorseViewEffect* HorseModel::GetViewEffect() const {
  auto* rig = _horseRigidModelController.Get();
  return rig ? rig->GetHorseViewEffect() : nullptr;
}
engine::Transform* HorseModel::BodyCenter() const {
  auto* move = GetMoveController();
  return move ? move->GetMovePart() : nullptr;
}

void HorseModel::Init(const Managers::DataSystem::Data::HorseModelData& horseModelData) {
  if (auto* move = GetMoveController()) move->Init(this, horseModelData);
  SetAnimationActive(true);
}

void HorseModel::OnJumpInput() {
  if (auto* move = GetMoveController()) move->OnJumpInput();
}

void HorseModel::Jump() {
  auto* anim = animator.Get();
  // An enabled animator marks the first jump. The pose is restored while the bodies are still
  // kinematic, then they are released, and only then pushed, because a shared push passes over
  // kinematic bodies. Later jumps find the animator off and just push.
  if (anim && anim->enabled()) {
    SetDefaultPosition();
    SetAnimationActive(false);
  }
  if (auto* move = GetMoveController()) move->Jump(1.0f);
  SoundManager::Instance().PlayOneShot(SoundType::Jump);
}

void HorseModel::SetEffect(Obstacles::StatusEffect effect) {
  if (auto* view = GetViewEffect()) view->SetViewEffect(effect);
}

void HorseModel::SetAnimationActive(bool isActive) {
  if (auto* rig = _horseRigidModelController.Get()) rig->SetKinematicAll(isActive);
  auto* anim = animator.Get();
  if (anim) anim->SetEnabled(isActive);
  if (anim && idleAnimationId >= 0) anim->SetInteger(Idle, idleAnimationId);
}

void HorseModel::SetDefaultPosition() {
  if (auto* rig = _horseRigidModelController.Get()) rig->SetDefaultTransform();
}

void HorseModel::StarBlinkingEffect() {
  if (auto* blink = _respawnBlinkingController.Get()) blink->StartBlinking();
}

// --- HorseViewEffect ---

void HorseViewEffect::SetViewEffect(Obstacles::StatusEffect effect) {
  // Other effects leave the spikes as they are; only Default hides them again.
  if (effect != Obstacles::StatusEffect::Default && effect != Obstacles::StatusEffect::Spike)
    return;
  const bool show = effect == Obstacles::StatusEffect::Spike;
  for (const auto& spike : spikes)
    if (auto* s = spike.Get()) s->SetActive(show);
}

// --- RespawnBlinkingRenderer ---

void RespawnBlinkingRenderer::EnableAll() {
  for (const auto& r : renderers)
    if (auto* renderer = r.Get()) renderer->SetEnabled(true);
}

void RespawnBlinkingRenderer::StartBlinking() {
  isBlinking = true;
  blinkTimer = 0;
  blinkCount = 0;
  // A restart in the middle of a blink may find the renderers hidden, so each run begins from
  // visible.
  EnableAll();
}

void RespawnBlinkingRenderer::StopBlinking() {
  isBlinking = false;
  EnableAll();
}

void RespawnBlinkingRenderer::Update() {
  if (!isBlinking) return;
  blinkTimer += engine::GetTime().deltaTime();
  // At most one toggle happens per frame, however long the frame was. With the defaults, 8 toggles
  // at 0.2 s take about 1.6 s, or four times hidden and shown.
  if (blinkTimer >= blinkInterval) {
    for (const auto& r : renderers)
      if (auto* renderer = r.Get()) renderer->SetEnabled(!renderer->enabled());
    blinkTimer = 0;
    ++blinkCount;
  }
  // StopBlinking shows the renderers again, so an odd numBlinks does not leave the horse hidden.
  if (blinkCount >= numBlinks) StopBlinking();
}

// --- RagdollAnimationControl ---

void RagdollAnimationControl::Awake() {
  // Without an animator on this object the handle stays empty, and the two methods below switch
  // only the bodies.
  _animator = GetComponent<engine::animation::Animator>();
}

void RagdollAnimationControl::StartDefaultAnimation() {
  // The bodies stop obeying physics before the animator starts, so the two do not both move the
  // figure.
  for (const auto& body : rigidBodies)
    if (auto* b = body.Get()) b->SetIsKinematic(true);
  if (auto* anim = _animator.Get()) {
    anim->SetEnabled(true);
    anim->SetInteger(StateID, defaultAnimationID);
  }
}

void RagdollAnimationControl::StopAnimation() {
  // No saved pose is restored here, unlike in HorseModel::Jump: the ragdoll starts from the pose
  // the animation left.
  for (const auto& body : rigidBodies)
    if (auto* b = body.Get()) b->SetIsKinematic(false);
  if (auto* anim = _animator.Get()) anim->SetEnabled(false);
}

}  // namespace Horse
