// Rewarded videos: the result contract on both networks, an overlapping request, an early
// close, the retry of failed loads on real time.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Factory.h"
#include "game/ads/AdsFixture.h"
#include "game/core/CustomToast.h"
#include "game/localization/TLocalizationManager.h"
#include "support/LogGuard.h"

using ads_test::AdsWorld;
using ads_test::WorldOptions;

namespace {

// Collects, in the order they run, the names of the callbacks handed to the service, so one
// comparison checks which ran, how often and in what order. The closures keep this object's
// address, so it must stay in place until the last has run.
struct Heard {
  std::vector<std::string> lines;
  AdsSystem::Callback Note(const char* line) {
    return [this, line] { lines.push_back(line); };
  }
};

bool RewardedLoaded(AdsWorld& w) {
  return w.Count("admob", "load rewarded", "loaded") +
             w.Count("yandex", "load rewarded", "loaded") >
         0;
}

struct EndCase {
  const char* name;
  const char* language;
  bool earlyClose;
  bool passSkipped;
  std::vector<std::string> expected;
  const char* toastKey;  // the toast's text, or nullptr for none
};

// A toast on a canvas of the test's, as a screen has.
engine::ui::Text& MakeToast(engine::Engine& e) {
  auto& canvas = engine::ui::CreateCanvas(e, "ToastCanvas");
  auto& panel =
      engine::ui::CreatePanel(canvas.transform(), "Toast", {0.5f, 0.5f}, {0, 0}, {800, 150});
  auto& group = panel.gameObject().AddComponent<engine::ui::CanvasGroup>();
  auto& text =
      engine::ui::CreateText(panel.transform(), "Text", "", {0.5f, 0.5f}, {0, 0}, {760, 120});
  auto& toast = panel.gameObject().AddComponent<CustomToast>();
  toast.canvasGroup = &group;
  toast.text = &text;
  return text;
}

class RewardedEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(RewardedEnd, AnyResultComesFirstThenExactlyOneAnswer) {
  const EndCase c = GetParam();
  Device::SimSettings sim = ads_test::QuickViewer();
  sim.format(Device::AdFormat::Rewarded).earlyClose = c.earlyClose;
  AdsWorld w("ads-rewarded-end", sim, WorldOptions{c.language, true, true, {}});
  engine::ui::Text& toast = MakeToast(w.engine());
  ASSERT_TRUE(w.RunUntil([&] { return RewardedLoaded(w); }));
  Heard heard;
  w.service().ShowRewardedVideo(heard.Note("any"), heard.Note("success"), heard.Note("failed"),
                                c.passSkipped ? heard.Note("skipped") : AdsSystem::Callback{});
  // Checked with no frame in between: the overlay is up and game time has stopped by the time the
  // call returns.
  ASSERT_NE(w.overlay(), nullptr);
  EXPECT_EQ(w.engine().time().timeScale(), 0.0f);
  ASSERT_TRUE(w.RunUntil([&] { return !heard.lines.empty(); }, 30));
  // The wait ends at the first callback, so two more frames give the answer after it, or a surplus
  // one, the chance to arrive before the exact comparison.
  w.Frames(2);
  EXPECT_EQ(heard.lines, c.expected);
  if (c.toastKey) {
    const std::string expected = TTools::TLocalizationManager::Instance().GetLocalText(c.toastKey);
    // The toast's text is empty from the start, so without this check an empty translation would
    // match a toast that never showed.
    ASSERT_FALSE(expected.empty()) << c.toastKey;
    EXPECT_EQ(toast.text(), expected);
  } else {
    EXPECT_EQ(toast.text(), "");
  }
  EXPECT_EQ(w.engine().time().timeScale(), 1.0f);
  // The pacing restarts only after a reward.
  const bool rewarded = c.expected.size() > 1 && c.expected[1] == "success";
  // The last showing time is not finite in a fresh world, and after an early close it must still
  // not be.
  EXPECT_EQ(std::isfinite(w.provider()->lastShowingTime()), rewarded);
  // The next video is loading.
  EXPECT_TRUE(w.RunUntil(
      [&] { return w.Count(w.provider()->NetworkName(), "load rewarded", "loaded") >= 2; }));
}

// With the skipped callback passed, an early close ends in skipped on AdMob and in failed on
// Yandex, each with its own toast. Leaving the callback out turns AdMob's answer into failed, but
// the toast still says skipped. The names go into the test names, so they keep to letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardedEnd,
    ::testing::Values(
        EndCase{"admob_watched", "en", false, true, {"any", "success"}, nullptr},
        EndCase{"yandex_watched", "ru", false, true, {"any", "success"}, nullptr},
        EndCase{"admob_closed_early", "en", true, true, {"any", "skipped"}, "video_skipped"},
        // A caller that passes no onSkipped hears a failure, not silence.
        EndCase{"admob_closed_early_no_skip_callback",
                "en",
                true,
                false,
                {"any", "failed"},
                "video_skipped"},
        EndCase{"yandex_closed_early", "ru", true, true, {"any", "failed"}, "video_failed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rewarded, ASecondRequestWhileOneIsInProgressHearsNothing) {
  AdsWorld w("ads-rewarded-overlap", ads_test::QuickViewer());
  ASSERT_TRUE(w.RunUntil([&] { return RewardedLoaded(w); }));
  Heard first, second;
  w.service().ShowRewardedVideo(first.Note("any"), first.Note("success"), first.Note("failed"));
  w.Seconds(1);
  // The second request passes four callbacks, the skipped one too, so an answer of whichever kind
  // would show up in its list.
  w.service().ShowRewardedVideo(second.Note("any"), second.Note("success"), second.Note("failed"),
                                second.Note("skipped"));
  ASSERT_TRUE(w.RunUntil([&] { return first.lines.size() == 2; }, 30));
  // The first video is over here; the extra time would bring out an answer to the second request
  // that was only put off.
  w.Seconds(2);
  EXPECT_EQ(first.lines, (std::vector<std::string>{"any", "success"}));
  EXPECT_TRUE(second.lines.empty());
  EXPECT_EQ(w.Count("ads", "request rewarded", "ignored: one in progress"), 1u);
}

TEST(Rewarded, NoVideoLoadedFailsAtOnce) {
  Device::SimSettings sim;
  sim.format(Device::AdFormat::Rewarded).fill = 0;
  AdsWorld w("ads-rewarded-nofill", sim, WorldOptions{"ru", true, true, {}});
  ASSERT_TRUE(w.RunUntilInitialized());
  Heard heard;
  w.service().ShowRewardedVideo(heard.Note("any"), heard.Note("success"), heard.Note("failed"));
  // No frame runs between the call and this check, so both answers must come from inside the call.
  EXPECT_EQ(heard.lines, (std::vector<std::string>{"any", "failed"}));
}

TEST(Rewarded, AFailedLoadIsTriedAgainEveryTwoRealSecondsUntilOneLoads) {
  Device::SimSettings sim = ads_test::QuickViewer();
  sim.format(Device::AdFormat::Rewarded).loadError = true;
  AdsWorld w("ads-rewarded-retry", sim);
  ASSERT_TRUE(w.RunUntilInitialized());
  // Under an advert game time stands still; the retry counts real seconds all the same.
  w.engine().time().SetTimeScale(0);
  // A round takes 0.5 s of latency and 2 s of waiting. With the first request near the start,
  // requests fall at about 0, 2.5 and 5 s, so 6.5 s holds the three asked for below.
  w.Seconds(6.5);
  const auto loads = w.journal().Find("admob", "load rewarded");
  std::vector<double> requested, failed;
  for (const auto& e : loads) (e.result == "requested" ? requested : failed).push_back(e.t);
  ASSERT_GE(requested.size(), 3u);
  // The last request is left out: it has no successor to measure to, and its failure may still be
  // on the way.
  for (size_t i = 0; i + 1 < requested.size(); ++i) {
    // Each failure answers after the load's latency; the next try comes 2 s after it.
    EXPECT_NEAR(failed[i] - requested[i], 0.5, 0.02);
    EXPECT_NEAR(requested[i + 1] - failed[i], 2.0, 0.02);
  }
  EXPECT_TRUE(w.admob()->rewarded()->retrying());
  // The network recovers: the failure did not end rewarded videos for the run.
  w.sim().format(Device::AdFormat::Rewarded).loadError = false;
  w.engine().time().SetTimeScale(1);
  // Five seconds are more than one round of 2.5 s, so a retry with the error gone falls inside
  // them.
  ASSERT_TRUE(w.RunUntil([&] { return w.admob()->rewarded()->loaded(); }, 5));
  Heard heard;
  w.service().ShowRewardedVideo(heard.Note("any"), heard.Note("success"), heard.Note("failed"));
  ASSERT_TRUE(w.RunUntil([&] { return heard.lines.size() == 2; }, 30));
  EXPECT_EQ(heard.lines, (std::vector<std::string>{"any", "success"}));
}

TEST(Rewarded, AVideoThatFailsToPresentAnswersAndFreesTheRequest) {
  Device::SimSettings sim = ads_test::QuickViewer();
  sim.format(Device::AdFormat::Rewarded).showFailure = true;
  AdsWorld w("ads-rewarded-present", sim);
  ASSERT_TRUE(w.RunUntil([&] { return RewardedLoaded(w); }));
  Heard heard;
  w.service().ShowRewardedVideo(heard.Note("any"), heard.Note("success"), heard.Note("failed"));
  w.Frames(3);
  EXPECT_EQ(heard.lines, (std::vector<std::string>{"any", "failed"}));
  // The request must be released too, or the next one would be ignored as one in progress.
  EXPECT_FALSE(w.admob()->rewarded()->requested());
  EXPECT_EQ(w.engine().time().timeScale(), 1.0f);
}

}  // namespace
