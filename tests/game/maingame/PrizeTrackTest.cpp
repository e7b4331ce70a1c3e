// The prize skins as the game ships them: the catalogue's prize lists and the track's step, and
// the bot winning levels through the prize skin's window, below 100 % and at 100 %, with and
// without an advert to be had.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/core/DataSystem/DataManager.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/SkinsManager.h"
#include "game/economy/UniqueSkinManager.h"
#include "game/maingame/LevelWindows.h"
#include "game/maingame/LevelWindowsLayout.h"
#include "game/maingame/MainGameController.h"
#include "game/maingame/MainGameInputController.h"
#include "game/maingame/MainGamePlayerControl.h"
#include "game/maingame/MainGameProgress.h"
#include "game/maingame/MainGameWindowsController.h"
#include "game/menus/UniqueSkinWindow.h"
#include "support/LogGuard.h"
#include "tests/game/core/GameStart.h"
#include "tests/game/maingame/LevelFixture.h"

// Named, not anonymous: the test program compiles its files in batches.
namespace prize_track_test {

using Managers::DataSystem::DataManager;
using Managers::ShopManager::Skin;
using Managers::ShopManager::SkinName;

// Every skin the player can be given comes from one list of the catalogue: each names skins the
// horse catalogue shows, no skin is in two lists (or twice in one), and every skin shown other
// than the start skin is in one of them.
TEST(PrizeTrack, ShippedSkinListsGiveEveryShownSkinOnce) {
  game_test::GameStart game("prize-lists");
  game.Start();
  const DataManager& data = DataManager::Instance();
  const std::map<std::string, const std::vector<Skin>*> lists = {
      {"shop", &data.GetShopData().shopSkins},
      {"bonus game", &data.GetBonusGameData().bonusSkins},
      {"daily quests", &data.GetDailyQuestsData().prizeSkins},
      {"prize track", &data.GetUniqueSkinData().prizeSkinData}};
  std::map<Skin, std::string> listOf;
  for (const auto& [list, skins] : lists) {
    EXPECT_FALSE(skins->empty()) << list;
    for (Skin s : *skins) {
      const auto* info = data.GetHorseDataByType(s);
      EXPECT_TRUE(info && !info->isDisabled) << list << " names " << SkinName(s);
      const auto [it, added] = listOf.emplace(s, list);
      EXPECT_TRUE(added) << SkinName(s) << " is in the " << it->second << " list and the " << list
                         << " list";
    }
  }
  const Skin start = game.managers().GetSkinsManager()->startSkin;
  EXPECT_FALSE(listOf.contains(start)) << "the start skin is owned from the start";
  for (const auto& info : data.GetHorseResources().horseInfoDatas) {
    if (info.isDisabled || info.skin == start) continue;
    EXPECT_TRUE(listOf.contains(info.skin)) << SkinName(info.skin) << " is in no list";
  }
}

TEST(PrizeTrack, ShippedTrackStepsTowardAPrize) {
  testing_support::TestEngine e("prize-step");
  DataManager& data = e->CreateObject("data").AddComponent<DataManager>();
  const auto& track = data.GetUniqueSkinData();
  EXPECT_GT(track.levelAmountToAddProgress, 0);
  EXPECT_GT(track.addProgressToUnlockInPercent, 0);
  EXPECT_LT(track.addProgressToUnlockInPercent, 100) << "a prize takes more than one step";
  EXPECT_FALSE(track.prizeSkinData.empty());
}

// What the player saw of one won level's windows, in order.
struct Sighting {
  int wins;      // levels won (a lost attempt is none) when the window came up
  int previous;  // progress the bar starts from
  int current;   // progress it counts to
  bool offer;    // the skin offered for an advert
  bool victory;  // the victory window (the other fields unused)
  friend bool operator==(const Sighting&, const Sighting&) = default;
};

std::string Describe(const std::vector<Sighting>& seen) {
  std::string out;
  for (const Sighting& s : seen)
    out += s.victory ? fmt::format("[{}: victory] ", s.wins)
                     : fmt::format("[{}: prize {}->{}{}] ", s.wins, s.previous, s.current,
                                   s.offer ? " offer" : "");
  return out;
}

struct TrackRun {
  explicit TrackRun(const std::string& name, const std::string& sim = "") : run(name) {
    if (!sim.empty())
      game_test::WriteText(run.engine().platform().persistentDataPath() + "/sim.json", sim);
  }
  Managers::SkinSystem::UniqueSkinManager& unique() {
    return *Managers::ManagersContainer::Instance().GetUniqueSkinManager();
  }
  Managers::SkinSystem::SkinsManager& skins() {
    return *Managers::ManagersContainer::Instance().GetSkinsManager();
  }

