// Safe spawn spots: the spawn check finds an obstacle's zone and moves the spawn point to the
// spot its controller names, for the zone of a mill and for the zones that ride with vehicles.
#include <gtest/gtest.h>

#include "game/maingame/MainGameWorldController.h"
#include "game/obstacles/IForbiddenPosition.h"
#include "tests/game/obstacles/ObstacleFixture.h"

using namespace obstacle_test;

namespace {

struct SpotCase {
  const char* templ;
  glm::vec3 inside;  // a point of the obstacle a respawn must not use
};
class SafeSpot : public ::testing::TestWithParam<SpotCase> {};

TEST_P(SafeSpot, ASpawnPointInsideTheObstacleMovesToItsSafePosition) {
  ObstacleWorld w("safe-spot");
  auto& obstacle = w.Place(GetParam().templ, {0, 0, -20});
  engine::Transform* spot = nullptr;
  for (const auto& c : obstacle.components())
    if (auto* f = dynamic_cast<Obstacles::IForbiddenPosition*>(c.get()))
      spot = f->GetNotForbiddenPosition();
  ASSERT_NE(spot, nullptr);
  glm::vec3 permit;
  using Game::MainGame::MainGameWorldController;
  const glm::vec3 inside = GetParam().inside + glm::vec3(0, 0, -20);
  ASSERT_TRUE(MainGameWorldController::TryGetNotForbiddenPosition(w.e(), inside, permit));
  EXPECT_FLOAT_EQ(permit.x, spot->position().x);
  EXPECT_FLOAT_EQ(permit.y, spot->position().y);
  EXPECT_FLOAT_EQ(permit.z, spot->position().z);
  EXPECT_FALSE(MainGameWorldController::TryGetNotForbiddenPosition(w.e(), {0, 0.6f, -35}, permit));
}
INSTANTIATE_TEST_SUITE_P(Obstacles, SafeSpot,
                         ::testing::Values(SpotCase{"Windmill", {0.3f, 2.0f, 0.4f}},
                                           SpotCase{"HorseCart", {0, 1.0f, 0}},
                                           SpotCase{"HorseCart", {0, 0.7f, -2.3f}},
                                           SpotCase{"Tractor", {0, 0.8f, 2.5f}}));

}  // namespace
