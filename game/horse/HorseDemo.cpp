/*
 * Builds a playable test field and drives its horse with a small set of jump rules. BuildHorseDemo
 * creates light, ground, marks and landing grading, then the horse from a template, and last the
 * driver and camera that hold a handle to it. Each frame the driver turns a tap into a jump if
 * budget and delay allow, while touches from the horse's top and bottom events refill the budget
 * or end the run. The driver reads its limits from the game data in Start, so they replace the
 * initial values below.
 */
#include "game/horse/HorseDemo.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "game/core/DataSystem/DataManager.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/WornSkin.h"
#include "game/horse/HorseColliders.h"
#include "game/horse/HorseModel.h"
#include "game/horse/HorseMoveController.h"
#include "game/horse/HorseTemplates.h"
#include "game/horse/Landing.h"
#include "game/horse/LandingLabels.h"
#include "game/quests/DailyQuestsManager.h"

namespace Horse {
namespace {

using engine::GameObject;

// Stands in for the level's player control: a jump budget refilled after touch-down, a minimum
// spacing between jumps, and death on the back. Logs what happens so runs can be compared.
class HorseDemoDriver : public engine::Component {
 public:
  engine::Handle<HorseModel> horse;
  engine::Handle<LandingController> landing;
  int maxJumpCount = 3;
  float delayBetweenJumpsSec = 0.6f;
  float delayGroundResetJumpsSec = 0.5f;

  // Raised for accepted taps only, after the horse has been pushed, and handed to the landing
  // controller by passing this driver to its Init.
  engine::Event<> JumpEvent;

  void Start() override {
    const auto& data = Managers::DataSystem::DataManager::Instance().GetMainGameData();
    maxJumpCount = data.maxJumpCount;
    delayBetweenJumpsSec = data.delayBetweenJumpsSec;
    delayGroundResetJumpsSec = data.delayGroundResetJumpsSec;
    _remaining = maxJumpCount;
    auto* control = horse->GetHorseBodyController();
    control->TouchTopEvent.Subscribe(*this, [this](ColliderType t) { OnTouch(true, t); });
    control->TouchBotEvent.Subscribe(*this, [this](ColliderType t) { OnTouch(false, t); });
    if (auto* l = landing.Get()) l->Init(horse->GetLandingColliders(), this, horse->BodyCenter());
  }

  void Update() override {
    const float dt = engine().time().deltaTime();
    if (_delay > 0) _delay -= dt;
    auto& input = engine().input();
    if (input.GetKeyDown(engine::Key::Space) || input.GetPointerDown()) OnTap();
    _logTimer += dt;
    // The timer restarts from zero and drops the overshoot, so at least 0.25 s of frame time lies
    // between two lines.
    if (_logTimer >= 0.25f && horse) {
      _logTimer = 0;
      const glm::vec3 p = horse->BodyCenter()->position();
      engine::Log::Info(fmt::format("[HorseDemo] t={:.2f} body=({:.2f}, {:.2f}, {:.2f})",
                                    engine().time().time(), p.x, p.y, p.z));
    }
  }

 private:
  void OnTap() {
    if (!horse || _dead) return;
    horse->OnJumpInput();
    // OnJumpInput has gone out by now, so a refused tap still counts as input. With a spacing of
    // 0.6 s, a tap 0.4 s after a jump finds about 0.2 left in _delay and is refused even with
    // jumps in hand.
    if (_remaining <= 0 || _delay > 0) {
      engine::Log::Info("[HorseDemo] tap refused");
      return;
    }
    --_remaining;
    _delay = delayBetweenJumpsSec;
    _airborne = true;
    // A refill still waiting from an earlier touch would otherwise give the full budget back in
    // mid-air, just after this jump.
    CancelInvoke("ResetJumpCounter");
    horse->Jump();
    JumpEvent.Raise();
    engine::Log::Info(fmt::format("[HorseDemo] jump, {} left", _remaining));
  }

  void OnTouch(bool top, ColliderType type) {
    if (_dead) return;
    if (_airborne) _airborne = false;
    // Only ground on the top side ends the run. An obstacle on the back goes on to the refill,
    // like a touch from below.
    if (top && type == ColliderType::Ground) {
      _dead = true;
      engine::Log::Info("[HorseDemo] dead: the back touched the ground");
      return;
    }
    // The refill sets the whole budget instead of adding to it, so several sensors touching in one
    // landing cannot lift it above the limit: from 1 of 3, two refills still end at 3.
    Invoke("ResetJumpCounter", delayGroundResetJumpsSec, [this] { _remaining = maxJumpCount; });
  }

