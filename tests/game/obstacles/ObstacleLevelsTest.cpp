// The obstacles in a shipped level, as the level controller meets them.
#include <gtest/gtest.h>

#include "game/core/DataSystem/DataManager.h"
#include "game/horse/HorseModel.h"
#include "game/obstacles/carts/Carts.h"
#include "game/obstacles/windmill/Windmill.h"
#include "tests/game/maingame/LevelFixture.h"

namespace {

// Gives the position of the first level whose model template has this name, which is the number
// the level manager's state takes. An unknown map gives -1, and the test stops on it before using
// it.
int LevelIndex(const std::string& map) {
  const auto all =
      Managers::DataSystem::DataManager::Instance().GetLevelsResources().GetAllLevelsInformation();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].GetLevelData().modelTemplate.name == map) return static_cast<int>(i);
  return -1;
}

struct RespawnCase {
  const char* map;
  glm::vec3 offset;  // from the obstacle's origin: a spot inside it
};
class RespawnInside : public ::testing::TestWithParam<RespawnCase> {};

TEST_P(RespawnInside, AHorseRespawnedInsideAnObstacleStandsAtItsSafeSpot) {
  game_test::LevelRun run("respawn-inside");
  run.Start(1, false);
  run.Frames(3);
  const int level = LevelIndex(GetParam().map);
  ASSERT_GE(level, 0);
  // Set after the first frames, when the level manager exists, and before RunUntilLevel, so that
  // the level loaded is the one with the wanted map.
  Managers::ManagersContainer::Instance().levelManager->State.CurrentLevel = level;
  auto* c = run.RunUntilLevel();
  ASSERT_NE(c, nullptr);
  // The parameter names only the map, so the obstacle is looked up by type: a mill or a horse
  // cart. If a map had both, the cart would be used.
  engine::Component* obstacle = nullptr;
  if (auto* mill = run.engine().FindObjectOfType<Obstacles::MillController>()) obstacle = mill;
  if (auto* cart = run.engine().FindObjectOfType<Obstacles::HorseCartController>()) obstacle = cart;
  ASSERT_NE(obstacle, nullptr);
  auto* spot = dynamic_cast<Obstacles::IForbiddenPosition*>(obstacle)->GetNotForbiddenPosition();
  // The idle horse's jump part is moved into the obstacle, as if it had got stuck there.
  c->horseModel()->BodyCenter()->SetPosition(obstacle->transform().position() + GetParam().offset);
  c->ExtraLife();
  // The horse is fetched again because the extra life may have put a new one in place of the horse
  // moved above.
  auto* horse = c->horseModel();
  ASSERT_NE(horse, nullptr);
  const glm::vec3 at = horse->transform().position();
  EXPECT_NEAR(at.x, spot->position().x, 1e-4f);
  EXPECT_NEAR(at.y, spot->position().y, 1e-4f);
  EXPECT_NEAR(at.z, spot->position().z, 1e-4f);
}
INSTANTIATE_TEST_SUITE_P(Obstacles, RespawnInside,
                         ::testing::Values(RespawnCase{"Map_Farmyard_02", {0.2f, 1.6f, 0.8f}},
                                           RespawnCase{"Map_Farmyard_03", {0, 1.0f, -0.5f}}));

}  // namespace
