// The random track: how many pieces, where they stand, where the finish and pick-ups go.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/maingame/MainGameWorldController.h"
#include "game/maingame/MainMapSystem/LevelFactory.h"
#include "game/maingame/MainMapSystem/MainMapModel.h"
#include "support/TestEngine.h"
#include "support/LogGuard.h"

using namespace Game::MainGame::MainMapSystem;
using Game::MainGame::MainGameWorldController;

namespace {

// An empty marker that tells spawned pick-ups from track pieces, because both end up as children
// of the same obstacles parent.
struct Pickup : engine::Component {};

// Each test gets a fresh engine with a hand-made map, two identical piece templates and a pick-up
// template. Tests fill in `data`, then either call the static generator on it or hand it to the
// factory and measure the map that comes back.
class LevelFactoryTest : public ::testing::Test {
 protected:
  // The engine gets the fixed seed 3, so its random picks repeat from run to run.
  LevelFactoryTest() : e("level-factory", 3) {
    e->templates().Register("TestMap", [](engine::GameObject& root) {
      auto& map = root.AddComponent<MainMapModel>();
      auto& en = root.engine();
      map.obstaclesParent = &en.CreateObject("Obstacles", &root.transform());
      map.playerStartPoint = &en.CreateObject("Start", &root.transform());
      map.playerFinishPoint = &en.CreateObject("Finish", &root.transform());
    });
    for (const char* name : {"PieceA", "PieceB"})
      e->templates().Register(name, [](engine::GameObject& root) {
        auto& piece = root.AddComponent<ObstacleModel>();
        // Entry and exit lie 5 before and 5 after the origin along z, so a piece is 10 long with
        // its origin in the middle. The positions expected below all follow from this.
        piece.minDistance = {0, 0, -5};
        piece.maxDistance = {0, 0, 5};
      });
    e->templates().Register("Pick", [](engine::GameObject& root) { root.AddComponent<Pickup>(); });
    auto& worldObject = e->CreateObject("World");
    world = &worldObject.AddComponent<MainGameWorldController>();
    world->mapParent = &e->CreateObject("MapParent");
    factory = &worldObject.AddComponent<LevelFactory>();
    data.mapModelTemplate.name = "TestMap";
  }
  static LevelFactory::ObstacleData Piece(const char* name) {
    LevelFactory::ObstacleData d;
    d.obstacleModel.name = name;
    return d;
  }
  // With the default chance of 100 percent the tests get exactly maxCount copies, which keeps the
  // expected counts free of luck.
  static LevelFactory::NecessaryObstacleData Necessary(const char* name, int maxCount,
                                                       float chance = 100) {
    LevelFactory::NecessaryObstacleData n;
    n.obstacleData = Piece(name);
    n.maxCount = maxCount;
    n.chancePercent = chance;
    return n;
  }
  std::vector<engine::GameObject*> Pieces(MainMapModel& map) {
    std::vector<engine::GameObject*> out;
    // Pick-ups are siblings of the pieces, so children without an ObstacleModel are passed over.
    // The pointers returned are borrowed: the parent still owns the objects.
    for (const auto& c : map.GetObstaclesParent()->children())
      if (c->GetComponent<ObstacleModel>()) out.push_back(c.get());
    return out;
  }

  testing_support::TestEngine e;
  MainGameWorldController* world = nullptr;
  LevelFactory* factory = nullptr;
  LevelFactory::Data data;
};

TEST_F(LevelFactoryTest, NecessaryPiecesComeFirstThenRandomOnesUpToTheCount) {
  // Equal bounds leave no random choice of length: 2 necessary pieces plus 2 from the pool make 4.
  data.minObjectsCount = data.maxObjectsCount = 4;
  data.necessaryObstaclesData = {Necessary("PieceA", 2)};
  data.obstaclesData = {Piece("PieceB")};
  auto list = LevelFactory::GenerateObstacleCollection(data, e->random());
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(std::count_if(list.begin(), list.end(),
                          [](const auto& d) { return d.obstacleModel.name == "PieceA"; }),
            2);
  // More necessary pieces than the count: all of them, no random ones, never fewer.
  data.minObjectsCount = data.maxObjectsCount = 1;
  data.necessaryObstaclesData = {Necessary("PieceA", 3)};
  list = LevelFactory::GenerateObstacleCollection(data, e->random());
  EXPECT_EQ(list.size(), 3u);
  // A chance of 0 never adds the piece.
  data.necessaryObstaclesData = {Necessary("PieceA", 5, 0)};
  EXPECT_EQ(LevelFactory::GetNecessaryObstacles(data.necessaryObstaclesData, e->random()).size(),
            0u);
}

TEST_F(LevelFactoryTest, AnEmptyPoolLeavesOnlyTheNecessaryPiecesWithAnError) {
  testing_support::ExpectLogError("pool is empty");
  data.minObjectsCount = data.maxObjectsCount = 5;
  // The pool `obstaclesData` stays empty, so 4 of the 5 wanted pieces have no source and only the
  // necessary one is returned.
  data.necessaryObstaclesData = {Necessary("PieceA", 1)};
  engine::LogCapture log;
  EXPECT_EQ(LevelFactory::GenerateObstacleCollection(data, e->random()).size(), 1u);
  EXPECT_TRUE(log.Contains("pool is empty", engine::LogLevel::Error));
}

TEST_F(LevelFactoryTest, PiecesJoinEntryToExitAndTheFinishIsTheEndOfTheChain) {
  data.minObjectsCount = data.maxObjectsCount = 3;
  data.obstaclesData = {Piece("PieceA")};
  data.necessaryCollectableData = {Necessary("Pick", 3)};
  data.collectableObjectPosY = 2;
  factory->SetData(data);
  MainMapModel* map = factory->GenerateLevel(*world);
  ASSERT_NE(map, nullptr);
  auto pieces = Pieces(*map);
  ASSERT_EQ(pieces.size(), 3u);
  std::vector<float> zs;
  for (auto* p : pieces) zs.push_back(p->transform().position().z);
  std::sort(zs.begin(), zs.end());
  EXPECT_EQ(zs, (std::vector<float>{5, 15, 25}));  // the first stands at 5, cursor moves 10
  // Three pieces of length 10 laid from 0 end at 30, which is also the last origin 25 plus its
  // exit offset 5.
  EXPECT_FLOAT_EQ(map->GetPlayerFinishPoint()->transform().position().z, 30);
  std::vector<float> pickZs;
  for (const auto& c : map->GetObstaclesParent()->children())
    if (c->GetComponent<Pickup>()) {
      pickZs.push_back(c->transform().position().z);
      EXPECT_FLOAT_EQ(c->transform().position().y, 2);
    }
  std::sort(pickZs.begin(), pickZs.end());
  // Each pick-up stands at a piece's entry, its origin minus 5: 5, 15 and 25 give 0, 10 and 20.
  EXPECT_EQ(pickZs, (std::vector<float>{0, 10, 20}));
}

TEST_F(LevelFactoryTest, ShuffleKeepsEveryElement) {
  std::vector<LevelFactory::ObstacleData> list;
  for (int i = 0; i < 50; ++i) list.push_back(Piece(i % 2 ? "PieceA" : "PieceB"));
  LevelFactory::Shuffle(list, e->random());
  EXPECT_EQ(list.size(), 50u);
  // The size alone would miss an element overwritten by a copy of another; 25 of this kind went
  // in, so 25 must come out.
  EXPECT_EQ(std::count_if(list.begin(), list.end(),
                          [](const auto& d) { return d.obstacleModel.name == "PieceA"; }),
            25);
}

}  // namespace
