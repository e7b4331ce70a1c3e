#pragma once
// Decides whether a tap becomes a jump (the jump budget and the spacing between jumps), tracks
// whether the horse is on the ground, refills the budget after touch-down, and declares death
// when the horse's back lands on the ground.
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/DataSystem/Data/GameData.h"
#include "game/horse/HorseColliders.h"

namespace Horse {
class HorseModel;
}

namespace Game::MainGame {

class MainGameInputController;

class MainGamePlayerControl : public engine::Component {
 public:
  engine::Handle<MainGameInputController> mainGameInputController;

  engine::Event<> JumpEvent;  // an accepted jump
  engine::Event<> DeadEvent;  // the horse died

  void Init(Horse::HorseModel& horseModel);
  void Subscribe();
  void Unsubscribe();
  void EnableImmortality() { _isImmortal = true; }
  void DisableImmortality() { _isImmortal = false; }
  void Grounded() { _isGrounded = true; }
  void NotGrounded() { _isGrounded = false; }
  void ResetJumpCounter();
  void ResetJumpDelay();

  void OnJumpInput();

  bool isGrounded() const { return _isGrounded; }
  bool isImmortal() const { return _isImmortal; }
  std::int32_t remainingJumps() const { return _remainingJumps; }
  float jumpDelayTimer() const { return _jumpDelayTimer; }
  Horse::HorseModel* horse() const { return _horseModel.Get(); }

  void Update() override;
  void OnDestroy() override { Unsubscribe(); }

 private:
  void Jump();
  engine::Routine NotGroundedRoutine();
  void OnTouchedTop(Horse::ColliderType colliderType);
  void OnTouchedBot(Horse::ColliderType colliderType);

  engine::Handle<Horse::HorseModel> _horseModel;
  Managers::DataSystem::Data::MainGameData _mainGameData;
  bool _isGrounded = true;
  bool _isImmortal = false;
  float _jumpDelayTimer = 0;
  std::int32_t _remainingJumps = 0;
  engine::RoutineId _notGroundedRoutine = 0;

  // The input and the horse this control listens to; they end with it.
  engine::ScopedSubscription _jumpInputSub, _topSub, _botSub;
};

}  // namespace Game::MainGame
