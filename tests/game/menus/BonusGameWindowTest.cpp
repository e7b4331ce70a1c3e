// The bonus game's window played through as a player plays it: every chest of the field opened
// (the visit's skin by the last chest at the latest, coins when every bonus skin is owned or the
// skin has come), out of keys and more by an advert, leaving with keys, and the chests that must
// take no key.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "game/ads/AdsService.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/BonusGameManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/SkinsManager.h"
#include "game/maingame/LevelWindows.h"
#include "game/maingame/MainGameController.h"
#include "game/menus/BonusGameWindow.h"
#include "game/sound/SoundManager.h"
#include "game/startup/LoadingManager.h"
#include "support/Journal.h"
#include "support/LogGuard.h"
#include "tests/game/core/GameStart.h"
#include "tests/game/maingame/LevelFixture.h"

// Named, not anonymous: the test program compiles its files in batches.
namespace bonus_game_window_test {

using game_test::LevelRun;
using Managers::BonusGame::BonusGameManager;
using Managers::ShopManager::Skin;
using UI::BonusGame::BonusGameItem;
using UI::BonusGame::BonusGameWindow;

auto& Managers() {
  return Managers::ManagersContainer::Instance();
}

// A player with `keys` of `maxKeys` and the `owned` skins (numbers, as the save holds them).
void WriteSave(LevelRun& run, int keys, int maxKeys, const std::string& owned = "[0]",
               int coins = 100) {
  game_test::WriteText(run.engine().platform().persistentDataPath() + "/SavesJson.json",
                       R"({"States": {
    "Managers.SkinSystem.SkinsManager": {
      "$type": "Managers.SkinSystem.SkinsState, Maneworks", "UnlockedSkins": )" +
                           owned + R"(, "LastEquippedSkin": 0},
    "Tallowmere.Managers.CurrencySystem.CurrencyManager": {
      "$type": "Tallowmere.Managers.CurrencySystem.CurrencyManagerState, Maneworks",
      "CurrencyCount": )" + std::to_string(coins) +
                           R"(},
    "Managers.BonusGame.BonusGameManager": {
      "$type": "Managers.BonusGame.BonusGameState, Maneworks", "KeysCount": )" +
                           std::to_string(keys) + R"(, "MaxKeysCount": )" +
                           std::to_string(maxKeys) + "}}}");
}

// The skin chance: none before `minOpened` chests, then `percent` per chest opened.
std::shared_ptr<BonusGameManager::BonusGameData> Data(int minOpened, float percent,
                                                      std::vector<int> coins = {50, 100, 150}) {
  auto data = std::make_shared<BonusGameManager::BonusGameData>();
  data->minChestOpenToUnlockSkin = minOpened;
  data->increasePercentagePerOpen = 1;
  data->toUnlockSkinIncreasePercent = percent;
  data->adsKeysCount = 5;
  data->bonusSkins = {Skin::Unicorn, Skin::Pixel, Skin::Pegasus};
  data->prizeCurrencyValueData = std::move(coins);
  return data;
}

// The game started as a player starts it, then the bonus game as a won level leads to it.
BonusGameWindow* OpenBonusGame(LevelRun& run,
                               std::shared_ptr<BonusGameManager::BonusGameData> data) {
  run.StartAlone();
  if (!run.RunUntilLevel()) return nullptr;
  Managers().GetBonusGameManager()->SetBonusGameData(std::move(data));
  Tallowmere::UI::Loading::LoadingManager::Instance().Load("BonusGame");
  BonusGameWindow* window = nullptr;
  run.RunUntil([&] { return (window = run.engine().FindObjectOfType<BonusGameWindow>()); }, 20);
  run.Frames(2);
  return window;
}

void Press(const engine::Handle<engine::ui::Button>& button) {
  ASSERT_TRUE(button && button->IsInteractable())
      << (button ? button->gameObject().name() : "no button") << " is not on screen";
  button->OnClick.Raise();
}

int Sounds(SoundType type) {
  return SoundManager::Instance().OneShotRequests(type);
}

int RewardedRequests(LevelRun& run) {
  return testing_support::JournalLines(run.engine().platform().persistentDataPath() + "/ads.log",
                                       {"\"call\":\"request rewarded\""});
}

// The coins a chest shows ("+150"), or -1 when it shows none.
int ShownCoins(BonusGameItem& chest) {
  if (!chest.currencyGroup->activeSelf()) return -1;
  const std::string text = chest.currencyCount->text();
  return text.size() > 1 && text[0] == '+' ? std::stoi(text.substr(1)) : -1;
}

struct FieldCase {
  const char* name;
  const char* owned;  // the skins the player owns
  int minOpened;      // chests before a skin may come by chance
  float percent;      // chance per chest opened after that
  int skinAt;         // the chest (1..9) that gives the skin; 0: none does
  bool skinOffered;   // whether the best prize shows a skin
};

class BonusGameField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(BonusGameField, EveryChestOpensOnceAndTheVisitGivesAtMostOneSkin) {
  const FieldCase& tc = GetParam();
  LevelRun run(std::string("bonus-field-") + tc.name);
  WriteSave(run, 9, 9, tc.owned, 100);
  BonusGameWindow* w = OpenBonusGame(run, Data(tc.minOpened, tc.percent));
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->bonusGameItems.size(), 9u);
  auto* currency = Managers().GetCurrencyManager();
  auto* skins = Managers().GetSkinsManager();
  EXPECT_EQ(w->currencyText->text->text(), "100") << "the balance shows from the start";
  EXPECT_EQ(w->bestPrizeGroup->activeSelf(), tc.skinOffered);
  EXPECT_EQ(w->minSkinCount(), tc.skinOffered ? 1 : 0);
  EXPECT_EQ(w->itemBarController->enabledCount(), 3) << "a key lit per key the bar holds";
  EXPECT_TRUE(w->openHint->activeSelf());
  const int moneySounds = Sounds(SoundType::Chest_Money);
  const int skinSounds = Sounds(SoundType::Chest_Skin);
  const std::size_t ownedBefore = skins->GetUnlockedSkins().size();

