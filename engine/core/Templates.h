#pragma once
// Object templates registered by name in code: a builder fills a fresh root object with its
// children and components; the copy's components wake only once the whole copy is built.
#include <functional>
#include <map>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Engine;
class GameObject;
class Transform;

class Templates {
 public:
  using Builder = std::function<void(GameObject& root)>;

  explicit Templates(Engine& engine) : engine_(engine) {}

  void Register(std::string name, Builder builder);
  bool Has(std::string_view name) const;

  // A copy named name + "(Clone)"; nullptr and a logged error for an unknown name.
  GameObject* Instantiate(std::string_view name, const glm::vec3& position = glm::vec3(0),
                          const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                          Transform* parent = nullptr);
  // Under a parent, keeping the template's own local placement.
  GameObject* InstantiateUnder(std::string_view name, Transform& parent);

 private:
  Engine& engine_;
  std::map<std::string, Builder, std::less<>> builders_;
};

}  // namespace engine
