// The service's provider choice, the rewarded-video result contract, the first-load rule of the
// interstitial launcher and the start's wait for the provider.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/ads/AdsFixture.h"
#include "game/startup/LoadingManager.h"
#include "support/LogGuard.h"

using ads_test::AdsWorld;
using ads_test::WorldOptions;
using AdsSystem::InterstitialType;

namespace {

// One row of the provider table: the device language, the templates left configured and the
// network expected from them.
struct ChoiceCase {
  const char* language;
  bool withAdmob, withYandex;
  const char* network;  // nullptr: no provider
};

class ProviderChoice : public ::testing::TestWithParam<ChoiceCase> {};

// Yandex is chosen when the language is Russian and its template is present; otherwise AdMob is,
// if configured. So "ru" without Yandex falls back to AdMob, while "de" with Yandex alone ends
// with no provider at all.
TEST_P(ProviderChoice, FollowsTheSystemLanguageAndTheConfiguredTemplates) {
  const ChoiceCase c = GetParam();
  AdsWorld w("ads-choice", {}, WorldOptions{c.language, c.withAdmob, c.withYandex, {}});
  if (!c.network) {
    EXPECT_EQ(w.service().provider(), nullptr);
    // Without a provider to ask, the service still answers with a height of 50.
    EXPECT_FLOAT_EQ(w.service().AdBannerHeight(), 50);
    EXPECT_FALSE(w.service().IsInitialized());
    // The expected error is announced before the call that logs it.
    testing_support::ExpectLogError("[AdsService] _adsProvider is Null");
    EXPECT_FALSE(w.service().ShowAppOpenAds());
    // The rest of the test reads through the provider pointer, which is null in this case.
    return;
  }
  ASSERT_NE(w.service().provider(), nullptr);
  EXPECT_STREQ(w.service().provider()->NetworkName(), c.network);
  // The choice is made once: a later language has no effect.
  ads_test::EnvGuard later("HORSEGAME_LANGUAGE", std::string(c.language) == "ru" ? "en" : "ru");
  // For "en" with both templates the language now reads "ru", which would select Yandex if the
  // choice were made afresh.
  w.service().InitializeProvider();
  EXPECT_STREQ(w.service().provider()->NetworkName(), c.network);
  // Counts provider objects in the engine, which also catches a second one created without the
  // service pointing to it.
  EXPECT_EQ(w.engine().FindObjectsOfType<AdsSystem::AdsProviderBase>(true).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProviderChoice,
                         ::testing::Values(ChoiceCase{"ru", true, true, "yandex"},
                                           ChoiceCase{"en", true, true, "admob"},
                                           ChoiceCase{"ru", true, false, "admob"},
                                           ChoiceCase{"de", false, true, nullptr}),
                         [](const auto& info) {
                           // Gives names such as ru_yandex and ru_admob. Test names must be
                           // unique, and the language alone would repeat "ru".
                           return std::string(info.param.language) + "_" +
                                  (info.param.network ? info.param.network : "none");
                         });

TEST(AdsService, ASecondServiceDestroysItselfAndMakesNoProvider) {
  AdsWorld w("ads-second");
  AdsSystem::AdsService& first = w.service();
  auto& copy = w.engine().CreateObject("LaterScene").AddComponent<AdsSystem::AdsService>();
  // With a template set, the copy has what it needs to make a provider, so the count of one below
  // depends on it giving way to the first service.
  copy._admobAdsControllerTemplate = AdsProviders::AdmobAds::AdmobController::kTemplateName;
  // Lets the removal take effect; the copy is gone afterwards, so its reference must not be used
  // from here on.
  w.Frames(2);
  EXPECT_EQ(w.engine().FindObjectsOfType<AdsSystem::AdsService>(true).size(), 1u);
  EXPECT_EQ(&w.service(), &first);
  EXPECT_EQ(w.engine().FindObjectsOfType<AdsSystem::AdsProviderBase>(true).size(), 1u);
}

TEST(AdsService, WithNoProviderARewardedRequestHearsAFailure) {
  AdsWorld w("ads-no-provider", {}, WorldOptions{"en", false, false, {}});
  testing_support::ExpectLogError("[AdsService] _adsProvider is Null");
  std::vector<std::string> heard;
  // The three callbacks are for any result, success and failure, in that order. Failure alone is
  // heard, and at once: no frame runs between the request and the check.
  w.service().ShowRewardedVideo([&] { heard.push_back("any"); },
                                [&] { heard.push_back("success"); },
                                [&] { heard.push_back("failed"); });
  EXPECT_EQ(heard, std::vector<std::string>{"failed"});
}

TEST(AdsService, BeforeInitialisationARewardedRequestFailsWithoutAnyResult) {
  Device::SimSettings offline;
  // With no network at the start the provider exists but stays uninitialised, so this request
  // fails for another reason than a missing provider.
  offline.network.atStart = Device::NetworkKind::None;
  AdsWorld w("ads-before-init", offline);
  w.Seconds(3);
  ASSERT_FALSE(w.service().IsInitialized());
  std::vector<std::string> heard;
  w.service().ShowRewardedVideo([&] { heard.push_back("any"); },
                                [&] { heard.push_back("success"); },
                                [&] { heard.push_back("failed"); });
  EXPECT_EQ(heard, std::vector<std::string>{"failed"});
}

TEST(AdsService, TheStartWaitsForTheProviderOnlyUntilItsTimeOut) {
  Device::SimSettings offline;
  offline.network.atStart = Device::NetworkKind::None;
  AdsWorld w("ads-start-timeout", offline);
  struct Waiter : engine::Component {
    bool done = false;
    double at = 0;
    // Resumed by the engine's frames; the time is noted in the frame in which the wait ends.
    engine::Routine Wait(AdsSystem::AdsService& s) {
      co_await s.WaitForInitialization(5);
      done = true;
      at = engine().time().unscaledTime();
    }
  };
  auto& waiter = w.engine().CreateObject("Waiter").AddComponent<Waiter>();
  const double started = w.realTime();
  waiter.StartCoroutine(waiter.Wait(w.service()));
  // The limit of 10 seconds is twice the time-out, so a wait that never ends fails here instead of
  // hanging the test.
  ASSERT_TRUE(w.RunUntil([&] { return waiter.done; }, 10));
  // Both times come from the unscaled virtual clock. The tolerance of 0.05 s is three frames of
  // 1/60 s, as the wait can end only on a frame.
  EXPECT_NEAR(waiter.at - started, 5, 0.05);
  EXPECT_FALSE(w.service().IsInitialized());
}

TEST(AdsService, TheStartGoesOnAtOnceWhenTheProviderIsReady) {
  AdsWorld w("ads-start-ready");
  ASSERT_TRUE(w.RunUntilInitialized());
  struct Waiter : engine::Component {
    bool done = false;
    engine::Routine Wait(AdsSystem::AdsService& s) {
      co_await s.WaitForInitialization(5);
      done = true;
    }
  };
  auto& waiter = w.engine().CreateObject("Waiter").AddComponent<Waiter>();
  waiter.StartCoroutine(waiter.Wait(w.service()));
  // Two frames are about 0.03 s, far below the time-out of 5, so finishing here means that the
  // wait saw a ready provider.
  w.Frames(2);
  EXPECT_TRUE(waiter.done);
}

// The first completed scene load of a run never shows an interstitial; a requirement set before
// it stays and is consumed by the next load; the installation's first load clears first_load.
TEST(InterstitialLauncher, TheFirstLoadOfARunShowsNothingAndKeepsTheRequirement) {
  AdsWorld w("ads-first-load");
  ASSERT_TRUE(w.RunUntilInitialized());
  w.Seconds(1);
  auto& loading = Tallowmere::UI::Loading::LoadingManager::Instance();
  EXPECT_TRUE(AdsSystem::AdsStaticData::FirstLoad());
  Ads::InterstitialLauncher::RequireInterstitialOnStart();
  loading.LoadFinishEvent.Raise();
  EXPECT_FALSE(AdsSystem::AdsStaticData::FirstLoad());
  // The default of 1 makes a missing key fail the check: the 0 must really have been stored.
  EXPECT_EQ(w.engine().prefs().GetInt("first_load", 1), 0);
  EXPECT_TRUE(Ads::InterstitialLauncher::InterstitialRequired());
  // No request was even made, which is stricter than finding none that was shown.
  EXPECT_TRUE(w.journal().Find("ads", "request Interstitial").empty());
  // The second load of the run uses up the kept requirement and shows the advert within the event
  // itself, with no frame in between.
  loading.LoadFinishEvent.Raise();
  EXPECT_FALSE(Ads::InterstitialLauncher::InterstitialRequired());
  EXPECT_EQ(w.Count("ads", "request Interstitial", "shown"), 1u);
  // No requirement: the next load shows nothing.
  w.Seconds(20);
  loading.LoadFinishEvent.Raise();
  // Counts requests with whatever result, so a refused one would be noticed too.
  EXPECT_EQ(w.journal().Find("ads", "request Interstitial").size(), 1u);
}

}  // namespace

namespace {

// AdMob repeats its start steps (a connection check) when asked again, and ends them; Yandex,
// once initialised, ignores a second call.
TEST(AdsService, InitialisingAgainRepeatsOnlyTheFirstNetworksStartSteps) {
  for (const char* language : {"en", "ru"}) {
    AdsWorld w(std::string("ads-init-again-") + language, {},
               WorldOptions{language, true, true, {}});
    ASSERT_TRUE(w.RunUntilInitialized());
    // Lets the first start's steps settle before the counts are taken; entries arriving late would
    // be blamed on the second call.
    w.Seconds(1);
    const size_t pings = w.journal().Find("ping").size();
    const size_t starts = w.journal().Find(w.provider()->NetworkName(), "initialize").size();
    w.service().InitializeProvider();
    w.Seconds(1);
    const bool admob = std::string(language) == "en";
    // For AdMob the repeated connection check adds two journal entries; Yandex adds none.
    EXPECT_EQ(w.journal().Find("ping").size(), pings + (admob ? 2 : 0)) << language;
    // The network's own initialisation is not run a second time for either provider.
    EXPECT_EQ(w.journal().Find(w.provider()->NetworkName(), "initialize").size(), starts);
    // The repeated steps have ended, so the service is not left in the middle of a start.
    EXPECT_FALSE(w.service().InitialProcess()) << language;
    EXPECT_TRUE(w.service().IsInitialized());
  }
}

}  // namespace