  // Starts the game with the bot; the catalogue is read by the time this returns.
  const DataManager* Start() {
    bot = &run.Start(1);
    if (!run.RunUntil([] { return DataManager::IsAwake(); }, 5)) return nullptr;
    return &DataManager::Instance();
  }
  // The bot wins levels until `wins` are won and the last one's victory window is up, noting
  // every prize window and victory window as each comes up.
  bool PlayUntilVictory(int wins) {
    // Room for lost attempts, and for the level after: the bot stops at once after its last.
    bot->levelsToPlay = 3 * wins + 1;
    return run.RunUntil(
        [&] {
          Look();
          return !seen.empty() && seen.back().victory && seen.back().wins == wins;
        },
        60.0 * (wins + 1));
  }
  void Look() {
    for (auto* windows :
         run.engine().FindObjectsOfType<Game::MainGame::MainGameWindowsController>()) {
      auto* prize = windows->uniqueSkinWindow.Get();
      if (prize && prize->IsActiveWindow() && prize != lastPrize.Get()) {
        lastPrize = prize;
        seen.push_back({Wins(), unique().PreviousProgressValue(), unique().CurrentProgressValue(),
                        prize->unlockSkinGroup->activeSelf(), false});
      }
      auto* victory = windows->victoryWindow.Get();
      if (victory && victory->IsActiveWindow() && victory != lastVictory.Get()) {
        lastVictory = victory;
        seen.push_back({Wins(), 0, 0, false, true});
      }
    }
  }
  int Wins() const {
    return static_cast<int>(std::count(bot->results().begin(), bot->results().end(), "victory"));
  }
  // Each level is counted once: a line per attempt, in the bot's format, the level moving on
  // with each victory only.
  void ExpectLinesOf(int wins) const {
    ASSERT_EQ(bot->lines().size(), bot->results().size());
    int level = 1;
    for (size_t i = 0; i < bot->lines().size(); ++i) {
      const std::string& result = bot->results()[i];
      EXPECT_EQ(bot->lines()[i].rfind(fmt::format("level {}: {} after ", level, result), 0), 0u)
          << bot->lines()[i];
      if (result == "victory") ++level;
    }
    EXPECT_EQ(level, wins + 1);
  }
  int Presses(const std::string& name) const {
    return static_cast<int>(std::count(bot->presses().begin(), bot->presses().end(), name));
  }
  // The sightings the shipped track gives over `wins` won levels.
  static std::vector<Sighting> Expected(const DataManager& data, int wins) {
    const auto& track = data.GetUniqueSkinData();
    std::vector<Sighting> out;
    int progress = 0;
    for (int w = 1; w <= wins; ++w) {
      if (w % track.levelAmountToAddProgress == 0) {
        const int next = std::min(100, progress + track.addProgressToUnlockInPercent);
        out.push_back({w, progress, next, next >= 100, false});
        progress = next;
      }
      out.push_back({w, 0, 0, false, true});
    }
    return out;
  }
  static int WinsToPrize(const DataManager& data) {
    const auto& track = data.GetUniqueSkinData();
    const int steps =
        (100 + track.addProgressToUnlockInPercent - 1) / track.addProgressToUnlockInPercent;
    return steps * track.levelAmountToAddProgress;
  }

