// Buying skins in the shop as a player does: the coin purchase through the roulette (one locked
// skin, none, two, many), too few coins, the advert purchase and its failures, the roll's timing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/core/CustomToast.h"
#include "game/sound/SoundManager.h"
#include "support/LogGuard.h"
#include "tests/game/menus/shop/ShopFixture.h"

using namespace shop_test;

namespace {

bool Owned(ShopRun& run, Skin s) {
  return run.skins().IsSkinUnlocked(s);
}

// The skin shows selected wherever it has a slot, and no other slot of any panel does.
void ExpectSelectedEverywhere(ShopRun& run, Skin skin) {
  for (auto* panel : run.window().panels()) {
    if (!panel) continue;
    for (auto& handle : panel->slots) {
      auto* slot = handle.Get();
      ASSERT_NE(slot, nullptr);
      if (slot->skin == skin)
        EXPECT_EQ(slot->look(), SlotLook::Selected) << slot->gameObject().name();
      else
        EXPECT_NE(slot->look(), SlotLook::Selected) << slot->gameObject().name();
    }
  }
}

int OneShots(SoundType type) {
  return SoundManager::Instance().OneShotRequests(type);
}

bool LoopPlaying() {
  auto* source = SoundManager::Instance().SourceOf(SoundType::RouletteLoop);
  // Stopping a persistent sound silences its source.
  return source && source->isPlaying() && source->volume() > 0;
}

}  // namespace

TEST(ShopPurchase, TheLastLockedSkinIsGrantedAtOnceForABalanceEqualToThePrice) {
  ShopRun run("shop-last", {1000, AllShopSkinsBut({Skin::Giraffe}), Skin::Zebra});
  ASSERT_TRUE(run.Open());
  auto& panel = run.panel();
  ASSERT_TRUE(panel.purchaseButtonsGroup->activeSelf());
  EXPECT_EQ(panel.purchasePriceValueText->text(), "1000");
  EXPECT_EQ(panel.adRewardValueText->text(), "+100");
  EXPECT_EQ(run.red().SlotOf(Skin::Giraffe)->look(), SlotLook::Locked);
  const int buys = OneShots(SoundType::Shop_Buy), newSkins = OneShots(SoundType::New_Skin);

  ASSERT_TRUE(Press(run, panel.purchaseButton.Get()));
  // Granted within the press: no roll, no roulette sound.
  EXPECT_TRUE(Owned(run, Skin::Giraffe));
  EXPECT_EQ(run.skins().GetEquippedSkin(), Skin::Giraffe);
  EXPECT_EQ(run.currency().CurrencyCount(), 0);
  EXPECT_FALSE(panel.busy());
  EXPECT_FALSE(run.roulette().rolling());
  EXPECT_EQ(SoundManager::Instance().SourceOf(SoundType::RouletteLoop), nullptr)
      << "the roulette's loop never started";
  EXPECT_EQ(OneShots(SoundType::Shop_Buy), buys + 1);
  EXPECT_EQ(OneShots(SoundType::New_Skin), newSkins + 1);
  EXPECT_FALSE(panel.purchaseButtonsGroup->activeSelf()) << "nothing is left to buy";
  EXPECT_TRUE(panel.everythingOwnedNotice->activeInHierarchy());
  EXPECT_FALSE(run.roulette().raycastBlockPanel->activeSelf());
  ExpectSelectedEverywhere(run, Skin::Giraffe);
  run.Frames(2);
  EXPECT_EQ(run.window().currencyText->target(), 0);
  // Saved: owned, equipped, paid for.
  const auto save = nlohmann::json::parse(run.save())["States"];
  const auto& skins = save["Managers.SkinSystem.SkinsManager"];
  EXPECT_EQ(skins["LastEquippedSkin"], static_cast<int>(Skin::Giraffe));
  EXPECT_NE(std::find(skins["UnlockedSkins"].begin(), skins["UnlockedSkins"].end(),
                      static_cast<int>(Skin::Giraffe)),
            skins["UnlockedSkins"].end());
  EXPECT_EQ(save["Tallowmere.Managers.CurrencySystem.CurrencyManager"]["CurrencyCount"], 0);
}

