/*
 * Checks the hub that turns wins, losses, game starts and loading signals into events for
 * subscribers, and into analytics messages where a client is awake. The fixture puts a level
 * manager, a managers container and the hub on one engine, and the tests call the hub and then
 * read counters, the level or the client's journal. Analytics stays asleep unless a test calls
 * AwakeAnalytics. The links made in start steps, such as the hub listening to the loading events,
 * exist only after a frame has run. The last test builds its own engines and follows the container
 * across a scene change.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/core/EventsContainer.h"
#include "game/core/ManagersContainer.h"
#include "game/device/RateUsManager.h"
#include "game/device/TLFirebaseAnalytics.h"
#include "game/economy/LevelManager.h"
#include "game/startup/LoadingManager.h"
#include "support/LogGuard.h"
#include "support/TestEngine.h"

using Managers::EventsContainer;
using Managers::ManagersContainer;
using Managers::LevelsSystem::LevelManager;
using testing_support::TestEngine;

namespace {

class EventsContainerTest : public ::testing::Test {
 protected:
  EventsContainerTest() {
    auto& obj = e->CreateObject("Managers");
    auto& container = obj.AddComponent<ManagersContainer>();
    levels = &obj.AddComponent<LevelManager>();
    container.levelManager = levels;
    hub = &e->CreateObject("Hub").AddComponent<EventsContainer>();
  }

  // An analytics service whose client is a journal we can read.
  std::shared_ptr<LocalAnalyticsClient> AwakeAnalytics(bool ready = true) {
    auto client = std::make_shared<LocalAnalyticsClient>(
        "", ready ? DependencyStatus::Available : DependencyStatus::UnavailableMissing);
    auto& obj = e->CreateObject("Analytics");
    // The object is inactive while the component is added, so the client is in place before
    // activation wakes the service.
    obj.SetActive(false);
    obj.AddComponent<TLFirebaseAnalytics>().UseClient(client);
    obj.SetActive(true);
    TLFirebaseAnalytics::Instance();
    e.Frames(1);  // Start runs the dependency check
    return client;
  }

  TestEngine e;
  LevelManager* levels = nullptr;
  EventsContainer* hub = nullptr;
};

TEST_F(EventsContainerTest, WinWithoutAnalyticsRaisesVictoryAndSendsNothing) {
  int victories = 0;
  hub->GameVictoryEvent.Subscribe([&] { ++victories; });
  hub->GameWin();
  EXPECT_EQ(victories, 1);
  EXPECT_FALSE(TLFirebaseAnalytics::IsAwake());  // not created by the win
}

TEST_F(EventsContainerTest, WinAndLossSendOneEventEachWithTheLevelJustPlayed) {
  auto client = AwakeAnalytics();
  levels->State.CurrentLevel = 3;
  // The level manager advances on victory; the event must carry the level just won.
  hub->GameVictoryEvent.Subscribe([&] { ++levels->State.CurrentLevel; });
  hub->GameWin();
  // The app_open entry comes from the frame inside AwakeAnalytics. The win reads level 3 before it
  // raises the victory event, otherwise the subscriber's step would show up in the name.
  EXPECT_EQ(client->events(), (std::vector<std::string>{"app_open", "CompleteLevel_3"}));
  // The win has moved the level on, so it is put back to give the loss a known number.
  levels->State.CurrentLevel = 3;
  int defeats = 0;
  hub->GameOverEvent.Subscribe([&] { ++defeats; });
  hub->GameOver();
  EXPECT_EQ(client->events().back(), "Defeat_3");
  EXPECT_EQ(defeats, 1);
}

// The largest level index a save can hold: a win keeps it (the step saturates) and every
// analytics name carries it as it is.
TEST_F(EventsContainerTest, TheLastLevelIndexStaysAndNamesItsEventsWithoutOverflow) {
  auto client = AwakeAnalytics();  // its frame also starts the level manager
  levels->State.CurrentLevel = std::numeric_limits<std::int32_t>::max() - 1;
  // This win reports 2147483646 and then steps to 2147483647. The next one reports 2147483647 and
  // stays there.
  hub->GameWin();  // the manager follows victories: one step to the last index
  EXPECT_EQ(levels->CurrentLevel(), std::numeric_limits<std::int32_t>::max());
  hub->GameWin();
  hub->GameOver();
  EXPECT_EQ(levels->CurrentLevel(), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(client->events(),
            (std::vector<std::string>{"app_open", "CompleteLevel_2147483646",
                                      "CompleteLevel_2147483647", "Defeat_2147483647"}));
  // The shown number is the index plus one, so here it needs a type wider than 32 bits.
  EXPECT_EQ(LevelManager::ShownNumber(levels->CurrentLevel()), 2147483648LL);
}

TEST_F(EventsContainerTest, NothingIsSentBeforeTheClientIsReady) {
  testing_support::ExpectLogError(
      "Could not resolve all Firebase dependencies: UnavailableMissing");
  // Opened before the service wakes, because the error is logged during the frame in
  // AwakeAnalytics.
  engine::LogCapture log;
  auto client = AwakeAnalytics(false);
  EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UnavailableMissing",
                           engine::LogLevel::Error));
  hub->GameWin();
  // The list lacks even app_open, so the failed check holds back the opening event as well as the
  // win.
  EXPECT_TRUE(client->events().empty());
}

TEST_F(EventsContainerTest, StartGameReachesSubscribers) {
  int starts = 0;
  hub->StartGame();  // no subscribers: simply nothing
  hub->StartGameEvent.Subscribe([&] { ++starts; });
  hub->StartGame();
  EXPECT_EQ(starts, 1);
}

TEST_F(EventsContainerTest, LoadingEventsAreRaisedAgainByTheHub) {
  e.Frames(1);  // the hub subscribes when it starts
  int loads = 0, finishes = 0;
  hub->LevelLoadEvent.Subscribe([&] { ++loads; });
  hub->LevelLoadFinishEvent.Subscribe([&] { ++finishes; });
  auto& loading = Tallowmere::UI::Loading::LoadingManager::Instance();
  loading.LoadLevelEvent.Raise();
  loading.LoadFinishEvent.Raise();
  loading.LoadFinishEvent.Raise();
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(finishes, 2);
}

TEST_F(EventsContainerTest, ClientFailureIsLoggedAndReachesTheCaller) {
  testing_support::ExpectLogError(
      "[Firebase Analytic] Error: analytics client failed to log CompleteLevel_0");
  auto client = AwakeAnalytics();
  // Set after the service has started, so app_open goes through and the win is the first send to
  // fail. No level was set, hence CompleteLevel_0.
  client->failOnSend = true;
  engine::LogCapture log;
  EXPECT_THROW(hub->GameWin(), std::runtime_error);
  EXPECT_TRUE(log.Contains("[Firebase Analytic] Error:", engine::LogLevel::Error));
}

TEST(ManagersContainerTest, SurvivesScenesAndStartsTheRatingTimer) {
  struct Case {
    int shownBefore;
    double expectedWait;
  };
  for (const Case c : {Case{0, 10}, Case{1, 240}}) {
    // Each case gets an engine of its own name, so the stored counter of one does not reach the
    // other.
    TestEngine e("container-" + std::to_string(c.shownBefore));
    e->prefs().SetInt("rate_us", c.shownBefore);
    e->scenes().Register("A", [](engine::Engine& en) {
      en.CreateObject("Managers").AddComponent<ManagersContainer>();
    });
    e->scenes().Register("B", [](engine::Engine&) {});
    e->scenes().LoadScene("A");
    e.Frames(1);
    auto& rate = Common::BaseLogic::RateUsManager::Instance();
    EXPECT_TRUE(rate.initialised());
    EXPECT_DOUBLE_EQ(rate.CurrentTimeBetweenRateUs(), c.expectedWait);
    // Scene B creates nothing, so a container found afterwards can only be the one carried over
    // from A.
    e->scenes().LoadScene("B");
    e.Frames(1);
    EXPECT_NE(e->FindObjectOfType<ManagersContainer>(), nullptr);
  }
}

}  // namespace