  int coinsShown = 0;
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE("chest " + std::to_string(i + 1));
    BonusGameItem& chest = *w->bonusGameItems[i];
    EXPECT_FALSE(w->continueKeysGroup->activeSelf()) << "chests are left";
    Press(chest.itemButton);
    EXPECT_TRUE(chest.IsOpened());
    EXPECT_FALSE(chest.treasureGroup->activeSelf());
    EXPECT_FALSE(chest.itemButton->IsInteractable()) << "an open chest is no control";
    const bool skin = i + 1 == tc.skinAt;
    EXPECT_EQ(chest.itemGroup->activeSelf(), skin);
    if (!skin) {
      const int coins = ShownCoins(chest);
      EXPECT_GT(coins, 0) << chest.currencyCount->text();
      coinsShown += coins;
    }
    EXPECT_EQ(Managers().GetBonusGameManager()->GetKeysCount(), 9 - i - 1);
  }
  EXPECT_EQ(currency->CurrencyCount(), 100 + coinsShown) << "the coins shown are the coins given";
  EXPECT_EQ(Sounds(SoundType::Chest_Money) - moneySounds, tc.skinAt ? 8 : 9);
  EXPECT_EQ(Sounds(SoundType::Chest_Skin) - skinSounds, tc.skinAt ? 1 : 0);
  EXPECT_EQ(skins->GetUnlockedSkins().size(), ownedBefore + (tc.skinAt ? 1 : 0));
  if (tc.skinAt) {
    EXPECT_TRUE(skins->IsSkinUnlocked(Skin::Unicorn));
    EXPECT_EQ(skins->GetEquippedSkin(), Skin::Unicorn);
  }
  EXPECT_EQ(w->closedChestCount(), 0);
  EXPECT_EQ(w->minSkinCount(), 0);
  EXPECT_TRUE(w->continueKeysGroup->activeSelf()) << "all open: only the way on";
  EXPECT_FALSE(w->additionalKeysGroup->activeSelf());
  EXPECT_FALSE(w->openHint->activeSelf());
  run.Seconds(1.5);
  EXPECT_EQ(w->currencyText->text->text(), std::to_string(currency->CurrencyCount()));
  EXPECT_EQ(w->coinsPickUpController->flyingCount(), 0) << "every coin landed";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BonusGameField,
    ::testing::Values(
        // No skin by chance: the last closed chest gives it.
        FieldCase{"ninth_gives_the_skin", "[0]", 100, 0, 9, true},
        // Every bonus skin owned: coins every time, the last chest too, though every draw says
        // skin.
        FieldCase{"every_bonus_skin_owned", "[0, 13, 14, 16]", 0, 200, 0, false},
        // Every draw says skin: the first chest gives it, the draws after it give coins.
        FieldCase{"skin_first_then_coins", "[0]", 0, 200, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Out of keys, the field waits: a chest takes no press, an advert brings keys up to the limit
// (one advert however often pressed), and the chests open again.
TEST(BonusGameWindow, OutOfKeysAnAdvertBringsKeysUpToTheLimit) {
  LevelRun run("bonus-out-of-keys");
  WriteSave(run, 3, 3);
  BonusGameWindow* w = OpenBonusGame(run, Data(100, 0));
  ASSERT_NE(w, nullptr);
  auto* bonus = Managers().GetBonusGameManager();
  for (int i = 0; i < 3; ++i) Press(w->bonusGameItems[i]->itemButton);
  EXPECT_EQ(bonus->GetKeysCount(), 0);
  EXPECT_TRUE(w->additionalKeysGroup->activeSelf());
  EXPECT_FALSE(w->continueKeysGroup->activeSelf());
  EXPECT_FALSE(w->openHint->activeSelf());
  Press(w->bonusGameItems[3]->itemButton);
  EXPECT_FALSE(w->bonusGameItems[3]->IsOpened()) << "no key, no chest";
  EXPECT_EQ(w->closedChestCount(), 6);

  const int keySounds = Sounds(SoundType::Key);
  Press(w->additionalKeysButton);
  w->additionalKeysButton->OnClick.Raise();
  ASSERT_TRUE(run.RunUntil([&] { return bonus->GetKeysCount() > 0; }, 30));
  run.Frames(2);
  EXPECT_EQ(RewardedRequests(run), 1);
  EXPECT_EQ(bonus->GetKeysCount(), 3) << "five keys offered, three held at most";
  EXPECT_EQ(Sounds(SoundType::Key) - keySounds, 1);
  EXPECT_EQ(w->itemBarController->enabledCount(), 3);
  EXPECT_FALSE(w->additionalKeysGroup->activeSelf());
  EXPECT_TRUE(w->openHint->activeSelf());
  Press(w->bonusGameItems[3]->itemButton);
  EXPECT_TRUE(w->bonusGameItems[3]->IsOpened());
  EXPECT_EQ(bonus->GetKeysCount(), 2);
  EXPECT_FALSE(Ads::InterstitialLauncher::InterstitialRequired());
}

TEST(BonusGameWindow, AFailedKeyAdvertLeavesTheOfferAsItWas) {
  LevelRun run("bonus-key-advert-failed");
  game_test::WriteText(run.engine().platform().persistentDataPath() + "/sim.json",
                       R"({"formats": {"rewarded": {"fill": 0}}})");
  WriteSave(run, 1, 3);
  BonusGameWindow* w = OpenBonusGame(run, Data(100, 0));
  ASSERT_NE(w, nullptr);
  Press(w->bonusGameItems[0]->itemButton);
  Press(w->additionalKeysButton);
  ASSERT_TRUE(run.RunUntil([&] { return !w->advertPending(); }, 30));
  run.Seconds(1);
  EXPECT_EQ(Managers().GetBonusGameManager()->GetKeysCount(), 0);
  EXPECT_TRUE(w->additionalKeysGroup->activeSelf());
  EXPECT_TRUE(w->missAdditionalButton->IsInteractable());
}

// Leaving at once keeps the keys (so the next won level leads here again), counts one visit
// however fast the button is pressed, and asks for an interstitial after the load.
TEST(BonusGameWindow, LeavingWithKeysKeepsThemAndCountsOneVisit) {
  LevelRun run("bonus-leave-with-keys");
  WriteSave(run, 3, 3);
  BonusGameWindow* w = OpenBonusGame(run, Data(100, 0));
  ASSERT_NE(w, nullptr);
  auto* bonus = Managers().GetBonusGameManager();
  Press(w->exitButton);
  w->exitButton->OnClick.Raise();
  w->continueButton->OnClick.Raise();
  EXPECT_TRUE(Ads::InterstitialLauncher::InterstitialRequired());
  Game::MainGame::MainGameController* level = nullptr;
  ASSERT_TRUE(run.RunUntil(
      [&] {
        level = run.engine().FindObjectOfType<Game::MainGame::MainGameController>();
        return level && level->levelReady();
      },
      20));
  EXPECT_EQ(run.engine().FindObjectOfType<BonusGameWindow>(), nullptr);
  EXPECT_EQ(bonus->GetKeysCount(), 3);
  EXPECT_TRUE(bonus->NeedOpenBonusGame());
  EXPECT_EQ(bonus->State.GameStartCounter, 1);
  const std::string save =
      game_test::ReadText(run.engine().platform().persistentDataPath() + "/SavesJson.json");
  EXPECT_NE(save.find("\"GameStartCounter\": 1"), std::string::npos) << save;
}

// An open chest pressed again, and a chest with nothing left to give, take no key.
TEST(BonusGameWindow, ChestsThatCannotGiveTakeNoKey) {
  LevelRun run("bonus-nothing-to-give");
  WriteSave(run, 3, 3);
  // No coin prizes at all: the visit's skin is the only thing a chest can hold.
  BonusGameWindow* w = OpenBonusGame(run, Data(100, 0, {}));
  ASSERT_NE(w, nullptr);
  auto* bonus = Managers().GetBonusGameManager();
  BonusGameItem& first = *w->bonusGameItems[0];
  Press(first.itemButton);
  EXPECT_TRUE(first.itemGroup->activeSelf()) << "the skin in place of coins there are none of";
  EXPECT_EQ(bonus->GetKeysCount(), 2);
  first.itemButton->OnClick.Raise();  // a press on the open chest, as fast as the first
  w->OnItemClick(&first);
  EXPECT_EQ(bonus->GetKeysCount(), 2);
  EXPECT_EQ(w->closedChestCount(), 8);
  Press(w->bonusGameItems[1]->itemButton);
  EXPECT_FALSE(w->bonusGameItems[1]->IsOpened()) << "nothing left to give: it stays closed";
  EXPECT_EQ(bonus->GetKeysCount(), 2);
  EXPECT_EQ(bonus->State.ChestOpenCounterToUnlockSkin, 0) << "counted only for the skin's chest";
}

// The field answers every way a player has: a tap on a chest, the keyboard's focus and Enter,
// the gamepad's south button; an open chest is skipped by the focus.
TEST(BonusGameWindow, ChestsOpenByTapKeyboardAndGamepad) {
  LevelRun run("bonus-inputs");
  WriteSave(run, 3, 3);
  BonusGameWindow* w = OpenBonusGame(run, Data(100, 0));
  ASSERT_NE(w, nullptr);
  run.Seconds(0.6);  // past the show fade
  auto* canvasObject = run.engine().Find("BonusGameCanvas");
  ASSERT_NE(canvasObject, nullptr);
  const float k = canvasObject->GetComponent<engine::ui::Canvas>()->scaleFactor();
  auto& input = run.engine().input();
  auto key = [&](engine::Key which) {
    input.PressKey(which);
    run.Frames(1);
    input.ReleaseKey(which);
    run.Frames(1);
  };
  auto& ui = engine::ui::UiSystem::Of(run.engine());
  key(engine::Key::Tab);
  EXPECT_EQ(ui.focused(), w->exitButton.Get()) << "the way out comes first";
  key(engine::Key::Right);
  EXPECT_EQ(ui.focused(), w->bonusGameItems[0]->itemButton.Get());
  key(engine::Key::Enter);
  EXPECT_TRUE(w->bonusGameItems[0]->IsOpened());
  EXPECT_EQ(ui.focused(), w->bonusGameItems[1]->itemButton.Get()) << "on to the next chest";
  key(engine::Key::Down);
  EXPECT_EQ(ui.focused(), w->bonusGameItems[2]->itemButton.Get());
  key(engine::Key::GamepadSouth);
  EXPECT_TRUE(w->bonusGameItems[2]->IsOpened());
  EXPECT_EQ(ui.focused(), w->bonusGameItems[3]->itemButton.Get());
  key(engine::Key::Up);
  key(engine::Key::Up);
  EXPECT_EQ(ui.focused(), w->exitButton.Get()) << "the open chests are skipped";

  const auto* rect = w->bonusGameItems[4]->GetComponent<engine::ui::Rect>();
  const glm::vec2 centre = (rect->canvasMin + rect->canvasMax) * 0.5f;
  input.PointerPress(centre * k);
  run.Frames(1);
  input.PointerRelease(centre * k);
  run.Frames(1);
  EXPECT_TRUE(w->bonusGameItems[4]->IsOpened());
  EXPECT_EQ(Managers().GetBonusGameManager()->GetKeysCount(), 0);
  EXPECT_EQ(w->closedChestCount(), 6);
}

// The bot in the bonus game as a player: a chest a key, the advert for more keys once, the
// decline the next time the keys run out, then on to the next level, counted once.
TEST(BonusGameBot, OpensItsChestsTakesOneKeyAdvertAndGoesOn) {
  LevelRun run("bonus-bot");
  WriteSave(run, 3, 3);
  auto& bot = run.Start(2);
  run.RunUntilDone(200);
  ASSERT_EQ(bot.lines().size(), 2u);
  EXPECT_EQ(bot.lines()[0].rfind("level 1: victory after ", 0), 0u) << bot.lines()[0];
  EXPECT_EQ(bot.lines()[1].rfind("level 2: ", 0), 0u) << bot.lines()[1];
  const auto& presses = bot.presses();
  const auto chests = std::count_if(presses.begin(), presses.end(),
                                    [](const std::string& p) { return p.rfind("Chest", 0) == 0; });
  EXPECT_EQ(chests, 6) << "three keys, then three more by the advert";
  EXPECT_EQ(std::count(presses.begin(), presses.end(), "MoreKeysButton"), 1);
  EXPECT_EQ(std::count(presses.begin(), presses.end(), "NoMoreKeysButton"), 1);
  auto* bonus = Managers().GetBonusGameManager();
  EXPECT_EQ(bonus->State.GameStartCounter, 1);
  EXPECT_GE(RewardedRequests(run), 2) << "the victory's reward and the keys";
}

}  // namespace bonus_game_window_test
