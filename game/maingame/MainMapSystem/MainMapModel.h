#pragma once
// The root of a level's track: the obstacles' parent, the start point (where the horse is made,
// and its rotation) and the finish line.
#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace Game::MainGame::MainMapSystem {

class MainMapModel : public engine::Component {
 public:
  engine::Handle<engine::GameObject> obstaclesParent;
  engine::Handle<engine::GameObject> playerStartPoint;
  engine::Handle<engine::GameObject> playerFinishPoint;

  engine::GameObject* GetObstaclesParent() const { return obstaclesParent.Get(); }
  engine::GameObject* GetPlayerStartPoint() const { return playerStartPoint.Get(); }
  engine::GameObject* GetPlayerFinishPoint() const { return playerFinishPoint.Get(); }
  void SetFinishPointPosition(const glm::vec3& position) {
    if (auto* finish = playerFinishPoint.Get()) finish->transform().SetPosition(position);
  }
};

// The root of an obstacle template: where a generated track joins it to the previous piece.
class ObstacleModel : public engine::Component {
 public:
  glm::vec3 minDistance{0.0f};  // origin to entry point
  glm::vec3 maxDistance{0.0f};  // origin to exit point
  const glm::vec3& GetMinDistanceZ() const { return minDistance; }
  const glm::vec3& GetMaxDistanceZ() const { return maxDistance; }
};

}  // namespace Game::MainGame::MainMapSystem
