// The obstacle templates by the names the level files use: each family registers its own, with
// its controller and the stretch of a generated track it takes.
#include <gtest/gtest.h>

#include "game/maingame/MainMapSystem/MainMapModel.h"
#include "game/obstacles/carts/Carts.h"
#include "game/obstacles/spikes/Spikes.h"
#include "game/obstacles/windmill/Windmill.h"
#include "tests/game/obstacles/ObstacleFixture.h"

using namespace obstacle_test;

namespace {

template <class Controller>
bool Has(engine::GameObject& root) {
  return root.GetComponent<Controller>() != nullptr;
}

struct TemplateCase {
  const char* name;
  bool (*hasController)(engine::GameObject&);
  float behind, ahead;  // metres of a generated track before and after the origin
};
class ObstacleTemplate : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(ObstacleTemplate, IsRegisteredWithItsControllerAndItsStretchOfTrack) {
  const TemplateCase& c = GetParam();
  ObstacleWorld w("obstacle-templates");
  ASSERT_TRUE(w.e().templates().Has(c.name));
  auto& root = w.Place(c.name);
  EXPECT_TRUE(c.hasController(root));
  auto* piece = root.GetComponent<Game::MainGame::MainMapSystem::ObstacleModel>();
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->minDistance, glm::vec3(0, 0, c.behind)) << "entered at +z";
  EXPECT_EQ(piece->maxDistance, glm::vec3(0, 0, -c.ahead)) << "left at -z";
}
INSTANTIATE_TEST_SUITE_P(
    Obstacles, ObstacleTemplate,
    ::testing::Values(TemplateCase{"Cactus", Has<Obstacles::CactusController>, 5, 5},
                      TemplateCase{"FarmSpike", Has<Obstacles::FarmSpikeController>, 5, 5},
                      TemplateCase{"Windmill", Has<Obstacles::MillController>, 6, 6},
                      TemplateCase{"HorseCart", Has<Obstacles::HorseCartController>, 5, 10},
                      TemplateCase{"Tractor", Has<Obstacles::TractorCartController>, 8, 12}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
