// The app-open advert of the start (its 4-hour expiry on the UTC clock, the loading view it
// ends), consent before the network starts, and an offline start.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/Scenes.h"
#include "game/ads/AdsFixture.h"
#include "game/startup/LoadingManager.h"
#include "support/LogGuard.h"

using ads_test::AdsWorld;
using ads_test::WorldOptions;
using Clock = std::chrono::system_clock;
using Tallowmere::UI::Loading::LoadingManager;

namespace {

// A UTC clock the test moves.
struct TestClock {
  // A fixed start of 18,250 days after the clock's epoch, so the outcome does not depend on the
  // date of the machine that runs the test.
  Clock::time_point now = Clock::time_point{} + std::chrono::hours(24 * 365 * 50);
};

// The provider keeps a reference to the clock, not a copy, so moving clock.now later is seen at
// its next reading. The clock must therefore outlive the world, which is why the test declares it
// first.
void UseClock(AdsWorld& w, TestClock& clock) {
  w.admob()->utcNow = [&clock] { return clock.now; };
}

// One age of a loaded advert, and whether an advert of that age may still be shown.
struct ExpiryCase {
  std::chrono::seconds age;
  bool shown;
};

class AppOpenExpiry : public ::testing::TestWithParam<ExpiryCase> {};

TEST_P(AppOpenExpiry, AnAdvertLoadedFourHoursAgoIsNotShown) {
  TestClock clock;
  AdsWorld w("ads-app-open-expiry", ads_test::QuickViewer());
  UseClock(w, clock);
  // The clock stands still until the load is done, so the advert's age is counted from a known
  // moment.
  ASSERT_TRUE(w.RunUntil([&] { return w.Count("admob", "load appOpen", "loaded") == 1; }));
  // Only this line ages the advert. The twenty seconds run next are engine time and leave the test
  // clock alone, so the age stays exactly the parameter, for example 14,399 s.
  clock.now += GetParam().age;
  w.Seconds(20);  // past the pacing of the start
  const bool answer = w.service().ShowAppOpenAds();
  EXPECT_EQ(answer, GetParam().shown);
  EXPECT_EQ(w.overlay() != nullptr, GetParam().shown);
  // A refusal must also be journalled as expired, so that a refusal for another reason, such as
  // pacing, does not pass for this one.
  EXPECT_EQ(w.Count("ads", "request app open", "expired"), GetParam().shown ? 0u : 1u);
}

// The limit itself counts as too old: 14,399 s is shown, 14,400 s is not. The last case lies more
// than a day past the limit.
INSTANTIATE_TEST_SUITE_P(
    Ages, AppOpenExpiry,
    ::testing::Values(ExpiryCase{std::chrono::hours(4) - std::chrono::seconds(1), true},
                      ExpiryCase{std::chrono::hours(4), false},
                      ExpiryCase{std::chrono::hours(30), false}),
    [](const auto& info) { return std::to_string(info.param.age.count()) + "_seconds_old"; });

// ShowAppOpenAds answers true here although nothing opens, so a true answer alone does not prove
// that an advert is on the screen. The advert is loaded first, which leaves the switch as the
// reason for the missing overlay.
TEST(AppOpen, WithoutShowOnStartTheStartNeedNotWait) {
  AdsWorld w("ads-app-open-off", ads_test::QuickViewer());
  w.admob()->_appOpenAdsConfig.ShowOnStart = false;
  ASSERT_TRUE(w.RunUntil([&] { return w.Count("admob", "load appOpen", "loaded") == 1; }));
  w.Seconds(20);
  EXPECT_TRUE(w.service().ShowAppOpenAds());
  EXPECT_EQ(w.overlay(), nullptr);
}

// The loading scene is active while the advert loads: it shows at once, the game stands still,
// and its close (or its failure to show) ends the loading view.
struct StartCase {
  bool showFailure;
};

class AppOpenAtStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(AppOpenAtStart, TheAdvertOfTheStartEndsTheLoadingView) {
  Device::SimSettings sim = ads_test::QuickViewer();
  sim.format(Device::AdFormat::AppOpen).showFailure = GetParam().showFailure;
  WorldOptions o;
  // The scene is registered with an empty builder because only its name matters here. One frame is
  // run after the load request, before the hook returns.
  o.before = [](engine::Engine& e) {
    e.scenes().Register(LoadingManager::LoadSceneName, [](engine::Engine&) {});
    e.scenes().LoadScene(LoadingManager::LoadSceneName);
    e.Frame(1.0 / 60);
  };
  AdsWorld w("ads-app-open-start", sim, o);
  auto& loading = LoadingManager::Instance();
  // If the first load had already ended, the wait below would succeed at once without having
  // watched anything.
  ASSERT_TRUE(loading.isFirstLoad());
  // Both flags are gathered while waiting, because the overlay may be gone when the wait ends.
  // Once frozen is true it stays true, so a later frame with time running again does not erase it.
  bool sawOverlay = false, frozen = false;
  ASSERT_TRUE(w.RunUntil(
      [&] {
        if (w.overlay()) {
          sawOverlay = true;
          frozen = frozen || w.engine().time().timeScale() == 0;
        }
        return !loading.isFirstLoad();
      },
      20));
  // An advert that fails to present must never open an overlay or stop time, yet the wait above
  // still has to end. In both cases time runs at normal speed afterwards.
  EXPECT_EQ(sawOverlay, !GetParam().showFailure);
  EXPECT_EQ(frozen, !GetParam().showFailure);
  EXPECT_EQ(w.engine().time().timeScale(), 1.0f);
  EXPECT_FALSE(w.service().IsShowing());
}

INSTANTIATE_TEST_SUITE_P(Cases, AppOpenAtStart,
                         ::testing::Values(StartCase{false}, StartCase{true}),
                         [](const auto& info) {
                           return info.param.showFailure ? "fails_to_present" : "shown";
                         });

// One path through consent: what the simulated device answers, then what must follow. A null
// expectedError means that no logged error is announced for the path.
struct ConsentCase {
  const char* name;
  Device::ConsentSimStatus status;
  bool privacyOptions;
  Device::ConsentSimError error;
  bool initialised;
  size_t formsShown;
  const char* expectedError;
};

class Consent : public ::testing::TestWithParam<ConsentCase> {};

TEST_P(Consent, AdvertsStartOnceConsentAllowsRequests) {
  const ConsentCase c = GetParam();
  // The error is announced before the world exists, so the expectation is in place however early
  // the consent flow logs it.
  if (c.expectedError) testing_support::ExpectLogError(c.expectedError);
  Device::SimSettings sim;
  sim.consent.status = c.status;
  sim.consent.privacyOptionsRequired = c.privacyOptions;
  sim.consent.error = c.error;
  AdsWorld w(std::string("ads-consent-") + c.name, sim);
  std::vector<bool> privacyEvents;
  // The subscription is declared after the vector it fills, so it is released first and cannot
  // write into a destroyed vector.
  engine::ScopedSubscription sub(w.service().OnChangePrivacyOptions,
                                 [&](bool v) { privacyEvents.push_back(v); });
  w.Seconds(6);
  EXPECT_EQ(w.service().IsInitialized(), c.initialised);
  EXPECT_EQ(w.Count("consent", "show consent form", "shown"), c.formsShown);
  if (c.initialised) {
    // This has to be an ASSERT, since back() on an empty vector is undefined. Only the last
    // announcement is compared; earlier ones may differ.
    ASSERT_FALSE(privacyEvents.empty());
    EXPECT_EQ(privacyEvents.back(), c.privacyOptions);
    EXPECT_EQ(w.service().CanChangePrivacyOptions(), c.privacyOptions);
  } else {
    // Not being initialised is not enough: the network must not even have been asked to start.
    EXPECT_TRUE(w.journal().Find("admob", "initialize").empty());
  }
}

// Only the required path shows a form. Both error paths leave the adverts off, and a form that
// fails to show is not counted as shown.
INSTANTIATE_TEST_SUITE_P(
    Paths, Consent,
    ::testing::Values(ConsentCase{"not_required", Device::ConsentSimStatus::NotRequired, false,
                                  Device::ConsentSimError::None, true, 0, nullptr},
                      ConsentCase{"required", Device::ConsentSimStatus::Required, true,
                                  Device::ConsentSimError::None, true, 1, nullptr},
                      ConsentCase{"obtained_earlier", Device::ConsentSimStatus::Obtained, false,
                                  Device::ConsentSimError::None, true, 0, nullptr},
                      ConsentCase{"update_error", Device::ConsentSimStatus::Required, false,
                                  Device::ConsentSimError::Update, false, 0,
                                  "[AdsSystem] OnConsentInfoUpdated"},
                      ConsentCase{"show_error", Device::ConsentSimStatus::Required, false,
                                  Device::ConsentSimError::Show, false, 0,
                                  "[AdsSystem] OnShowForm"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Consent, ThePrivacyButtonShowsTheOptionsFormOnlyWhenRequired) {
  // Each round builds a new world. The same call gives one options form and no browser entry when
  // options are required, and the reverse when they are not.
  for (bool required : {true, false}) {
    Device::SimSettings sim;
    sim.consent.privacyOptionsRequired = required;
    AdsWorld w("ads-privacy", sim);
    ASSERT_TRUE(w.RunUntilInitialized());
    w.service().PrivacyPolicy("");
    w.Seconds(3);
    EXPECT_EQ(w.Count("consent", "show privacy options form", "shown"), required ? 1u : 0u);
    EXPECT_EQ(w.journal().Find("browser").size(), required ? 0u : 1u);
  }
}

TEST(OfflineStart, AdvertsStartWhenTheConnectionComes) {
  Device::SimSettings sim;
  sim.network.atStart = Device::NetworkKind::None;
  sim.network.returnsAt = 30;
  AdsWorld w("ads-offline-start", sim);
  // One second before the network returns, nothing may have started or be reported as done.
  w.Seconds(29);
  EXPECT_FALSE(w.service().IsInitialized());
  EXPECT_FALSE(w.service().InitialProcess());
  EXPECT_TRUE(w.journal().Find("admob", "initialize").empty());
  // The monitor's next circle (every 20 s) finds the network and tells the provider.
  ASSERT_TRUE(w.RunUntilInitialized());
  // With checks at about 20 s and 40 s, the first is too early for a network that returns at 30 s
  // and the second finds it. That leaves roughly two seconds for initialising.
  EXPECT_LT(w.realTime(), 42);
  EXPECT_TRUE(w.RunUntil(
      [&] { return w.admob()->interstitials()->loaded(AdsSystem::InterstitialType::Interstitial); },
      5));
}

}  // namespace

namespace {

// The second network loads again what failed, as the first does, once the connection is back.
TEST(OfflineStart, TheSecondNetworkLoadsAgainWhenTheConnectionComes) {
  Device::SimSettings sim;
  sim.network.atStart = Device::NetworkKind::None;
  sim.network.returnsAt = 30;
  AdsWorld w("ads-offline-yandex", sim, WorldOptions{"ru", true, true, {}});
  ASSERT_TRUE(w.RunUntilInitialized());  // no wait for the network on this one
  // Still short of the return at 30 s, so the loads counted next were all made offline.
  w.Seconds(25);
  // Exactly two failures: the loads are not repeated over and over while there is no connection.
  EXPECT_EQ(w.Count("yandex", "load interstitial", "error: no connection"), 2u);
  EXPECT_FALSE(w.yandex()->interstitials()->loaded(AdsSystem::InterstitialType::Interstitial));
  ASSERT_TRUE(w.RunUntil(
      [&] {
        return w.yandex()->interstitials()->loaded(AdsSystem::InterstitialType::Interstitial);
      },
      20));
  // The banner must recover too, not only the interstitials.
  EXPECT_TRUE(w.RunUntil([&] { return w.Count("yandex", "load banner", "loaded") == 1; }, 5));
}

}  // namespace
