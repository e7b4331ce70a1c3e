#include "game/GameSetup.h"

#include "game/ads/AdsService.h"
#include "game/ads/AdsSetup.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderDemo.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "game/core/DataSystem/DataManager.h"
#include "game/core/DontDestroyObject.h"
#include "game/core/EventsContainer.h"
#include "game/core/GameSettings/GameSettingsManager.h"
#include "game/core/GameSettings/VibrationManager.h"
#include "game/core/Helper.h"
#include "game/core/Layers.h"
#include "game/core/ManagersContainer.h"
#include "game/core/SaveServices/StateProvider.h"
#include "game/demo/UiDemo.h"
#include "game/device/TLFirebaseAnalytics.h"
#include "game/economy/BonusGameManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/LevelManager.h"
#include "game/economy/ScreenshotManager.h"
#include "game/economy/SkinIcons.h"
#include "game/economy/SkinsManager.h"
#include "game/economy/UniqueSkinManager.h"
#include "game/economy/UpgradeManager.h"
#include "game/economy/WornSkin.h"
#include "game/horse/HorseDemo.h"
#include "game/horse/HorseTemplates.h"
#include "game/maingame/MainMapSystem/LevelMaps.h"
#include "game/maingame/MainScene.h"
#include "game/maingame/Props.h"
#include "game/menus/BonusGameScene.h"
#include "game/menus/SkinGallery.h"
#include "game/menus/shop/SkinShopWindow.h"
#include "game/obstacles/ObstacleTemplates.h"
#include "game/quests/DailyQuestsManager.h"
#include "game/sound/SoundManager.h"
#include "game/startup/Constants.h"
#include "game/startup/LoadingManager.h"
#include "game/startup/StartupScenes.h"

