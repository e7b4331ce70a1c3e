#pragma once
// Animation controllers: a controller asset holds named states (each playing a clip), typed
// parameters and transitions between states driven by those parameters; an Animator component
// runs one controller on its object. Parameters are addressed by the hash of their name.
// Animators advance after the frame's updates and routines (AnimationSystem), before LateUpdate.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine::animation {

enum class ParameterType { Float, Int, Bool, Trigger };
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct Condition {
  int parameter;  // hash of the name
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct Transition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;
  int to = 0;
  std::vector<Condition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1.0f;             // in loops of the source state's clip
  float duration = 0.0f;             // seconds of cross-fade
  bool canTransitionToSelf = false;  // for transitions from any state
};

struct AnimatorState {
  std::string name;
  int hash = 0;
  ClipPtr clip;
  float speed = 1.0f;
};

struct ParameterDef {
  std::string name;
  int hash = 0;
  ParameterType type = ParameterType::Float;
  float defaultValue = 0;
};

class AnimatorController {
 public:
  // Returns the state's index; the first state added is the default one.
  int AddState(std::string name, ClipPtr clip, float speed = 1.0f);
  void AddParameter(std::string name, ParameterType type, float defaultValue = 0);
  Transition& AddTransition(int from, int to);
  Transition& AddTransition(std::string_view from, std::string_view to);
  Transition& AddAnyStateTransition(int to);

  int FindState(std::string_view name) const;
  int FindStateByHash(int hash) const;
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<ParameterDef>& parameters() const { return parameters_; }
  const std::vector<Transition>& transitions() const { return transitions_; }
  int defaultState = 0;

 private:
  std::vector<AnimatorState> states_;
  std::vector<ParameterDef> parameters_;
  std::vector<Transition> transitions_;
};

using ControllerPtr = std::shared_ptr<const AnimatorController>;

class Animator : public Component {
 public:
  // CRC-32 of the name as a signed 32-bit number.
  static int StringToHash(std::string_view name);

  Animator() = default;
  explicit Animator(ControllerPtr c) { SetController(std::move(c)); }

  float speed = 1.0f;
  bool useUnscaledTime = false;
  // Off: disabling returns the controller to its default state and parameter values, as a
  // fresh start (the pose itself stays where it was).
  bool keepStateOnDisable = false;

  void SetController(ControllerPtr controller);
  const ControllerPtr& controller() const { return controller_; }

  void SetTrigger(int hash);
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void ResetTrigger(int hash);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void SetInteger(int hash, int value);
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  void SetFloat(int hash, float value);
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetBool(int hash, bool value);
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  int GetInteger(int hash) const;
  float GetFloat(int hash) const;
  bool GetBool(int hash) const;  // also reads a trigger that is set and not yet used

  // Jumps to a state at once (no cross-fade).
  void Play(std::string_view stateName, float normalizedTime = 0);

  int currentState() const { return current_; }
  const std::string& currentStateName() const;
  bool IsInState(std::string_view name) const;
  // Loops of the current clip played so far (1.5 = one and a half).
  float normalizedTime() const;
  bool inTransition() const { return fadeDuration_ > 0; }

  // Called by AnimationSystem once a frame.
  void Advance(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Param {
    int hash;
    ParameterType type;
    float value;
  };
  Param* FindParam(int hash, ParameterType type, bool warn);
  const Param* FindParam(int hash) const;
  bool Holds(const Condition& c) const;
  void Enter(int state, float duration);
  void ApplyPose();
  GameObject* Resolve(const AnimationClip* clip, size_t track);

  ControllerPtr controller_;
  std::vector<Param> params_;
  int current_ = -1;
  float time_ = 0;  // seconds into the current state
  int previous_ = -1;
  float previousTime_ = 0;
  float fadeDuration_ = 0, fadeElapsed_ = 0;
  std::unordered_map<const AnimationClip*, std::vector<Handle<GameObject>>> bindings_;
  std::vector<int> warned_;
};

class AnimationSystem final : public Subsystem {
 public:
  static AnimationSystem& Of(Engine& engine);
  std::vector<Animator*> animators;
  void FrameUpdate(float dt, float unscaledDt) override;
};

}  // namespace engine::animation
