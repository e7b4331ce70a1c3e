// The follow camera: it waits for its targets, holds constant axes and zooms to the spread.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/maingame/CameraMultipleTarget.h"
#include "support/TestEngine.h"

using Game::MainGame::CameraMultipleTarget;

namespace {

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    auto& rigObject = e->CreateObject("Rig");
    rigObject.transform().SetPosition({1, 2, 3});
    rig = &rigObject.AddComponent<CameraMultipleTarget>();
    camera = &e->CreateObject("Camera").AddComponent<engine::render::Camera>();
    camera->fieldOfView = 60;
    rig->SetMainCamera(camera);
    target = &e->CreateObject("Target");
  }
  testing_support::TestEngine e;
  CameraMultipleTarget* rig = nullptr;
  engine::render::Camera* camera = nullptr;
  engine::GameObject* target = nullptr;
};

TEST_F(CameraTest, BeforeInitTheRigStaysWhereItIs) {
  e.Frames(60);
  EXPECT_EQ(rig->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
}

TEST_F(CameraTest, FollowsOneTargetWithItsOffsetAndZoomsTowardsMaxZoom) {
  rig->offset = {0, 5, 10};
  rig->constantY = true;  // the height is the offset's, whatever the target does
  target->transform().SetPosition({4, 30, -20});
  rig->Init({&target->transform()});
  e.Frames(600);
  const glm::vec3 p = rig->transform().position();
  EXPECT_NEAR(p.x, 4, 1e-3);
  EXPECT_NEAR(p.y, 5, 1e-3);
  EXPECT_NEAR(p.z, -10, 1e-3);
  EXPECT_NEAR(camera->fieldOfView, rig->maxZoom, 0.01);  // a single point: maxZoom (10)
}

TEST_F(CameraTest, WideTargetsZoomOutAndTheSpringDoesNotOvershoot) {
  auto& other = e->CreateObject("Other");
  target->transform().SetPosition({-40, 0, 0});
  other.transform().SetPosition({40, 0, 0});
  rig->Init({&target->transform(), &other.transform()});
  float lastX = rig->transform().position().x;
  for (int i = 0; i < 300; ++i) {
    e.Frames(1);
    const float x = rig->transform().position().x;
    EXPECT_LE(x, lastX + 1e-4f);  // from 1 towards the centre 0, never beyond
    EXPECT_GE(x, -1e-4f);
    lastX = x;
  }
  e.Frames(600);
  EXPECT_NEAR(camera->fieldOfView, rig->minZoom, 0.05);  // spread of 80 m >= zoomLimiter
}

}  // namespace