namespace Game {
namespace {
// The game ships at 60 frames a second.
constexpr int kFrameRate = 60;
}  // namespace

// The services that outlive scenes. The saved managers wake in the order they are added here,
// which is the order of their records in the save file.
void BuildServices(engine::Engine& e) {
  using namespace Tallowmere::Managers::GameSettingsSystem;
  auto& services = e.CreateObject("Services");
  services.AddComponent<Utilities::DontDestroyObject>();
  services.AddComponent<Managers::EventsContainer>();
  services.AddComponent<Helper>();
  services.AddComponent<Tallowmere::SaveServices::StateProvider>();
  services.AddComponent<Managers::DataSystem::DataManager>();
  auto& settings = services.AddComponent<GameSettingsManager>();
  settings.frameRate = kFrameRate;
  services.AddComponent<VibrationManager>().gameSettingsManager = &settings;
  // After the settings: its master volume follows their sound switch from the start.
  services.AddComponent<SoundManager>();

  auto& managers = e.CreateObject("Managers.ManagersContainer");
  auto& container = managers.AddComponent<Managers::ManagersContainer>();
  container.levelManager = &managers.AddComponent<Managers::LevelsSystem::LevelManager>();
  container.skinsManager = &managers.AddComponent<Managers::SkinSystem::SkinsManager>();
  container.currencyManager =
      &managers.AddComponent<Tallowmere::Managers::CurrencySystem::CurrencyManager>();
  container.bonusGameManager = &managers.AddComponent<Managers::BonusGame::BonusGameManager>();
  container.screenshotManager =
      &managers.AddComponent<Managers::ScreenshotsSystem::ScreenshotManager>();
  container.upgradeManager = &managers.AddComponent<UpgradeSystem::UpgradeManager>();
  container.uniqueSkinManager = &managers.AddComponent<Managers::SkinSystem::UniqueSkinManager>();
  container.dailyQuestsManager =
      &managers.AddComponent<Managers::DailyQuestSystem::DailyQuestsManager>();
}

void RegisterContent(engine::Engine& engine, const RunChoices& choices) {
  // Frame work of the game's own, registered before the first frame (a subsystem cannot be
  // added while the engine walks them, e.g. from a contact callback that starts a tween).
  engine::PhysicsWorld::Of(engine);
  Layers::Configure(engine);
  engine::TweenRunner::Of(engine);
  engine::AudioSystem::Of(engine);
  engine::ui::UiSystem::Of(engine);
  Managers::SkinSystem::SkinIcons::Of(engine);
  if (choices.skin) engine.AddSubsystem<Managers::SkinSystem::WornSkin>(*choices.skin);
  // Templates first: the level maps check the names they place.
  Game::MainGame::RegisterProps(engine);
  Horse::RegisterHorseTemplates(engine);
  Obstacles::RegisterObstacleTemplates(engine);
  AdsSystem::RegisterAdsTemplates(engine);
  UI::SkinShopWindow::RegisterShopTemplates(engine);
  Game::MainGame::MainMapSystem::RegisterLevelMaps(engine,
                                                   engine.platform().assetsPath() + "/levels");
  // The analytics service, made by the start scene and kept across scenes.
  engine.templates().Register(
      engine::FullTypeName<TLFirebaseAnalytics>(),
      [](engine::GameObject& root) { root.AddComponent<TLFirebaseAnalytics>(); });
  // Build order: start-up, the start routing, the loading scene, the level.
  engine.scenes().Register(Startup::kBootstrapScene, [](engine::Engine& e) {
    BuildServices(e);
    // Adverts come with the game's start (the tool scenes started directly go without them).
    AdsSystem::AddAdsServices(e, *e.Find("Services", true));
    Startup::BuildBootstrapScene(e);
  });
  engine.scenes().Register(Startup::kStartScene, [route = choices.startScene](engine::Engine& e) {
    Startup::BuildStartScene(e, route);
  });
  engine.scenes().Register(Tallowmere::UI::Loading::LoadingManager::LoadSceneName,
                           Startup::BuildLoadScene);
  engine.scenes().Register(Constants::SceneKeys::MainSceneName, Game::MainGame::BuildMainScene);
  engine.scenes().Register(Constants::SceneKeys::BonusGameScene, Game::Menus::BuildBonusGameScene);
  engine.scenes().Register(Constants::SceneKeys::ShopScene, UI::SkinShopWindow::BuildShopScene);
  // A look at the renderer, animation and particles: horsegame --scene render-demo.
  engine.scenes().Register("render-demo", engine::render::BuildRenderDemo);
  // One horse on a flat field: horsegame --scene horse-demo --taps 0.5,1.2
  engine.scenes().Register("horse-demo", Horse::BuildHorseDemo);
  // The interface widgets, texts and sounds: horsegame --scene ui-demo.
  engine.scenes().Register("ui-demo", BuildUiDemo);
  // Every advertising operation on a button: horsegame --scene ads-test.
  engine.scenes().Register("ads-test", [](engine::Engine& e) {
    if (!e.Find("Services", true)) BuildServices(e);
    if (!e.FindObjectOfType<AdsSystem::AdsService>(true))
      AdsSystem::AddAdsServices(e, *e.Find("Services", true));
    AdsSystem::BuildAdsTestScreen(e);
  });
  // Every skin with its name, a page at a time: horsegame --scene skins. Started there, the run
  // makes the services the gallery reads (the catalogue, the equipped skin, photos) itself.
  engine.scenes().Register(Menus::SkinGallery::kSceneName, [](engine::Engine& e) {
    if (!e.Find("Services", true)) BuildServices(e);
    Menus::BuildSkinGallery(e);
  });
}

bool StartsThroughTheBootstrap(const std::string& scene) {
  return scene == Startup::kBootstrapScene || scene == Startup::kStartScene ||
         scene == Tallowmere::UI::Loading::LoadingManager::LoadSceneName ||
         scene == Constants::SceneKeys::MainSceneName ||
         scene == Constants::SceneKeys::BonusGameScene || scene == Constants::SceneKeys::ShopScene;
}

}  // namespace Game
