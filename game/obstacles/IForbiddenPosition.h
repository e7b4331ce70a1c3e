#pragma once
// An obstacle the horse must not be created inside (a cart, a mill, a tractor): it names the spot
// to use instead.
namespace engine {
class Transform;
}

namespace Obstacles {

class IForbiddenPosition {
 public:
  virtual ~IForbiddenPosition() = default;
  virtual engine::Transform* GetNotForbiddenPosition() const = 0;
};

}  // namespace Obstacles