TEST(ShopPurchase, WithEveryShopSkinOwnedTheButtonsAreHiddenAndNothingIsChargedOrAsked) {
  ShopRun run("shop-none", {5000, AllShopSkinsBut({}), Skin::Pony});
  ASSERT_TRUE(run.Open());
  auto& panel = run.panel();
  EXPECT_FALSE(panel.purchaseButtonsGroup->activeSelf()) << "hidden from the start";
  EXPECT_TRUE(panel.everythingOwnedNotice->activeInHierarchy());
  // Even reached by a script, neither purchase charges, asks an advert or starts a roll.
  panel.OnPurchaseButton();
  panel.OnAdsButton();
  EXPECT_FALSE(run.roulette().PurchaseRandomSkin()) << "an empty pick starts nothing";
  run.Seconds(1);
  EXPECT_EQ(run.currency().CurrencyCount(), 5000);
  EXPECT_EQ(run.RewardedShown(), 0);
  EXPECT_FALSE(panel.busy());
  EXPECT_FALSE(run.roulette().raycastBlockPanel->activeSelf());
  EXPECT_EQ(run.skins().GetEquippedSkin(), Skin::Pony);
}

TEST(ShopPurchase, TooFewCoinsShowTheToastAndChargeNothing) {
  ShopRun run("shop-poor", {999, {Skin::Default}, Skin::Default});
  ASSERT_TRUE(run.Open());
  auto* toast = run.engine().FindObjectOfType<CustomToast>();
  ASSERT_NE(toast, nullptr);
  ASSERT_TRUE(Press(run, run.panel().purchaseButton.Get()));
  EXPECT_TRUE(toast->showing());
  EXPECT_EQ(toast->text->text(), "Not enough coins!");
  EXPECT_FALSE(run.panel().busy());
  EXPECT_FALSE(run.roulette().rolling());
  run.Seconds(2);
  EXPECT_EQ(run.currency().CurrencyCount(), 999);
  EXPECT_EQ(run.skins().GetUnlockedSkins().size(), 1u);
  EXPECT_TRUE(run.panel().purchaseButtonsGroup->activeSelf());
}

TEST(ShopPurchase, TwoCandidatesAlternateEveryMoveAndTheWinnerEndsOwnedEquippedAndSelected) {
  ShopRun run("shop-two", {2500, AllShopSkinsBut({Skin::Lion, Skin::Sheep}), Skin::Zebra});
  ASSERT_TRUE(run.Open());
  auto& roulette = run.roulette();
  roulette.stepCount = 9;
  roulette.stepDelay = 0.1f;
  roulette.stepAccelerationSpeed = 0;
  // Pressed twice at once: one purchase.
  ASSERT_TRUE(Press(run, run.panel().purchaseButton.Get()));
  run.panel().OnPurchaseButton();
  EXPECT_EQ(run.currency().CurrencyCount(), 1500);
  EXPECT_TRUE(run.panel().busy());
  EXPECT_TRUE(LoopPlaying());
  // The overlay lies over every control while the roll runs (from the next layout on).
  run.Frames(1);
  EXPECT_EQ(run.WidgetOver(run.window().exitButton->gameObject()),
            roulette.raycastBlockPanel.Get());
  EXPECT_FALSE(Press(run, run.window().exitButton.Get()));

  std::vector<Skin> lit;
  int steps = 0;
  ASSERT_TRUE(run.RunUntil([&] {
    if (roulette.performedSteps() != steps) {
      steps = roulette.performedSteps();
      auto* slot = roulette.highlighted();
      if (!slot) return true;
      lit.push_back(slot->skin);
      EXPECT_EQ(slot->look(), SlotLook::Selected);
      // The one lit before went back to its locked look.
      for (Skin s : {Skin::Lion, Skin::Sheep})
        if (s != slot->skin) {
          EXPECT_EQ(run.red().SlotOf(s)->look(), SlotLook::Locked);
        }
    }
    return !roulette.rolling();
  }));
  ASSERT_EQ(lit.size(), 9u);
  for (std::size_t i = 1; i < lit.size(); ++i) EXPECT_NE(lit[i], lit[i - 1]) << "move " << i;
  const Skin winner = lit.back();
  const Skin other = winner == Skin::Lion ? Skin::Sheep : Skin::Lion;
  EXPECT_TRUE(Owned(run, winner));
  EXPECT_FALSE(Owned(run, other));
  EXPECT_EQ(run.skins().GetEquippedSkin(), winner);
  EXPECT_FALSE(run.panel().busy());
  EXPECT_FALSE(LoopPlaying());
  EXPECT_FALSE(roulette.raycastBlockPanel->activeSelf());
  EXPECT_EQ(run.red().SlotOf(other)->look(), SlotLook::Locked);
  ExpectSelectedEverywhere(run, winner);
  EXPECT_TRUE(run.panel().purchaseButtonsGroup->activeSelf()) << "one skin is left";
  EXPECT_FALSE(run.panel().everythingOwnedNotice->activeSelf());
  EXPECT_EQ(run.currency().CurrencyCount(), 1500);
}

