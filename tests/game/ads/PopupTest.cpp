// The countdown popup before a rewarded interstitial, alone and in front of its advert.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ads/AdsFixture.h"
#include "game/ads/admob/RewardedInterAdPopup.h"
#include "support/LogGuard.h"

using ads_test::AdsWorld;
using AdsProviders::AdmobAds::RewardedInterAdPopup;

namespace {

// Opens the popup straight from its template, without a provider or an advert behind it. The
// callbacks store the game time in the caller's variables, so a value still at -1 means that
// action never ran. The returned reference is good only until the popup removes itself after
// closing.
RewardedInterAdPopup& OpenPopup(AdsWorld& w, int seconds, double& completedAt,
                                double& cancelledAt) {
  auto* copy = w.engine().templates().Instantiate(RewardedInterAdPopup::kTemplateName);
  auto& popup = *copy->GetComponent<RewardedInterAdPopup>();
  popup.Init(AdsSystem::TextLocalizationKeys{}, seconds)
      .OnTimerComplete([&w, &completedAt] { completedAt = w.gameTime(); })
      .OnPopupCanceled([&w, &cancelledAt] { cancelledAt = w.gameTime(); });
  return popup;
}

TEST(RewardedPopup, CountsDownOneSecondApartAndEndsAfterItsAnimations) {
  AdsWorld w("ads-popup-countdown");
  double completedAt = -1, cancelledAt = -1;
  const double opened = w.gameTime();
  auto& popup = OpenPopup(w, 3, completedAt, cancelledAt);
  // A handle rather than a reference, because the text can be destroyed with the popup while the
  // wait below still reads it.
  engine::Handle<engine::ui::Text> counter = popup._counterText;
  std::vector<std::pair<double, std::string>> shown;
  ASSERT_TRUE(w.RunUntil(
      [&] {
        // Notes a text only when it differs from the last one, so each step of the countdown gives
        // one entry with the time it was first seen.
        if (auto* c = counter.Get(); c && (shown.empty() || shown.back().second != c->text()))
          shown.push_back({w.gameTime() - opened, c->text()});
        return completedAt >= 0;
      },
      10));
  // Exactly three texts: no placeholder before the 3 and no zero after the 1.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].second, "Video in 3...");
  EXPECT_EQ(shown[1].second, "Video in 2...");
  EXPECT_EQ(shown[2].second, "Video in 1...");
  EXPECT_NEAR(shown[2].first - shown[1].first, 1.0, 0.02);
  // Opening 0.25 s, three seconds, closing 0.15 s.
  EXPECT_NEAR(completedAt - opened, 3.4, 0.05);
  EXPECT_LT(cancelledAt, 0);
  // Leaves a little time for the closed popup to be removed.
  w.Frames(2);
  EXPECT_EQ(w.engine().FindObjectOfType<RewardedInterAdPopup>(), nullptr);
}

// Zero and negative seconds behave alike: only the animations remain, 0.25 s + 0.15 s = 0.4 s, and
// it ends as completed, not as cancelled.
TEST(RewardedPopup, NoCountdownClosesRightAfterOpening) {
  for (int seconds : {0, -2}) {
    AdsWorld w("ads-popup-zero");
    double completedAt = -1, cancelledAt = -1;
    const double opened = w.gameTime();
    OpenPopup(w, seconds, completedAt, cancelledAt);
    ASSERT_TRUE(w.RunUntil([&] { return completedAt >= 0; }, 5));
    EXPECT_NEAR(completedAt - opened, 0.4, 0.05) << seconds;
    EXPECT_LT(cancelledAt, 0);
  }
}

TEST(RewardedPopup, CancellingDuringTheCountdownRunsOnlyTheCancelAction) {
  AdsWorld w("ads-popup-cancel");
  double completedAt = -1, cancelledAt = -1;
  auto& popup = OpenPopup(w, 3, completedAt, cancelledAt);
  // Past the 0.25 s opening and 1.25 s into the countdown, with 1.75 s left.
  w.Seconds(1.5);
  const double pressed = w.gameTime();
  popup.Cancel();
  popup.Cancel();  // inert while closing
  // Longer than the rest of the countdown, so a timer that survived the cancel would have
  // completed by now.
  w.Seconds(5);
  // The cancel action runs after the closing animation, not at the press.
  EXPECT_NEAR(cancelledAt - pressed, 0.15, 0.04);
  EXPECT_LT(completedAt, 0);
}

TEST(RewardedInterstitial, ThePopupLeadsToTheAdvertAndItsReward) {
  AdsWorld w("ads-rewarded-inter", ads_test::QuickViewer());
  // The rewarded interstitial may not exist yet in the first frames, so the pointer is checked
  // before its state.
  ASSERT_TRUE(w.RunUntil([&] {
    return w.admob()->rewardedInterstitial() && w.admob()->rewardedInterstitial()->loaded();
  }));
  w.Seconds(16);  // past the start's pacing
  // Every callback leaves its word here, so comparing the whole list also catches a second or an
  // unwanted call.
  std::vector<std::string> heard;
  w.service().ShowRewardedInterstitialAd([&](AdsSystem::Reward) { heard.push_back("earned"); },
                                         [&] { heard.push_back("cancelled"); },
                                         [&] { heard.push_back("not available"); });
  // The popup is already there when the call returns, before any frame has run.
  ASSERT_NE(w.engine().FindObjectOfType<RewardedInterAdPopup>(), nullptr);
  // The game runs until the advert really shows.
  w.Seconds(2);
  EXPECT_EQ(w.engine().time().timeScale(), 1.0f);
  EXPECT_FALSE(w.service().IsShowing());
  ASSERT_TRUE(w.RunUntil([&] { return w.overlay() != nullptr; }, 5));
  EXPECT_EQ(w.engine().time().timeScale(), 0.0f);
  ASSERT_TRUE(w.RunUntil([&] { return !w.overlay(); }, 20));
  EXPECT_EQ(heard, std::vector<std::string>{"earned"});
  EXPECT_EQ(w.engine().time().timeScale(), 1.0f);
  // Within the pacing interval: nothing at all, no callback.
  w.service().ShowRewardedInterstitialAd([&](AdsSystem::Reward) { heard.push_back("earned"); },
                                         [&] { heard.push_back("cancelled"); },
                                         [&] { heard.push_back("not available"); });
  // Gives a late callback or a late popup time to appear before both are ruled out.
  w.Seconds(5);
  EXPECT_EQ(heard, std::vector<std::string>{"earned"});
  EXPECT_EQ(w.engine().FindObjectOfType<RewardedInterAdPopup>(), nullptr);
  // The refusal is silent for the caller, so the journal is where it can be seen.
  EXPECT_EQ(w.Count("ads", "request rewardedInterstitial", "blocked by pacing"), 1u);
}

}  // namespace