  game_test::LevelRun run;
  Game::MainGame::AutoPlayer* bot = nullptr;
  engine::Handle<UI::UniqueSkin::UniqueSkinWindow> lastPrize;
  engine::Handle<UI::VictoryWindow::VictoryWindow> lastVictory;
  std::vector<Sighting> seen;
};

// Won levels bring the prize window up every few wins: below 100 % the bot watches it close by
// itself, at 100 % it takes the skin by the advert; the victory window follows each time, and
// every level is counted once.
TEST(PrizeTrack, WonLevelsBringThePrizeUpAndTheBotTakesItByTheAdvert) {
  TrackRun t("prize-track-watched");
  const DataManager* data = t.Start();
  ASSERT_NE(data, nullptr);
  const int wins = TrackRun::WinsToPrize(*data);
  const std::vector<Skin> prizes = data->GetUniqueSkinData().prizeSkinData;
  ASSERT_GE(prizes.size(), 2u);
  ASSERT_TRUE(t.PlayUntilVictory(wins)) << Describe(t.seen);
  EXPECT_EQ(t.seen, TrackRun::Expected(*data, wins)) << Describe(t.seen);
  EXPECT_EQ(t.Presses(Game::MainGame::ControlNames::SkinTake), 1);
  EXPECT_EQ(t.Presses(Game::MainGame::ControlNames::SkinMiss), 0);
  EXPECT_TRUE(t.skins().IsSkinUnlocked(prizes[0]));
  EXPECT_EQ(t.skins().GetEquippedSkin(), prizes[0]);
  EXPECT_EQ(t.unique().State.prizeSkins, std::vector<Skin>(prizes.begin() + 1, prizes.end()));
  EXPECT_EQ(t.unique().CurrentProgressValue(), 0);
  EXPECT_EQ(t.unique().State.levelCounterToAddProgress, 0);
  t.ExpectLinesOf(wins);
}

// With no advert to be had the offer is passed up: the skin goes to the end of the prize list,
// the progress restarts, and the bot plays on.
TEST(PrizeTrack, WithNoAdvertTheBotPassesThePrizeUpAndPlaysOn) {
  TrackRun t("prize-track-no-advert", R"({"formats": {"rewarded": {"fill": 0}}})");
  const DataManager* started = t.Start();
  ASSERT_NE(started, nullptr);
  const DataManager& data = *started;
  const int wins = TrackRun::WinsToPrize(data);
  std::vector<Skin> prizes = data.GetUniqueSkinData().prizeSkinData;
  ASSERT_GE(prizes.size(), 2u);
  ASSERT_TRUE(t.PlayUntilVictory(wins)) << Describe(t.seen);
  EXPECT_EQ(t.seen, TrackRun::Expected(data, wins)) << Describe(t.seen);
  EXPECT_EQ(t.Presses(Game::MainGame::ControlNames::SkinMiss), 1);
  EXPECT_FALSE(t.skins().IsSkinUnlocked(prizes[0]));
  std::rotate(prizes.begin(), prizes.begin() + 1, prizes.end());
  EXPECT_EQ(t.unique().State.prizeSkins, prizes);
  EXPECT_EQ(t.unique().CurrentProgressValue(), 0);
  t.ExpectLinesOf(wins);
  // It plays on: the next level is won and counted.
  ASSERT_TRUE(t.run.RunUntil([&] { return t.Wins() == wins + 1; }, 200));
  t.ExpectLinesOf(wins + 1);
}

// A player slow to choose sees the pass appear before asking for the advert; while the advert
// plays the window refuses its buttons. When the viewer closes the advert early (no reward), the
// bot still passes the skin up and goes on to the victory window.
TEST(PrizeTrack, APassRefusedWhileTheAdvertPlaysIsPressedOnceItEnds) {
  TrackRun t("prize-track-skipped",
             R"({"formats": {"rewarded": {"earlyClose": true, "earlyCloseAfter": 4}}})");
  t.bot = &t.run.Start(2);
  t.bot->lookAtWindow = 2.5;  // past the pass button's delay
  auto* c = t.run.RunUntilLevel();
  ASSERT_NE(c, nullptr);
  c->playerControl->mainGameInputController->OnJump();
  t.run.Frames(2);
  // One step from the prize: the next win brings the offer.
  auto data = std::make_shared<Managers::SkinSystem::UniqueSkinManager::UniqueSkinData>();
  data->levelAmountToAddProgress = 1;
  data->addProgressToUnlockInPercent = 30;
  t.unique().SetData(data);
  t.unique().State.prizeSkins = {Skin::Unicorn, Skin::Pegasus};
  t.unique().State.currentProgressInPercent = 90;
  c->mainGameProgress->FinishReachEvent.Raise();
  auto& windows = *c->mainGameWindowsController;
  ASSERT_TRUE(windows.uniqueSkinWindow->IsActiveWindow());
  ASSERT_TRUE(t.run.RunUntil([&] { return windows.victoryWindow->IsActiveWindow(); }, 30));
  EXPECT_EQ(t.Presses(Game::MainGame::ControlNames::SkinTake), 1);
  EXPECT_EQ(t.Presses(Game::MainGame::ControlNames::SkinMiss), 1);
  EXPECT_FALSE(t.skins().IsSkinUnlocked(Skin::Unicorn));
  EXPECT_EQ(t.unique().State.prizeSkins, (std::vector<Skin>{Skin::Pegasus, Skin::Unicorn}));
  EXPECT_EQ(t.unique().CurrentProgressValue(), 0);
}

}  // namespace prize_track_test
