// Full-screen adverts: the pacing rules of both networks, the one-frame guard, the showing state
// (the game still and silent under an advert, and as it was afterwards) and disabling adverts.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "engine/input/Press.h"
#include "game/ads/AdsFixture.h"
#include "support/LogGuard.h"

using ads_test::AdsWorld;
using ads_test::WorldOptions;
using AdsSystem::InterstitialType;

namespace {

// Frames of a quarter second keep game time exact, so "strictly after" is testable.
constexpr double kQuarter = 0.25;

// Shows one interstitial and lets the viewer close it; returns when it closed.
void ShowAndClose(AdsWorld& w) {
  ASSERT_TRUE(w.RunUntil([&] { return w.service().IsInitialized(); }, 10, kQuarter));
  ASSERT_TRUE(w.RunUntil(
      [&] {
        return w.Count("admob", "load interstitial", "loaded") +
                   w.Count("yandex", "load interstitial", "loaded") >=
               2;
      },
      10, kQuarter));
  w.service().ShowInterstitial(InterstitialType::Interstitial);
  ASSERT_NE(w.overlay(), nullptr) << "the interstitial did not open";
  ASSERT_TRUE(w.RunUntil([&] { return !w.overlay(); }, 20, kQuarter));
}

struct PacingCase {
  const char* language;
  double between;  // the network's default pacing
};

class Pacing : public ::testing::TestWithParam<PacingCase> {};

TEST_P(Pacing, AnInterstitialWaitsStrictlyLongerThanTheIntervalOfGameTime) {
  const PacingCase c = GetParam();
  AdsWorld w(std::string("ads-pacing-") + c.language, ads_test::QuickViewer(),
             WorldOptions{c.language, true, true, {}});
  ShowAndClose(w);
  const double closedAt = w.provider()->lastShowingTime();
  EXPECT_DOUBLE_EQ(closedAt, w.gameTime());
  // Game time stood still under the advert.
  w.Frames(static_cast<int>(c.between / kQuarter) - 1, kQuarter);
  w.service().ShowInterstitial(InterstitialType::Interstitial);
  w.Frames(1, kQuarter);
  ASSERT_DOUBLE_EQ(w.gameTime(), closedAt + c.between);
  w.service().ShowInterstitial(InterstitialType::Interstitial);  // exactly at the interval
  EXPECT_EQ(w.overlay(), nullptr);
  EXPECT_EQ(w.Count("ads", "request Interstitial", "blocked by pacing"), 2u);
  EXPECT_EQ(w.journal().entries().back().result,
            fmt::format("blocked by pacing: {:.2f} s of game time since the last advert (more "
                        "than {:g} needed)",
                        c.between, c.between));
  w.Frames(1, kQuarter);
  w.service().ShowInterstitial(InterstitialType::Interstitial);
  EXPECT_NE(w.overlay(), nullptr);
  EXPECT_EQ(w.Count("ads", "request Interstitial", "shown"), 2u);
}

INSTANTIATE_TEST_SUITE_P(Networks, Pacing,
                         ::testing::Values(PacingCase{"en", 15}, PacingCase{"ru", 10}),
                         [](const auto& info) {
                           return std::string(info.param.language) == "ru" ? "yandex" : "admob";
                         });

// Asks for an interstitial in the LateUpdate of the frame in which the advert closed, and of
// the frame after.
struct SameFrameAsker : engine::Component {
  bool sawOverlay = false;
  int askedFrames = 0;
  bool openedInSameFrame = false, openedNextFrame = false;
  void LateUpdate() override {
    auto* overlay = engine().FindObjectOfType<AdsSystem::Sim::AdOverlay>();
    if (overlay && askedFrames == 0) {
      sawOverlay = true;
      return;
    }
    if (!sawOverlay || askedFrames >= 2) return;
    auto& service = AdsSystem::AdsService::Instance();
    service.ShowInterstitial(InterstitialType::Interstitial);
    const bool opened = engine().FindObjectOfType<AdsSystem::Sim::AdOverlay>() != nullptr;
    (askedFrames == 0 ? openedInSameFrame : openedNextFrame) = opened;
    ++askedFrames;
  }
};

TEST(Pacing, NoAdvertInTheFrameInWhichOneClosedEvenWithNoInterval) {
  AdsWorld w("ads-one-frame", ads_test::QuickViewer());
  w.admob()->_globalConfig.TimeBetweenAds = 0;
  auto& asker = w.engine().CreateObject("Asker").AddComponent<SameFrameAsker>();
  ShowAndClose(w);
  w.Frames(2, kQuarter);
  ASSERT_EQ(asker.askedFrames, 2);
  EXPECT_FALSE(asker.openedInSameFrame);
  EXPECT_TRUE(asker.openedNextFrame);
}

TEST(ShowingState, TheGameIsStillAndSilentUnderAnAdvertAndAsItWasAfterwards) {
  AdsWorld w("ads-showing-state", ads_test::QuickViewer());
  ASSERT_TRUE(w.RunUntil([&] { return w.Count("admob", "load interstitial", "loaded") >= 2; }));
  auto* audio = w.engine().GetSubsystem<engine::AudioSystem>();
  // A slow game with the sound low (no settings manager: the values themselves come back).
  w.engine().time().SetTimeScale(0.5f);
  audio->SetListenerVolume(0.3f);
  w.service().ShowInterstitial(InterstitialType::Interstitial);
  ASSERT_NE(w.overlay(), nullptr);
  EXPECT_TRUE(w.service().IsShowing());
  EXPECT_EQ(w.engine().time().timeScale(), 0.0f);
  EXPECT_EQ(audio->listenerVolume(), 0.0f);
  w.Seconds(1);
  // The sound switch is applied again under the advert (a scene's check): it waits.
  audio->SetListenerVolume(0.8f);
  w.Frames(1);
  EXPECT_EQ(audio->listenerVolume(), 0.0f);
  EXPECT_EQ(w.engine().time().timeScale(), 0.0f);
  ASSERT_TRUE(w.RunUntil([&] { return !w.overlay(); }, 20));
  EXPECT_FALSE(w.service().IsShowing());
  EXPECT_EQ(w.engine().time().timeScale(), 0.5f);
  EXPECT_EQ(audio->listenerVolume(), 0.8f);
}

TEST(ShowingState, DisablingAdvertsWhileOneShowsLeavesTimeRunningAfterwards) {
  AdsWorld w("ads-disable-while-showing", ads_test::QuickViewer());
  ASSERT_TRUE(w.RunUntil([&] { return w.Count("admob", "load interstitial", "loaded") >= 2; }));
  w.service().ShowInterstitial(InterstitialType::Interstitial);
  ASSERT_NE(w.overlay(), nullptr);
  w.Seconds(1);
  w.service().OnAdsDisabled();
  ASSERT_TRUE(w.RunUntil([&] { return !w.overlay(); }, 20));
  EXPECT_EQ(w.engine().time().timeScale(), 1.0f);
  EXPECT_FALSE(w.service().IsShowing());
  // Disabled: a request is answered as an advert that closed at once, and restarts the pacing.
  w.Seconds(20);
  w.service().ShowInterstitial(InterstitialType::Interstitial);
  EXPECT_EQ(w.overlay(), nullptr);
  EXPECT_EQ(w.Count("ads", "request Interstitial", "ads disabled"), 1u);
  EXPECT_DOUBLE_EQ(w.provider()->lastShowingTime(), w.gameTime());
}

TEST(Interstitials, TheStartInterstitialShowsOnceARun) {
  AdsWorld w("ads-start-once", ads_test::QuickViewer());
  ASSERT_TRUE(w.RunUntil([&] { return w.Count("admob", "load interstitial", "loaded") >= 2; }));
  w.service().ShowInterstitial(InterstitialType::InterstitialStart);
  ASSERT_NE(w.overlay(), nullptr);
  ASSERT_TRUE(w.RunUntil([&] { return !w.overlay(); }, 20));
  w.Seconds(20);
  w.service().ShowInterstitial(InterstitialType::InterstitialStart);
  EXPECT_EQ(w.overlay(), nullptr);
  EXPECT_EQ(w.Count("ads", "request InterstitialStart", "not loaded"), 1u);
  // Only ordinary interstitials were loaded again.
  EXPECT_EQ(w.journal().Find("admob", "load interstitial").size(), 2u * 2);
}

}  // namespace