TEST(ShopPurchase, WithNoStepsNothingIsLitDuringTheRollAndTheFirstPickWinsAfterItsBlinks) {
  ShopRun run("shop-nosteps", {1000, {Skin::Default}, Skin::Default});
  ASSERT_TRUE(run.Open());
  auto& roulette = run.roulette();
  roulette.stepCount = 0;
  roulette.pingCount = 2;
  roulette.pingDelay = 0.4f;
  ASSERT_TRUE(Press(run, run.panel().purchaseButton.Get()));
  auto* first = roulette.highlighted();
  ASSERT_NE(first, nullptr);
  const Skin pick = first->skin;
  EXPECT_EQ(first->look(), SlotLook::Locked) << "the first pick is not lit";
  // Blinks: lit for half a blink, then the owned look, twice; then granted.
  int changes = 0;
  SlotLook last = first->look();
  const double start = run.time();
  ASSERT_TRUE(run.RunUntil([&] {
    for (auto& slot : run.red().slots)
      if (slot->skin != pick) {
        EXPECT_EQ(slot->look(), SlotLook::Locked);
      }
    if (roulette.rolling() && first->look() != last) {
      last = first->look();
      ++changes;
    }
    return !roulette.rolling();
  }));
  // The last blink ends in the frame of the grant, which selects the winner for good.
  EXPECT_EQ(changes, 3);
  // Four half blinks of 0.2 s; each wait ends on a frame boundary.
  EXPECT_NEAR(run.time() - start, 0.8, 4.5 / 60);
  EXPECT_EQ(run.skins().GetEquippedSkin(), pick);
  ExpectSelectedEverywhere(run, pick);
}

// The k-th move comes stepDelay - (k - 1) x stepAccelerationSpeed after the one before, never
// sooner than the next frame when that is zero or less.
TEST(ShopPurchase, EachMoveWaitsTheStepLessTheAccelerationSoFarClampedAtZero) {
  struct Case {
    float delay, acceleration;
    int steps;
  };
  for (const Case c :
       {Case{0.5f, 0.1f, 4}, Case{0.2f, 0.1f, 5}, Case{0.1f, -0.05f, 3}, Case{-0.3f, 0.0f, 3}}) {
    SCOPED_TRACE(testing::Message() << "delay " << c.delay << ", acceleration " << c.acceleration);
    ShopRun run("shop-timing", {1000, {Skin::Default}, Skin::Default});
    ASSERT_TRUE(run.Open());
    auto& roulette = run.roulette();
    roulette.stepCount = c.steps;
    roulette.stepDelay = c.delay;
    roulette.stepAccelerationSpeed = c.acceleration;
    roulette.pingCount = 1;
    roulette.pingDelay = 0.2f;
    ASSERT_TRUE(Press(run, run.panel().purchaseButton.Get()));
    std::vector<double> at{run.time()};
    std::vector<double> waits{roulette.currentStepWait()};
    ASSERT_TRUE(run.RunUntil([&] {
      if (roulette.performedSteps() > static_cast<int>(at.size()) - 1) {
        at.push_back(run.time());
        waits.push_back(roulette.currentStepWait());
      }
      return !roulette.rolling();
    }));
    ASSERT_EQ(static_cast<int>(at.size()) - 1, c.steps);
    for (int k = 1; k <= c.steps; ++k) {
      const double wait = std::max(0.0, static_cast<double>(c.delay - (k - 1) * c.acceleration));
      // Waits end on frame boundaries; a zero wait still takes its frame.
      EXPECT_NEAR(at[k] - at[k - 1], std::max(wait, 1.0 / 60), 1.5 / 60) << "move " << k;
      EXPECT_NEAR(waits[k - 1], wait, 1e-6) << "the wait asked for before move " << k;
    }
    EXPECT_FALSE(run.panel().busy());
  }
}

