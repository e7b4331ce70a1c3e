#include "game/GameSetup.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderDemo.h"
#include "game/core/DontDestroyObject.h"
#include "game/core/EventsContainer.h"
#include "game/core/Helper.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/LevelManager.h"

namespace Game {
namespace {

// Stands in for the first scene until the real start-up arrives: it sets up the services that
// outlive scenes and says once what it is.
class PlaceholderScene : public engine::Component {
 public:
  void Start() override {
    engine::Log::Info("Horse Game: placeholder scene running (levels arrive in later builds)");
  }
};

void BuildServices(engine::Engine& e) {
  auto& services = e.CreateObject("Services");
  services.AddComponent<Utilities::DontDestroyObject>();
  services.AddComponent<Managers::EventsContainer>();
  services.AddComponent<Helper>();
  auto& managers = e.CreateObject("Managers.ManagersContainer");
  auto& container = managers.AddComponent<Managers::ManagersContainer>();
  container.levelManager = &managers.AddComponent<Managers::LevelsSystem::LevelManager>();
}

}  // namespace

void RegisterContent(engine::Engine& engine) {
  engine.scenes().Register("Bootstrap", [](engine::Engine& e) {
    BuildServices(e);
    e.CreateObject("Placeholder").AddComponent<PlaceholderScene>();
  });
  // A look at the renderer, animation and particles: horsegame --scene render-demo.
  engine.scenes().Register("render-demo", engine::render::BuildRenderDemo);
}

}  // namespace Game
