#pragma once
// The configuration records of the advertising code: what each network serves, pacing, the
// banner's default size, the rewarded toasts and the countdown popup.
#include <string>
#include <vector>

namespace AdsSystem {

struct AdsServiceConfig {
  bool InitializeOnStart = true;
  // Real seconds the start-up waits for the provider before going on without adverts; a later
  // connection still starts them.
  float StartWaitSeconds = 5;
};

struct BannerConfig {
  float DefaultBannerDpi = 50;  // points (1/160 inch)
  float BackHeightMultiplier = 1.15f;
};

struct TextLocalizationKeys {
  std::string titleKey = "rewarded_popup_title_text";
  std::string contentKey = "rewarded_popup_content_text";
  std::string cancelKey = "rewarded_popup_cancel_text";
  std::string counterKey = "rewarded_popup_counter_text";
};

// The settings shipped in assets/config/AdsConfig.json (read as outside input).
struct AdsFileSettings {
  std::vector<std::string> testDevices;  // hashed identifiers; ships empty
  std::string privacyPolicyUrl = "https://example.invalid/privacy";
};
// Reads `path`; a missing or bad file (or value) is a warning and keeps the defaults.
AdsFileSettings LoadAdsFileSettings(const std::string& path);

}  // namespace AdsSystem

namespace AdsProviders::AdmobAds {

struct AdmobIdsProperty {
  std::string BannerId = "admob-banner", InterId = "admob-interstitial",
              StartId = "admob-interstitial-start", RewardId = "admob-rewarded",
              RewardInterId = "admob-rewarded-interstitial", OpenId = "admob-app-open";
};

struct AdsGlobalConfig {
  float TimeBetweenAds = 15;
  AdmobIdsProperty AndroidIds;
};

struct RewardedAdsConfig {
  std::string MsgSkipped = "video_skipped";
  std::string MsgError = "video_failed";
};

struct AppOpenAdsConfig {
  bool ShowOnStart = true;
  bool ShowOnAppStateChange = true;
};

struct RewardedInterstitialAdsConfig {
  int PopupTimeToShow = 3;
  AdsSystem::TextLocalizationKeys PopupLocalizationKeys;
  std::string PopupTemplate = "RewardedInterAdPopup";
};

}  // namespace AdsProviders::AdmobAds

namespace AdsProviders::YAds::Configs {

struct YandexIdsProperty {
  std::string BannerId = "demo-banner-yandex", InterId = "demo-interstitial-yandex",
              StartId = "demo-interstitial-yandex", RewardId = "demo-rewarded-yandex";
};

struct YandexGlobalConfig {
  float TimeBetweenAds = 10;
  YandexIdsProperty AndroidIds;
};

struct YandexRewardedAdsConfig {
  std::string MsgSkipped = "video_skipped";  // not read by this network
  std::string MsgError = "video_failed";
};

}  // namespace AdsProviders::YAds::Configs
