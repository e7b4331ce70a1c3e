#include "engine/render/RenderWorld.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

namespace engine::render {

RenderWorld& RenderWorld::Of(Engine& engine) {
  if (auto* w = engine.GetSubsystem<RenderWorld>()) return *w;
  return engine.AddSubsystem<RenderWorld>();
}

Camera* RenderWorld::mainCamera() const {
  for (Camera* c : cameras)
    if (c->gameObject().CompareTag("MainCamera")) return c;
  for (Camera* c : cameras)
    if (!c->targetTexture) return c;
  return nullptr;
}

void RenderWorld::FrameUpdate(float dt, float unscaledDt) {
  // A system may stop or destroy others while it runs its callbacks: walk a copy.
  auto systems = particleSystems;
  for (ParticleSystem* p : systems)
    if (std::find(particleSystems.begin(), particleSystems.end(), p) != particleSystems.end())
      p->Simulate(p->useUnscaledTime ? unscaledDt : dt);
}

}  // namespace engine::render
