// Coins and keys on the track, picked up by the real horse's sensors.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "game/core/Layers.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/BonusGameManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/horse/HorseModel.h"
#include "game/horse/HorseTemplates.h"
#include "tests/game/obstacles/ObstacleFixture.h"

using obstacle_test::ObstacleWorld;

// The pick-up's trigger is larger than the horse's sensors, so one step can bring several of
// them into it at once: it still counts once.
TEST(Collectables, APickUpIsTakenOnceHoweverManySensorsEnterItInOneStep) {
  for (const std::string pickup : {"Coin", "Key"}) {
    SCOPED_TRACE(pickup);
    ObstacleWorld w("pickup-" + pickup);
    w.Floor();
    auto* root = w.e().templates().Instantiate(Horse::kDefaultHorseTemplate, {0, 0, 0});
    ASSERT_NE(root, nullptr);
    auto* horse = root->GetComponent<Horse::HorseModel>();
    horse->Init(Managers::DataSystem::Data::HorseModelData{});
    w.Steps(5);
    auto& managers = Managers::ManagersContainer::Instance();
    auto* coins = managers.GetCurrencyManager();
    auto* bonus = managers.GetBonusGameManager();
    int credits = 0, keyChanges = 0;
    coins->AddCurrencyEvent.Subscribe([&](int) { ++credits; });
    bonus->KeysCountChangedEvent.Subscribe([&](std::int32_t) { ++keyChanges; });
    const int balance = coins->CurrencyCount();

    // Into the middle of the horse between two steps.
    const glm::vec3 at = horse->BodyCenter()->position();
    auto& item = w.Place(pickup, at);
    const auto sensors =
        engine::PhysicsWorld::Of(w.e()).OverlapSphere(at, 0.7f, 1u << Layers::kHorseSensor);
    ASSERT_GE(sensors.size(), 2u) << "the fixture must bring several sensors in at once";
    w.Steps(1);
    EXPECT_FALSE(item.activeSelf()) << "taken";
    w.Steps(20);
    if (pickup == "Coin") {
      EXPECT_EQ(credits, 1);
      EXPECT_EQ(coins->CurrencyCount(), balance + 100);
      EXPECT_EQ(coins->GetLastCollectedCount(), 100);
      EXPECT_EQ(w.OneShots(SoundType::Money), 1);
    } else {
      EXPECT_EQ(keyChanges, 1);
      EXPECT_EQ(bonus->GetKeysCount(), 1);
      EXPECT_EQ(w.OneShots(SoundType::Key), 1);
    }
  }
}
