#pragma once
// Jumps the horse: a velocity change, a steady spin while the jump part is high enough, and a
// speed cap on that part. Given the rig's bodies, every change is shared by the whole rig, so the
// jump moves the horse as one piece instead of tearing the jump part from its joints; without,
// the jump part alone takes them. Whether a tap may jump is decided elsewhere.
#include <vector>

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
  // The share of the jump part's velocity change that every rig body takes in a shared jump:
  // what the whole rig kept of a push on its torso alone (the horse's centre of mass rises
  // 2.15 m from standing either way).
  float rigJumpShare = 0.33f;
  // The share of the jump part's spin cap the whole rig turns at in a shared spin: the pieces
  // dragged behind a torso spun alone held the horse's somersault to this much of it.
  float rigSpinShare = 0.955f;
  // The share of the turn a rigid rig would take from the jump pushed at the jump part (off the
  // rig's centre of mass) that the whole rig takes, across the somersault's axis. A horse lying
  // on its side then rolls over as it jumps, as it did when the jump part alone was pushed,
  // instead of hopping flat on its side and landing there, back or hooves first by chance.
  // Tuned by the bot's play (42 seeds of 18 levels): 0.15 to 0.5 win a quarter to a third more
  // levels than none; from 0.25 a jump from standing may topple onto its back after landing.
  float rigPushTurnShare = 0.2f;

  engine::Event<> JumpEvent;         // start of every jump, player and obstacle jumps alike
  engine::Event<> JumpInputPressed;  // every jump input, allowed or not

  void Init(HorseModel* horseModel, const Managers::DataSystem::Data::HorseModelData& data);
  void Jump(float jumpMultiplier);
  void OnJumpInput();
  // The rig's bodies (the jump part among them) that share every jump, spin and speed cut.
  void SetRigBodies(std::vector<engine::Handle<engine::Rigidbody>> bodies);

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
  std::vector<engine::Handle<engine::Rigidbody>> _rigBodies;
  float _sqrMaxVelocity = 49;

  bool SharesWithRig() const { return !_rigBodies.empty(); }
  // The same velocity change to every dynamic rig body.
  void ShareVelocityChange(const glm::vec3& dv);
  // The rig's centre of mass (into centre) and mass; 0 without a dynamic rig body.
  float RigCentre(glm::vec3& centre) const;
  // The velocity change dv for every rig body, with the share of the turn a rigid rig takes
  // from that push at the point at.
  void SharePush(const glm::vec3& dv, const glm::vec3& at);
  // A turn of the whole rig about its centre of mass by the angular velocity change dw.
  void ShareSpin(const glm::vec3& dw);
};

}  // namespace Horse