namespace {

struct PressCounter : engine::Component {
  int presses = 0;
  void Update() override { presses += engine::input::PressDown(engine().input()) ? 1 : 0; }
};

// The jump key under an advert never reaches the game, nor does a tap; after it they do.
TEST(ShowingState, NoPressUnderAnAdvertIsTheGames) {
  AdsWorld w("ads-presses", ads_test::QuickViewer());
  ASSERT_TRUE(w.RunUntil([&] { return w.Count("admob", "load interstitial", "loaded") >= 2; }));
  auto& counter = w.engine().CreateObject("Counter").AddComponent<PressCounter>();
  auto& in = w.engine().input();
  w.service().ShowInterstitial(InterstitialType::Interstitial);
  ASSERT_NE(w.overlay(), nullptr);
  for (auto key : {engine::Key::Space, engine::Key::GamepadSouth}) {
    in.PressKey(key);
    w.Frames(1);
    in.ReleaseKey(key);
    w.Frames(1);
  }
  in.PointerPress({100, 100});
  w.Frames(1);
  in.PointerRelease({100, 100});
  w.Frames(1);
  EXPECT_EQ(counter.presses, 0);
  ASSERT_TRUE(w.RunUntil([&] { return !w.overlay(); }, 20));
  in.PressKey(engine::Key::Space);
  w.Frames(1);
  in.ReleaseKey(engine::Key::Space);
  EXPECT_EQ(counter.presses, 1);
}

}  // namespace
