#pragma once
// The developers' advertising test panels: every operation of the ads service on a button.
// TestAds works with any provider; TestAdmobController adds what only AdMob has. A press of the
// game's jump key runs the screen's buttons one after another (scripted runs with --taps).
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

namespace InternetConnectionMonitoring::Scripts::Gui {
class ConnectingPopup;
}

namespace AdsSystem {

class TestAds : public engine::Component {
 public:
  std::string _toastKey = "video_failed";

  void ShowAds();
  void ShowAdsStart();
  void ShowReward();
  void ShowRewardInter();
  void ShowAppOpenAd();
  void RemoveAds();
  void ManualInitialization();
  void ShowPrivacy();
  void ShowToast();
  // Opens the countdown popup alone, without an advert behind it (a look at its texts).
  void PreviewPopup();

  // The callbacks' lines, latest last.
  const std::vector<std::string>& results() const { return _results; }
  void Note(const std::string& line);

  engine::Handle<engine::ui::Text> statusLabel, resultLabel;
  std::vector<engine::Handle<engine::ui::Button>> tour;  // what successive presses run
  void Update() override;

 private:
  std::vector<std::string> _results;
  size_t _next = 0;
};

}  // namespace AdsSystem

namespace AdsProviders::AdmobAds {

class TestAdmobController : public engine::Component {
 public:
  engine::Handle<InternetConnectionMonitoring::Scripts::Gui::ConnectingPopup> connectingPopup;

  void ShowAds();
  void ShowAdsStart();
  void ShowReward();
  void ShowRewardInter();
  void ShowAppOpenAd();
  void RemoveAds();
  void ManualInitialization();
  void ShowPrivacyOptionsForm();
  void ShowInternetConnectionPopup();
  void HideInternetConnectionPopup();
  void ShowAdInspector();
};

}  // namespace AdsProviders::AdmobAds
