// When the save file is written: once at the end of a frame that changed anything, however many
// changes it made, and at once on focus loss, pause, quit, the provider's end and Flush.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/FocusPause.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "game/core/EventsContainer.h"
#include "game/core/GameSettings/GameSettingsManager.h"
#include "game/core/SaveServices/LocalSaveProvider.h"
#include "game/core/SaveServices/StateProvider.h"
#include "game/economy/BonusGameManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/SkinsManager.h"
#include "game/obstacles/Collectables.h"
#include "support/LogGuard.h"
#include "tests/game/core/GameStart.h"

namespace fs = std::filesystem;
using game_test::GameStart;
using game_test::ReadText;
using Tallowmere::SaveServices::LocalSaveProvider;
using Tallowmere::SaveServices::StateProvider;

namespace {

// The counter is static and runs on across games and tests, so a single reading means nothing. The
// tests compare two readings.
std::uint64_t Writes() {
  return LocalSaveProvider::DurableWrites();
}

// The first three are component callbacks; the last is reached through a coroutine that waits for
// the end of the frame.
enum class Step { FixedUpdate, Update, LateUpdate, EndOfFrameRoutine };

// Makes a change during the next frame, at the step asked for, as game code does.
class ChangeInFrame : public engine::Component {
 public:
  // Arms one change and replaces one that has not run yet. The end-of-frame step has no callback
  // to override, so its coroutine is started here, before the frame, to be waiting when the frame
  // ends.
  void At(Step step, std::function<void()> change) {
    step_ = step;
    change_ = std::move(change);
    if (step == Step::EndOfFrameRoutine) StartCoroutine(AtEndOfFrame());
  }
  void FixedUpdate() override { RunAt(Step::FixedUpdate); }
  void Update() override { RunAt(Step::Update); }
  void LateUpdate() override { RunAt(Step::LateUpdate); }

 private:
  engine::Routine AtEndOfFrame() {
    co_await engine::WaitForEndOfFrame();
    RunAt(Step::EndOfFrameRoutine);
  }
  // Called from all four steps, but goes on just for the armed one, and does nothing once the
  // change has been used up.
  void RunAt(Step step) {
    if (step != step_ || !change_) return;
    // Taken out and cleared before the call, so a change runs once even if its step comes round
    // again, and a change that arms another through At() does not have it wiped afterwards. The
    // explicit null is needed because a moved-from std::function has no specified content.
    auto change = std::move(change_);
    change_ = nullptr;
    change();
  }
  Step step_ = Step::Update;
  std::function<void()> change_;
};

struct SaveWrites : ::testing::Test {
  // Named after the running test, so the tests of this fixture do not share a game name. A started
  // game without a save holds 300 coins, the base of the sums in the tests below.
  GameStart game{::testing::UnitTest::GetInstance()->current_test_info()->name()};
  ChangeInFrame* inFrame = nullptr;

  void SetUp() override {
    game.PutCatalogue("HorseResources",
                      game_test::HorseCatalogue({"Default", "CyborgMan_Humanoid"}));
    game.Start();
    inFrame = &game.engine().CreateObject("change").AddComponent<ChangeInFrame>();
  }
  auto& coins() { return *game.managers().GetCurrencyManager(); }
  // Searches the file on disk, not the records in memory. The text must match the written layout,
  // including the space after the colon.
  bool FileHas(const std::string& text) {
    return ReadText(game.savePath()).find(text) != std::string::npos;
  }
  // The durable writes of one frame (0.02 s: one fixed step) in which `change` runs at `step`.
  std::uint64_t FrameWrites(std::function<void()> change, Step step = Step::Update) {
    inFrame->At(step, std::move(change));
    // The change is armed but has not run yet, so the difference covers the whole frame, including
    // the save at its end.
    const std::uint64_t before = Writes();
    game.Frames(1, 0.02);
    return Writes() - before;
  }
  // Makes a coin from its template and collects it directly, without a collision. One coin adds
  // 100 to the currency.
  void PickUpCoin() {
    engine::GameObject* coin = game.engine().templates().Instantiate("Coin", {0, -100, 0});
    ASSERT_NE(coin, nullptr);
    coin->GetComponent<Obstacles::GoldCollectable>()->Collect();
  }
};

}  // namespace

