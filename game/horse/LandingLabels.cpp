#include "game/horse/LandingLabels.h"

#include <memory>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/horse/Landing.h"

namespace Horse {
namespace {

// Turns its object to face the main camera.
class FaceCamera : public engine::Component {
 public:
  void LateUpdate() override {
    auto* camera = engine::render::Camera::main();
    if (!camera) return;
    const glm::vec3 toCamera = camera->transform().position() - transform().position();
    if (glm::dot(toCamera, toCamera) < 1e-6f) return;
    transform().SetRotation(engine::render::LookRotation(-toCamera));
  }
};

std::shared_ptr<engine::animation::AnimatorController> LabelController() {
  using engine::animation::AnimationClip;
  auto hidden = std::make_shared<AnimationClip>();
  hidden->name = "Hidden";
  hidden->TrackFor("Plate").scale.keys = {{0.0f, glm::vec3(0)}};
  auto show = std::make_shared<AnimationClip>();
  show->name = "Show";
  show->loop = false;
  show->TrackFor("Plate").scale.keys = {{0.0f, glm::vec3(0)},
                                        {0.15f, glm::vec3(1.25f)},
                                        {0.3f, glm::vec3(1)},
                                        {1.0f, glm::vec3(1)},
                                        {1.3f, glm::vec3(0)}};
  show->TrackFor("Plate").position.keys = {{0.0f, glm::vec3(0)}, {1.3f, glm::vec3(0, 0.6f, 0)}};
  auto controller = std::make_shared<engine::animation::AnimatorController>();
  controller->AddState("Hidden", hidden);
  controller->AddState("Show", show);
  controller->AddParameter("Start", engine::animation::ParameterType::Trigger);
  auto& start = controller->AddAnyStateTransition(controller->FindState("Show"));
  start.conditions.push_back({LandingNotificationItem::Start});
  start.canTransitionToSelf = true;  // a new grade of the same kind restarts its label
  auto& end = controller->AddTransition("Show", "Hidden");
  end.hasExitTime = true;
  end.exitTime = 1.0f;
  return controller;
}

}  // namespace

LandingNotificationItem& CreateLandingLabel(engine::Engine& engine, engine::Transform& parent,
                                            engine::Color color) {
  engine::GameObject& label = engine.CreateObject("LandingLabel", &parent);
  label.AddComponent<FaceCamera>();
  engine::GameObject& plate = engine.CreateObject("Plate", &label.transform());
  plate.transform().SetLocalScale(glm::vec3(0));
  auto mesh = engine::render::Meshes::Combine(
      {{engine::render::Meshes::RoundedBox({0.9f, 0.32f, 0.04f}, 0.08f, 1), glm::mat4(1), color},
       {engine::render::Meshes::Box({0.7f, 0.06f, 0.05f}), glm::mat4(1), engine::Color::White()}});
  auto& renderer = plate.AddComponent<engine::render::MeshRenderer>(
      mesh, engine::render::Material::Unlit(engine::Color::White()));
  renderer.castShadows = false;
  auto& item = label.AddComponent<LandingNotificationItem>();
  item.notifyAnimator = &label.AddComponent<engine::animation::Animator>(LabelController());
  return item;
}

}  // namespace Horse
