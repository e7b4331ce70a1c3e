/*
 * Maps names to builder functions and makes objects from them. Both public ways of making a copy
 * look up the builder and hand over to Build, which creates the root, lets the builder fill it and
 * then places it if a position was given.
 */
#include "engine/core/Templates.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void Templates::Register(std::string name, Builder builder) {
  builders_[std::move(name)] = std::move(builder);
}

bool Templates::Has(std::string_view name) const {
  return builders_.find(name) != builders_.end();
}

namespace {
GameObject* Build(Engine& engine, const Templates::Builder& builder, std::string_view name,
                  Transform* parent, const glm::vec3* position, const glm::quat* rotation) {
  // Lives until Build returns, so the copy is already filled and placed when its components wake.
  Engine::ActivationBatch batch(engine);
  GameObject& root = engine.CreateObject(std::string(name) + "(Clone)", parent);
  try {
    builder(root);
  } catch (...) {
    // Removes the half-built copy before the builder's exception goes on to the caller.
    engine.DestroyImmediate(&root);
    throw;
  }
  // Only position is tested, so the two pointers must be given together or both be null.
  if (position) root.transform().SetPositionAndRotation(*position, *rotation);
  return &root;
}
}  // namespace

GameObject* Templates::Instantiate(std::string_view name, const glm::vec3& position,
                                   const glm::quat& rotation, Transform* parent) {
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    Log::Error("No object template named '" + std::string(name) + "'");
    return nullptr;
  }
  return Build(engine_, it->second, name, parent, &position, &rotation);
}

GameObject* Templates::InstantiateUnder(std::string_view name, Transform& parent) {
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    Log::Error("No object template named '" + std::string(name) + "'");
    return nullptr;
  }
  return Build(engine_, it->second, name, &parent, nullptr, nullptr);
}

}  // namespace engine