TEST(ShopPurchase, TheAdvertGrantsARandomLockedSkinAndItsBonusCoins) {
  ShopRun run("shop-advert", {40, {Skin::Default}, Skin::Default});
  ASSERT_TRUE(run.Open());
  auto& panel = run.panel();
  auto& roulette = run.roulette();
  roulette.stepCount = 6;
  roulette.stepDelay = 0.05f;
  ASSERT_TRUE(Press(run, panel.adsPurchaseButton.Get()));
  panel.OnAdsButton();  // a second press while the advert opens
  EXPECT_TRUE(panel.busy());
  int flown = 0;
  ASSERT_TRUE(run.RunUntil(
      [&] {
        if (auto* coins = run.window().coinsPickUpController.Get())
          flown = std::max(flown, coins->flyingCount());
        return !panel.busy();
      },
      60));
  EXPECT_EQ(run.RewardedShown(), 1);
  EXPECT_EQ(run.currency().CurrencyCount(), 140);
  EXPECT_GT(flown, 0) << "the bonus coins fly in";
  const auto& owned = run.skins().GetUnlockedSkins();
  ASSERT_EQ(owned.size(), 2u);
  const auto shop = ShopSkins();
  EXPECT_NE(std::find(shop.begin(), shop.end(), owned[1]), shop.end());
  EXPECT_EQ(run.skins().GetEquippedSkin(), owned[1]);
  ExpectSelectedEverywhere(run, owned[1]);
  run.Seconds(1.5);
  EXPECT_EQ(run.window().currencyText->text->text(), "140") << "the balance counted up";
}

// An advert that brings no reward leaves the panel free and charges and grants nothing: closed
// early (a skip with AdMob, a failure with Yandex), failing to present, or none to be had.
TEST(ShopPurchase, AnAdvertWithoutItsRewardFreesThePanelAndGrantsNothing) {
  struct Case {
    const char* name;
    std::string sim;
    const char* language;
  };
  const std::string early =
      R"({"formats": {"rewarded": {"earlyClose": true, "earlyCloseAfter": 1}}})";
  for (const Case& c :
       {Case{"closed early, AdMob", early, "en"}, Case{"closed early, Yandex", early, "ru"},
        Case{"fails to present", R"({"formats": {"rewarded": {"showFailure": true}}})", "en"},
        Case{"none to be had", R"({"formats": {"rewarded": {"fill": 0}}})", "en"}}) {
    SCOPED_TRACE(c.name);
    ShopRun run("shop-advert-fails", {1200, {Skin::Default}, Skin::Default}, c.sim, c.language);
    ASSERT_TRUE(run.Open());
    auto& panel = run.panel();
    ASSERT_TRUE(Press(run, panel.adsPurchaseButton.Get()));
    ASSERT_TRUE(run.RunUntil([&] { return !panel.busy(); }, 60));
    run.Seconds(1);
    EXPECT_EQ(run.currency().CurrencyCount(), 1200);
    EXPECT_EQ(run.skins().GetUnlockedSkins().size(), 1u);
    EXPECT_FALSE(run.roulette().rolling());
    EXPECT_TRUE(panel.purchaseButtonsGroup->activeSelf());
    // Free again: the coin purchase is taken.
    ASSERT_TRUE(Press(run, panel.purchaseButton.Get()));
    EXPECT_EQ(run.currency().CurrencyCount(), 200);
  }
}
