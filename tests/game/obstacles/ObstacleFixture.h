#pragma once
// The game's services and templates in a fresh data folder, a floor, and horses to throw at the
// obstacles. Frames are one physics step (0.02 s) each.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameSetup.h"
#include "game/core/DataSystem/Data/GameData.h"
#include "game/core/GameSettings/VibrationManager.h"
#include "game/core/ManagersContainer.h"
#include "game/horse/HorseModel.h"
#include "game/horse/HorseMoveController.h"
#include "game/horse/HorseStuckablePart.h"
#include "game/horse/HorseTemplates.h"
#include "game/obstacles/ObstacleContracts.h"
#include "game/quests/DailyQuestsManager.h"
#include "game/sound/SoundManager.h"
#include "support/TestEngine.h"

namespace obstacle_test {

using Tallowmere::Managers::GameSettingsSystem::HapticEffect;
using Tallowmere::Managers::GameSettingsSystem::IHaptics;
using Tallowmere::Managers::GameSettingsSystem::VibrationManager;

class RecordingHaptics : public IHaptics {
 public:
  explicit RecordingHaptics(std::vector<std::string>& played) : played_(played) {}
  void Play(const HapticEffect& e) override { played_.emplace_back(e.name); }

 private:
  std::vector<std::string>& played_;
};

// A stand-in horse piece: counts what obstacles ask of it; a bounce is a real velocity change.
class Piece : public engine::Component,
              public Obstacles::ITrampolinable,
              public Obstacles::IAvailableToStatusEffect {
 public:
  int bounces = 0, effects = 0;
  float lastMultiplier = 0;
  std::function<void()> onBounce;
  void Trampoline(float m) override {
    ++bounces;
    lastMultiplier = m;
    if (auto* body = GetComponent<engine::Rigidbody>())
      body->AddForce({0, 10 * m, 0}, engine::ForceMode::VelocityChange);
    if (onBounce) onBounce();
  }
  void SetEffect(Obstacles::StatusEffect) override { ++effects; }
};

class ObstacleWorld {
 public:
  explicit ObstacleWorld(const std::string& name) : engine_(name) {
    Game::RegisterContent(engine_.get());
    engine_->scenes().Register("ServicesOnly", Game::BuildServices);
    engine_->scenes().LoadScene("ServicesOnly");
    engine_.Frames(2);
    VibrationManager::Instance().UseHaptics(std::make_unique<RecordingHaptics>(haptics));
  }
  engine::Engine& e() { return engine_.get(); }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine_->Frame(0.02);
  }
  void Seconds(double s) { Steps(static_cast<int>(s / 0.02 + 0.5)); }
  // Steps until `done` holds, at most `limit` seconds; returns whether it did.
  template <class F>
  bool StepUntil(F&& done, double limit) {
    for (int i = 0; i < static_cast<int>(limit / 0.02); ++i) {
      if (done()) return true;
      engine_->Frame(0.02);
    }
    return done();
  }

  engine::GameObject& Floor(float y = 0) {
    auto& floor = e().CreateObject("Floor");
    floor.SetTag("Ground");
    floor.transform().SetPosition({0, y - 0.5f, 0});
    floor.AddComponent<engine::BoxCollider>().SetSize({60, 1, 60});
    return floor;
  }
  engine::GameObject& Place(const std::string& name, glm::vec3 at = glm::vec3(0)) {
    return *e().templates().Instantiate(name, at);
  }
  // The player's horse, a ragdoll already (as after its first jump), at `at`.
  Horse::HorseModel& RagdollHorse(glm::vec3 at) {
    auto* root = e().templates().Instantiate(Horse::kDefaultHorseTemplate, at);
    auto* horse = root->GetComponent<Horse::HorseModel>();
    horse->Init(Managers::DataSystem::Data::HorseModelData{});
    horse->SetAnimationActive(false);
    return *horse;
  }
  // A stand-in piece: a box body tagged "Player".
  Piece& PieceAt(glm::vec3 at, glm::vec3 size = glm::vec3(0.4f)) {
    auto& o = e().CreateObject("Piece");
    o.SetTag("Player");
    o.transform().SetPosition(at);
    o.AddComponent<engine::Rigidbody>();
    o.AddComponent<engine::BoxCollider>().SetSize(size);
    return o.AddComponent<Piece>();
  }

  int OneShots(SoundType t) { return SoundManager::Instance().OneShotRequests(t); }
  int Quest(Managers::DailyQuestSystem::QuestType t) {
    auto* q = Managers::ManagersContainer::Instance().dailyQuestsManager.Get();
    return q ? q->RecordedProgress(t) : -1;
  }
  int Haptics(const std::string& name) const {
    int n = 0;
    for (const auto& h : haptics) n += h == name;
    return n;
  }

  std::vector<std::string> haptics;

 private:
  testing_support::TestEngine engine_;
};

// A contact record as the physics world hands it over, for driving handlers directly.
inline engine::Collision Touch(engine::GameObject& piece) {
  engine::Collision c;
  c.collider = piece.GetComponent<engine::Collider>();
  c.rigidbody = piece.GetComponent<engine::Rigidbody>();
  return c;
}

// The first rig body of a horse with the given name ("Torso", "Head", ...).
inline engine::GameObject* RigPiece(Horse::HorseModel& horse, const std::string& name) {
  for (const auto& save : horse._horseRigidModelController->rigidbodySaveData())
    if (auto* b = save.rigidbody(); b && b->gameObject().name() == name) return &b->gameObject();
  return nullptr;
}

// How many of the horse's pieces an obstacle holds now.
inline int CaughtParts(Horse::HorseModel& horse) {
  int n = 0;
  for (const auto& p : horse._horseRigidModelController->horseStuckableParts)
    n += p && p->IsStuck();
  return n;
}

}  // namespace obstacle_test
