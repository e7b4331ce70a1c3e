// The banner: the zone the interface leaves for it, the strip the network draws, one view at a
// time, and the backdrop following the announced height.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/ui/Factory.h"
#include "game/ads/AdsFixture.h"
#include "game/ads/BannerPlacement.h"
#include "game/ads/TestDevices.h"
#include "support/LogGuard.h"

using ads_test::AdsWorld;
using AdsSystem::BannerZoneInput;

namespace {

struct ZoneCase {
  const char* name;
  BannerZoneInput in;
  float expected;
};

class BannerZone : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(BannerZone, IsTheLargestHeightInPixelsConvertedToCanvasUnits) {
  EXPECT_FLOAT_EQ(AdsSystem::BannerZoneHeight(GetParam().in, AdsSystem::BannerConfig{}),
                  GetParam().expected);
}

BannerZoneInput Zone(float requested, float dpi, bool disabled, bool service, float serviceHeight,
                     float pixelsTall, float unitsTall, bool points = false) {
  BannerZoneInput in;
  in.requested = requested;
  in.dpi = dpi;
  in.adsDisabled = disabled;
  in.hasService = service;
  in.serviceHeight = serviceHeight;
  in.canvasPixelsTall = pixelsTall;
  in.canvasUnitsTall = unitsTall;
  in.inPoints = points;
  return in;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, BannerZone,
    ::testing::Values(
        // 480 dpi and the default 50 points: 150 pixels, 172.5 units on a 1920-pixel canvas.
        ZoneCase{"default_at_480_dpi", Zone(50, 480, false, true, 50, 1920, 1920), 172.5f},
        // A removed banner (0) falls back to the default height, converted and multiplied.
        ZoneCase{"removed_banner", Zone(0, 480, false, true, 0, 1920, 1920), 172.5f},
        ZoneCase{"ads_disabled", Zone(200, 480, true, true, 200, 1920, 1920), 0},
        ZoneCase{"taller_banner", Zone(200, 480, false, true, 0, 1920, 1920), 230},
        // The canvas shown at half size: pixels become twice as many units.
        ZoneCase{"half_size_canvas", Zone(0, 480, false, true, 0, 960, 1920), 345},
        // With no service the default height is still pixels, converted like any other.
        ZoneCase{"no_service", Zone(0, 480, false, false, 0, 960, 1920), 345},
        // A network announcing points: 60 points at 480 dpi are 180 pixels.
        ZoneCase{"points", Zone(60, 480, false, true, 60, 1920, 1920, true), 207}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BannerZone, TheDefaultHeightRoundsHalvesToTheEvenNeighbour) {
  const AdsSystem::BannerConfig config;
  EXPECT_FLOAT_EQ(AdsSystem::DefaultBannerPixels(config, 168), 52);     // 52.5
  EXPECT_FLOAT_EQ(AdsSystem::DefaultBannerPixels(config, 171.2f), 54);  // 53.5
  EXPECT_FLOAT_EQ(AdsSystem::DefaultBannerPixels(config, 480), 150);
}

TEST(Banner, TheStripIsTheBannersPixelHeightAndTheBackdropFollowsIt) {
  Device::SimSettings sim;
  sim.screenDpi = 480;
  AdsWorld w("ads-banner-strip", sim);
  ASSERT_TRUE(w.RunUntilInitialized());
  auto& canvas = engine::ui::CreateCanvas(w.engine(), "Screen");
  auto& backObject =
      engine::ui::CreateWidget(canvas.transform(), "Back", {0.5f, 1}, {0, 0}, {1080, 10});
  auto& backImage = backObject.AddComponent<engine::ui::Image>();
  auto& back = canvas.gameObject().AddComponent<AdsSystem::AdsBannerBack>();
  back._bannerBack = &backImage;
  ASSERT_TRUE(w.RunUntil([&] { return w.admob()->banner()->AdBannerHeight() > 0; }, 5));
  w.Frames(2);
  // 50 points at 480 dpi: 150 pixels; the canvas is laid out at its reference size here.
  EXPECT_FLOAT_EQ(w.service().AdBannerHeight(), 150);
  EXPECT_FLOAT_EQ(back.SizeBannerBack(), 172.5f);
  auto* strip = w.engine().Find("AdBanner");
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(strip->activeSelf());
  // Removed: the strip goes and the backdrop falls back to the default zone.
  w.service().OnAdsDisabled();
  w.Frames(2);
  EXPECT_EQ(w.engine().Find("AdBanner"), nullptr);
  EXPECT_FLOAT_EQ(w.service().AdBannerHeight(), 0);
  EXPECT_FLOAT_EQ(back.SizeBannerBack(), 172.5f);
  // Switched off for good: the backdrop hides and the zone is nothing.
  AdsSystem::AdsStaticData::DisableAds();
  EXPECT_FALSE(backImage.gameObject().activeSelf());
  back.SetImageSize(150);
  EXPECT_FLOAT_EQ(back.SizeBannerBack(), 0);
}

TEST(Banner, ANewRequestDestroysTheEarlierViewFirst) {
  AdsWorld w("ads-banner-one-view");
  ASSERT_TRUE(w.RunUntil([&] { return w.Count("admob", "load banner", "loaded") == 1; }));
  ASSERT_NE(w.admob()->banner()->view(), nullptr);
  EXPECT_EQ(w.Count("admob", "destroy banner", "destroyed"), 0u);
  w.admob()->banner()->RequestBanner();  // as after a reconnection
  EXPECT_EQ(w.Count("admob", "destroy banner", "destroyed"), 1u);
  ASSERT_TRUE(w.RunUntil([&] { return w.Count("admob", "load banner", "loaded") == 2; }));
  w.Frames(2);
  size_t strips = 0;
  for (auto* c : w.engine().FindObjectsOfType<engine::ui::Canvas>())
    strips += c->gameObject().name() == "AdBanner" ? 1 : 0;
  EXPECT_EQ(strips, 1u);
}

TEST(TestDevicesSetting, ShipsEmptyAndReadsWellFormedIdentifiersOnly) {
  AdsWorld w("ads-test-devices");
  EXPECT_TRUE(AdsSystem::TestDevices::GetTestDevices().empty());
  const std::string path = testing_support::FreshDir("ads-devices-file") + "/AdsConfig.json";
  std::ofstream(path) << R"({"testDevices": ["0123456789abcdef0123456789ABCDEF", "short", 7],
                              "colour": "red"})";
  engine::LogCapture log;
  const auto settings = AdsSystem::LoadAdsFileSettings(path);
  EXPECT_EQ(settings.testDevices, std::vector<std::string>{"0123456789abcdef0123456789ABCDEF"});
  EXPECT_EQ(log.Count("a test device is not 32 hexadecimal characters"), 2u);
  EXPECT_TRUE(log.Contains("unknown key colour", engine::LogLevel::Warning));
}

TEST(YandexBanner, AnnouncesPointsAndTheZoneConvertsThem) {
  Device::SimSettings sim;
  sim.screenDpi = 480;
  AdsWorld w("ads-yandex-banner", sim, ads_test::WorldOptions{"ru", true, true, {}});
  std::vector<float> announced;
  engine::ScopedSubscription sub(w.service().OnSetAdBannerHeight,
                                 [&](float h) { announced.push_back(h); });
  ASSERT_TRUE(w.RunUntil([&] { return w.Count("yandex", "load banner", "loaded") == 1; }));
  w.Frames(1);
  ASSERT_FALSE(announced.empty());
  EXPECT_FLOAT_EQ(announced.back(), 50);  // points
  auto& canvas = engine::ui::CreateCanvas(w.engine(), "Screen");
  EXPECT_FLOAT_EQ(AdsSystem::BannerZoneAt(canvas.transform(), announced.back(), {}), 172.5f);
}

}  // namespace
