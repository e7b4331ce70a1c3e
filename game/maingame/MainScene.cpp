/*
 * Builds the level scene in code: it creates the objects, adds the components and hands each
 * controller pointers to the others it works with. The map and horse parents start empty and go to
 * the world controller. MainGameController receives the camera rig and most of the other
 * controllers, which makes it the hub of the scene. The wiring relies on creation order, since a
 * component must exist before its address can be handed on.
 */
#include "game/maingame/MainScene.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "game/core/ProgressBar.h"
#include "game/horse/Landing.h"
#include "game/horse/LandingLabels.h"
#include "game/maingame/CameraMultipleTarget.h"
#include "game/maingame/LevelWindowsLayout.h"
#include "game/maingame/MainGameController.h"
#include "game/maingame/MainGameInputController.h"
#include "game/maingame/MainGamePlayerControl.h"
#include "game/maingame/MainGameProgress.h"
#include "game/maingame/MainGameWindowsController.h"
#include "game/maingame/MainGameWorldController.h"
#include "game/maingame/MainMapSystem/LevelRepeater.h"
#include "game/maingame/UnstuckController.h"

namespace Game::MainGame {

using engine::GameObject;
namespace render = engine::render;

namespace {

void AddSun(engine::Engine& e) {
  GameObject& sun = e.CreateObject("Sun");
  sun.AddComponent<render::DirectionalLight>();
  // Aimed steeply down and leaning towards -z, the way the track runs.
  sun.transform().SetRotation(render::LookRotation({-0.4f, -1.0f, -0.45f}));
}

}  // namespace

void BuildMainScene(engine::Engine& e) {
  // Start from default render settings, so nothing set for an earlier scene carries over.
  render::RenderWorld::Of(e).settings = render::RenderSettings{};
  AddSun(e);

  // The camera rig follows the horse from behind (the track runs towards -z) and above.
  GameObject& rig = e.CreateObject("CameraRig");
  auto& follow = rig.AddComponent<CameraMultipleTarget>();
  follow.offset = {0, 4.2f, 8.5f};
  follow.constantX = true;  // the track is straight: keep it in the middle of the screen
  follow.minZoom = 55;
  follow.maxZoom = 48;
  follow.smoothTime = 0.35f;
  GameObject& cameraObject = e.CreateObject("Main Camera", &rig.transform());
  cameraObject.SetTag("MainCamera");
  auto& camera = cameraObject.AddComponent<render::Camera>();
  // The same angle as follow.maxZoom above; change them together.
  camera.fieldOfView = 48;
  // The view falls 0.38 for each unit forward, about 21 degrees. From 4.2 up it comes down to the
  // target's height some 11 units ahead, which is about 2.5 units beyond a target 8.5 away.
  cameraObject.transform().SetLocalRotation(render::LookRotation({0, -0.38f, -1.0f}));
  follow.SetMainCamera(&camera);

  GameObject& labels = e.CreateObject("LandingNotification");
  auto& notification = labels.AddComponent<Horse::LandingNotificationController>();
  notification.notifyPositionOffset = {0, 0.8f, 0};
  Horse::CreateLandingLabels(e, notification);

  GameObject& mapParent = e.CreateObject("Map");
  GameObject& horseParent = e.CreateObject("HorseParent");

  GameObject& game = e.CreateObject("MainGame");
  auto& repeater = game.AddComponent<MainMapSystem::LevelRepeater>();
  auto& world = game.AddComponent<MainGameWorldController>();
  world.levelRepeater = &repeater;
  world.mapParent = &mapParent;
  world.horseParent = &horseParent;
  auto& progress = game.AddComponent<MainGameProgress>();
  auto& input = game.AddComponent<MainGameInputController>();
  auto& control = game.AddComponent<MainGamePlayerControl>();
  control.mainGameInputController = &input;
  auto& landing = game.AddComponent<Horse::LandingController>();
  // The landing controller reports through the label controller made above, which sits on its own
  // object.
  landing.landingNotification = &notification;
  auto& unstuck = game.AddComponent<UnstuckController>();
  auto& windows = game.AddComponent<MainGameWindowsController>();
  auto& controller = game.AddComponent<MainGameController>();
  controller.cameraController = &follow;
  controller.mainGameWorldController = &world;
  controller.mainGameProgress = &progress;
  controller.playerControl = &control;
  controller.landingController = &landing;
  controller.unstuckController = &unstuck;
  controller.mainGameWindowsController = &windows;
  // Comes last because the windows are tied to the window controller, the main controller and the
  // input, which must all exist by now.
  BuildLevelWindows(e, windows, controller, input);
}

}  // namespace Game::MainGame