TEST_F(SaveWrites, EachSavedChangeCostsOneWriteAtTheEndOfItsFrame) {
  using Managers::ShopManager::Skin;
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* saved;
  };
  // The cases run in this order in one game and build on each other: 300 coins plus 100 for the
  // pickup is 400, and less 150 is 250. The unlocked skin is looked for as the last equipped one,
  // so unlocking is expected to equip it too.
  const std::vector<Case> cases = {
      {"coin picked up", [&] { PickUpCoin(); }, "\"CurrencyCount\": 400"},
      {"coins spent", [&] { coins().DecreaseCurrency(150); }, "\"CurrencyCount\": 250"},
      {"level won", [] { Managers::EventsContainer::Instance().GameWin(); }, "\"CurrentLevel\": 1"},
      {"key picked up", [&] { game.managers().GetBonusGameManager()->AddKeys(1); },
       "\"KeysCount\": 1"},
      {"skin unlocked",
       [&] { game.managers().GetSkinsManager()->UnlockSkin(Skin::CyborgMan_Humanoid); },
       "\"LastEquippedSkin\": 2095"},
      {"sound switched off",
       [] {
         Tallowmere::Managers::GameSettingsSystem::GameSettingsManager::Instance()->SoundsActive(
             false);
       },
       "\"Sound\": false"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FrameWrites(c.change), 1u);
    EXPECT_TRUE(FileHas(c.saved));
    // After the frame's write nothing may be left over, or the next case would start with a change
    // that is not its own.
    EXPECT_FALSE(StateProvider::Instance().HasUnsavedChanges());
  }
}

TEST_F(SaveWrites, ChangesOfOneFrameAreOneWriteHoldingThemAll) {
  // Two coins and a payment give 300 + 100 + 100 - 50 = 450. The changes go to three different
  // records, yet the file is written once.
  const std::uint64_t writes = FrameWrites([&] {
    PickUpCoin();
    PickUpCoin();
    coins().DecreaseCurrency(50);
    game.managers().GetBonusGameManager()->AddKeys(1);
    Managers::EventsContainer::Instance().GameWin();
  });
  EXPECT_EQ(writes, 1u);
  EXPECT_TRUE(FileHas("\"CurrencyCount\": 450"));
  EXPECT_TRUE(FileHas("\"KeysCount\": 1"));
  EXPECT_TRUE(FileHas("\"CurrentLevel\": 1"));

  const std::uint64_t before = Writes();
  game.Frames(10);
  EXPECT_EQ(Writes(), before) << "frames that change nothing write nothing";
}

TEST_F(SaveWrites, AChangeAnywhereInTheFrameIsInThatFramesWrite) {
  struct Case {
    const char* what;
    Step step;
  };
  const Case cases[] = {{"FixedUpdate", Step::FixedUpdate},
                        {"Update", Step::Update},
                        {"LateUpdate", Step::LateUpdate},
                        {"routine at the end of the frame", Step::EndOfFrameRoutine}};
  // Goes up by one with each case, from 300 to 304 over the four steps. The last case requires the
  // save to come after the end-of-frame coroutines; an earlier save would miss that coin.
  int balance = coins().CurrencyCount();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FrameWrites([&] { coins().AddCurrency(1); }, c.step), 1u);
    EXPECT_TRUE(FileHas("\"CurrencyCount\": " + std::to_string(++balance)));
  }
}

TEST_F(SaveWrites, AFrameWithASceneChangeWritesOnceWithTheChangesOfBothScenes) {
  // The new scene's builder makes a change of its own while it loads, so the save has to wait for
  // the scene switch: 300 + 5 + 10 = 315.
  game.engine().scenes().Register("Next", [this](engine::Engine&) { coins().AddCurrency(10); });
  const std::uint64_t writes = FrameWrites([&] {
    coins().AddCurrency(5);
    game.engine().scenes().LoadScene("Next");
  });
  // Shows that the switch took place within the measured frame, without which the count of one
  // write would prove little.
  EXPECT_EQ(game.engine().scenes().activeScene().name, "Next");
  EXPECT_EQ(writes, 1u);
  EXPECT_TRUE(FileHas("\"CurrencyCount\": 315"));
}

TEST_F(SaveWrites, DeletedSavesStayDeletedUntilTheNextChange) {
  coins().AddCurrency(5);
  StateProvider::Instance().DeleteSaves();
  // A change still pending would bring the file back at the end of the first of these frames.
  game.Frames(3);
  EXPECT_FALSE(fs::exists(game.savePath())) << "a change made before the deletion is dropped";
  // The new coin is added to the balance in memory, which still has the five coins from before the
  // deletion: 300 + 5 + 1 = 306.
  EXPECT_EQ(FrameWrites([&] { coins().AddCurrency(1); }), 1u);
  EXPECT_TRUE(FileHas("\"CurrencyCount\": 306")) << "the records in memory stayed";
}

