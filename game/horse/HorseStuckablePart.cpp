#include "game/horse/HorseStuckablePart.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "game/horse/HorseMoveController.h"

namespace Horse {

void HorseStuckablePart::Init(HorseMoveController* horseMoveController,
                              engine::GameObject* stuckObject) {
  _horseMoveController = horseMoveController;
  _stuckObject = stuckObject;
}

void HorseStuckablePart::Awake() {
  if (!_stuckObject) _stuckObject = &gameObject();
}

bool HorseStuckablePart::IsStuck() const {
  return _caught && static_cast<bool>(_stuckObjectJoint);
}

void HorseStuckablePart::PositionStickTo(engine::Rigidbody* stickTo) {
  if (!stickTo) return;
  if (auto* joint = _stuckObjectJoint.Get()) {
    if (joint->connectedBody() == stickTo) return;  // already held by this body
    // Held by another body: that catch ends, and its holder hears so.
    UnStuckEvent.Raise();
    DropJoint();
    if (!IsAlive()) return;
  }
  StuckEvent.Raise();
  if (!IsAlive()) return;
  engine::GameObject* holder = _stuckObject.Get();
  if (!holder) holder = &gameObject();
  auto& joint = holder->AddComponent<engine::FixedJoint>();
  joint.SetConnectedBody(stickTo);
  joint.SetEnablePreprocessing(false);
  _stuckObjectJoint = &joint;
  _caught = true;
  ListenToTap();
}

void HorseStuckablePart::DisableStuck() {
  UnStuckEvent.Raise();
  DropJoint();
  _tap.Reset();
}

void HorseStuckablePart::OnJumpInput() {
  DisableStuck();
}

void HorseStuckablePart::DropJoint() {
  // Removed at the end of the frame: a jump given by the same tap acts on the freed horse.
  if (auto* joint = _stuckObjectJoint.Get()) engine().Destroy(joint);
  _stuckObjectJoint.Reset();
  _caught = false;
}

void HorseStuckablePart::ListenToTap() {
  if (_tap.IsActive()) return;  // caught again: still one tap handler
  auto* move = _horseMoveController.Get();
  if (!move) return;
  _tap = engine::ScopedSubscription(move->JumpInputPressed, *this, [this] { OnJumpInput(); });
}

void HorseStuckablePart::OnDestroy() {
  // The joint may already have gone with the stuck object, hence the flag.
  if (_caught) UnStuckEvent.Raise();
  _caught = false;
  _stuckObjectJoint.Reset();
}

}  // namespace Horse