  int _remaining = 3;
  float _delay = 0;
  bool _airborne = false;
  bool _dead = false;
  float _logTimer = 0;
};

// Keeps the camera behind and above the horse's body centre.
class DemoFollowCamera : public engine::Component {
 public:
  engine::Handle<HorseModel> horse;
  glm::vec3 offset{3.6f, 2.2f, 3.2f};
  void LateUpdate() override {
    if (!horse) return;
    const glm::vec3 target = horse->BodyCenter()->position();
    transform().SetPosition(target + offset);
    // Looking along -offset would aim straight at the body centre. The extra 0.6 gives the
    // direction (-3.6, -1.6, -3.2), which passes above it and sets the horse lower in the picture.
    transform().SetRotation(engine::render::LookRotation(-offset + glm::vec3(0, 0.6f, 0)));
  }
};

}  // namespace

void BuildHorseDemo(engine::Engine& e) {
  using namespace engine::render;
  RenderWorld::Of(e).settings = RenderSettings{};

  GameObject& sun = e.CreateObject("Sun");
  sun.AddComponent<DirectionalLight>();
  sun.transform().SetRotation(LookRotation({-0.45f, -1.0f, 0.35f}));

  // Flat ground along the track, both ways, with marks every 2 m to read the travel from.
  GameObject& ground = e.CreateObject("Ground");
  ground.SetTag("Ground");
  // The box is 0.5 thick, so a centre at -0.25 puts its top at y = 0. The visible plane, 0.25
  // above this object, lies at the same height.
  ground.transform().SetPosition({0, -0.25f, 0});
  ground.AddComponent<engine::BoxCollider>().SetSize({20, 0.5f, 400});
  GameObject& groundView = e.CreateObject("GroundView", &ground.transform());
  groundView.transform().SetLocalPosition({0, 0.25f, 0});
  groundView.AddComponent<MeshRenderer>(Meshes::Plane(20, 400, 1),
                                        Material::Lit({0.48f, 0.78f, 0.31f, 1}));
  auto mark = Meshes::Box({3, 0.01f, 0.08f});
  auto markMat = Material::Lit({0.93f, 0.85f, 0.6f, 1});
  auto zeroMat = Material::Lit({0.9f, 0.3f, 0.2f, 1});
  // The marks run from z = -40 to z = 40, and the one at 0, where the horse is created, gets its
  // own colour.
  for (int i = -20; i <= 20; ++i) {
    GameObject& m = e.CreateObject("Mark");
    m.transform().SetPosition({0, 0.005f, static_cast<float>(i) * 2.0f});
    m.AddComponent<MeshRenderer>(mark, i == 0 ? zeroMat : markMat).castShadows = false;
  }

  // Landing labels: a coloured plate per grade that pops up and fades with "Start".
  GameObject& notify = e.CreateObject("LandingNotification");
  auto& notification = notify.AddComponent<LandingNotificationController>();
  notification.notifyPositionOffset = {0, 0.8f, 0};
  CreateLandingLabels(e, notification);
  // Landing grades count for the daily quests through the manager container.
  GameObject& services = e.CreateObject("Services");
  Managers::ManagersContainer::Instance().dailyQuestsManager =
      &services.AddComponent<Managers::DailyQuestSystem::DailyQuestsManager>();

  GameObject& grader = e.CreateObject("LandingController");
  auto& landing = grader.AddComponent<LandingController>();
  landing.landingNotification = &notification;

  // `--skin NAME` dresses the demo's horse too.
  std::string model = kDefaultHorseTemplate;
  if (const auto* chosen = Managers::SkinSystem::WornSkin::Chosen(e)) {
    const std::string name =
        Managers::DataSystem::DataManager::Instance().GetHorseModelByType(chosen->skin()).name;
    // A skin whose model has no registered template keeps the default name, so the demo still gets
    // a horse.
    if (e.templates().Has(name)) model = name;
  }
  GameObject* horseObject = e.templates().Instantiate(model, {0, 0, 0});
  auto* horse = horseObject ? horseObject->GetComponent<HorseModel>() : nullptr;
  // Without a horse the scene keeps its field but gets neither driver nor camera, as both follow
  // the horse.
  if (!horse) return;
  // Sets the jump and spin values and puts the rig into its animated pose, which the first jump
  // expects to find and undo.
  horse->Init(Managers::DataSystem::DataManager::Instance().GetHorseModelData());

  GameObject& driver = e.CreateObject("HorseDemoDriver");
  auto& d = driver.AddComponent<HorseDemoDriver>();
  // Start reaches through this handle without a check, so it has to be set before Start runs.
  d.horse = horse;
  d.landing = &landing;

  GameObject& cam = e.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<Camera>().fieldOfView = 55;
  cam.AddComponent<DemoFollowCamera>().horse = horse;
}

}  // namespace Horse