// Code outside a frame (a tool, a test) makes a change; each of these writes it at once.
TEST(SaveWritesOutsideAFrame, FocusLossPauseQuitTheProvidersEndAndFlushWriteAtOnce) {
  struct Case {
    const char* what;
    std::function<void(GameStart&)> act;
  };
  const std::vector<Case> cases = {
      {"focus lost (then paused)",
       [](GameStart& g) {
         // Losing focus also pauses the game. The single write expected below covers both events.
         engine::FocusPause focus(g.engine());
         focus.FocusLost();
       }},
      {"paused", [](GameStart& g) { g.engine().NotifyPause(true); }},
      {"quit", [](GameStart& g) { g.engine().NotifyQuit(); }},
      {"provider destroyed",
       [](GameStart& g) { g.engine().DestroyImmediate(&StateProvider::Instance()); }},
      {"Flush", [](GameStart&) { EXPECT_TRUE(StateProvider::Instance().Flush()); }},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    // A game of its own for each case, since quitting or destroying the provider would spoil the
    // next one. The balance thus goes from 300 to 307 each time.
    GameStart game("save-outside-frame-" + std::to_string(i));
    game.Start();
    game.managers().GetCurrencyManager()->AddCurrency(7);
    // No frame has run since the change, so the file must still be without it. This ties the write
    // counted below to the act alone.
    EXPECT_FALSE(ReadText(game.savePath()).find("\"CurrencyCount\": 307") != std::string::npos);
    const std::uint64_t before = Writes();
    cases[i].act(game);
    EXPECT_EQ(Writes() - before, 1u);
    EXPECT_NE(ReadText(game.savePath()).find("\"CurrencyCount\": 307"), std::string::npos);
  }
}

TEST(SaveWritesOutsideAFrame, EngineShutdownWritesWhatIsUnsaved) {
  // Declared outside the scope because the write under test happens when the game is destroyed at
  // the closing brace, and the file is read after that: 300 + 9 = 309.
  std::string path;
  std::uint64_t before = 0;
  {
    GameStart game("save-shutdown");
    game.Start();
    path = game.savePath();
    game.managers().GetCurrencyManager()->AddCurrency(9);
    before = Writes();
  }
  EXPECT_EQ(Writes() - before, 1u);
  EXPECT_NE(ReadText(path).find("\"CurrencyCount\": 309"), std::string::npos);
}

TEST_F(SaveWrites, AFailedWriteIsNotRetriedEveryFrameButByTheNextFlush) {
  // Announced before the failure is provoked, as the refused write logs this error.
  testing_support::ExpectLogError("The game could not be saved");
  // The temporary file's place is taken by a folder: the write fails as on a full disk.
  fs::create_directory(engine::AtomicWriteTempPath(game.savePath()));
  engine::LogCapture log;
  EXPECT_EQ(FrameWrites([&] { coins().AddCurrency(50); }), 0u);
  // The change stays unsaved through these frames, but no further attempt may be made, which the
  // single log line confirms.
  game.Frames(5);
  EXPECT_EQ(log.Count("The game could not be saved"), 1u) << "one refusal, one line";
  auto& provider = StateProvider::Instance();
  EXPECT_TRUE(provider.HasUnsavedChanges()) << "the change is still owed to the file";

  // Removes the empty folder so that the temporary file can be created again. Flush() then writes
  // the owed 300 + 50 = 350 coins without a new change.
  fs::remove(engine::AtomicWriteTempPath(game.savePath()));
  EXPECT_TRUE(provider.Flush());
  EXPECT_TRUE(FileHas("\"CurrencyCount\": 350"));
  EXPECT_FALSE(provider.HasUnsavedChanges());
}

TEST(SaveWritesAtStart, AStartIsOneWriteWhateverTheFileHeld) {
  struct Case {
    const char* what;
    const char* file;  // null: no file
    std::uint64_t writes;
  };
  const Case cases[] = {
      {"no file", nullptr, 1},
      {"damaged file", "{\"States\": ", 1},
      {"some records",
       R"({"States": {"Managers.LevelsSystem.LevelManager":
           {"$type": "Managers.LevelsSystem.LevelManagerState, Maneworks", "CurrentLevel": 7}}})",
       1},
      // The renamed text is written back before it is read, then the start-up's write follows.
      {"legacy skin names",
       R"({"States": {"Managers.ShopManager.SkinsManager": {
           "$type": "Managers.ShopManager.SkinsState, Maneworks", "UnlockedSkins": [0],
           "LastEquippedSkin": 0}}})",
       2},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    GameStart game("save-start-writes-" + std::to_string(i));
    if (cases[i].file) game.PlaceSave(cases[i].file);
    // Read after the save has been placed, so that just the writes of Start() are counted.
    const std::uint64_t before = Writes();
    game.Start();
    EXPECT_EQ(Writes() - before, cases[i].writes);
    // Finding this record shows that the start's write waits until the managers have registered
    // their records; a write made too early would lack it.
    EXPECT_NE(ReadText(game.savePath()).find("Managers.SkinSystem.UniqueSkinManager"),
              std::string::npos)
        << "the last manager's record is in it too";
  }
}
