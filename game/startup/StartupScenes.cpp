/*
 * Builds the start's scenes in code: objects are created, components added, and the pointers
 * between them set by hand. Each builder begins with a camera. The bootstrap and loading scenes
 * share one screen builder, and the bar it returns is handed to the component that drives it. The
 * start scene has no canvas, only the component that routes onwards.
 */
#include "game/startup/StartupScenes.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Factory.h"
#include "game/ads/AdsService.h"
#include "game/core/ProgressBar.h"
#include "game/core/Theme.h"
#include "game/device/TLFirebaseAnalytics.h"
#include "game/localization/TLocalizationManager.h"
#include "game/startup/Bootstrapper.h"
#include "game/startup/LoadingWindow.h"
#include "game/startup/StartManager.h"

namespace Game::Startup {

using namespace engine::ui;
using engine::GameObject;

namespace {

// An empty text counts as a missing one, so a label shows the fallback and never stays blank.
std::string LocalText(const std::string& key, const std::string& fallback) {
  std::string text = TTools::TLocalizationManager::Instance().GetLocalText(key);
  return text.empty() ? fallback : text;
}

void AddCamera(engine::Engine& e) {
  // Default settings replace whatever the render world held, so a scene built here does not
  // inherit an earlier scene's look.
  engine::render::RenderWorld::Of(e).settings = engine::render::RenderSettings{};
  GameObject& cameraObject = e.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.AddComponent<engine::render::Camera>();
}

// A screen of the start: the sky, the game's name over a line of text, and a bar below.
UI::Common::ProgressBar& BuildStartScreen(engine::Engine& e, const std::string& canvasName,
                                          bool withTitle) {
  Canvas& canvas = CreateCanvas(e, canvasName, 0, Theme::Style());
  auto& sky = CreateStretched(canvas.transform(), "Sky").AddComponent<Image>();
  sky.color = {0.38f, 0.70f, 0.96f, 1};
  sky.gradient = true;
  sky.gradientBottom = {0.99f, 0.88f, 0.66f, 1};
  if (withTitle) {
    Text& name =
        CreateText(canvas.transform(), "GameName", LocalText("game_name_text", "Horse Game"),
                   {0.5f, 0.32f}, {0, 0}, {1000, 200}, 140, engine::Color::White());
    name.bold = true;
    name.shadow = true;
  }
  Text& label = CreateText(canvas.transform(), "Title", LocalText("loading_text", "Loading..."),
                           {0.5f, 0.45f}, {0, 0}, {900, 140}, 96, engine::Color::White());
  label.bold = true;
  label.shadow = true;
  // CreateBar returns the fill, not the bar. The ProgressBar goes on the fill's parent and keeps
  // the fill as its progress line.
  Image& fill = CreateBar(canvas.transform(), "LoadingBar", {0.5f, 0.55f}, {0, 0}, {760, 70});
  auto& bar = fill.transform().parent()->gameObject().AddComponent<UI::Common::ProgressBar>();
  bar.progressLine = &fill;
  return bar;
}

}  // namespace

void BuildBootstrapScene(engine::Engine& e) {
  AddCamera(e);
  auto& bar = BuildStartScreen(e, "BootstrapCanvas", true);
  // The screen is found as the parent of the bar's object, so a change to the nesting in
  // BuildStartScreen also changes what is hidden here and shown later.
  GameObject& screen = bar.gameObject().transform().parent()->gameObject();
  // Shown when the paced loading starts.
  screen.SetActive(false);
  GameObject& boot = e.CreateObject("Bootstrapper");
  // The service is looked up, not created, so both components below share whatever this search
  // finds at this moment.
  auto* ads = e.FindObjectOfType<AdsSystem::AdsService>(true);
  auto& loading = boot.AddComponent<AdsSystem::BootstrapperFakeLoading>();
  loading._loadSlider = &bar;
  loading._loadingScreen = &screen;
  loading._adsService = ads;
  auto& bootstrapper = boot.AddComponent<AdsSystem::Bootstrapper>();
  bootstrapper._bootstrapperConfig = AdsSystem::Configs::BootstrapperConfig{};
  bootstrapper._bootstrapperFakeLoading = &loading;
  bootstrapper._adsService = ads;
}

void BuildStartScene(engine::Engine& e, const std::string& route) {
  AddCamera(e);
  auto& start = e.CreateObject("Start").AddComponent<StartManager>();
  start.startScene = StartScene::Main;
  // An empty route leaves the choice to startScene, which is Main here.
  start.routeTo = route;
  // The analytics service outlives the scene once made.
  start._instanceTransforms = {engine::FullTypeName<TLFirebaseAnalytics>()};
}

void BuildLoadScene(engine::Engine& e) {
  AddCamera(e);
  // No game name here, and unlike the bootstrap's screen this one is left active, so it shows from
  // the start.
  auto& bar = BuildStartScreen(e, "LoadingCanvas", false);
  GameObject& window = e.CreateObject("LoadingWindow");
  window.AddComponent<UI::LoadingWindow::LoadingWindow>()._progressBar = &bar;
}

}  // namespace Game::Startup
