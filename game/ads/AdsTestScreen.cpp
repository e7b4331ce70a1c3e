/*
 * Builds a developers' panel whose buttons call the ads service and whose labels show what comes
 * back. BuildAdsTestScreen lays out the canvas and binds a table of buttons to TestAds, which
 * looks up the live service for each request, records callback results through Note and polls the
 * service in Update for the status text. TestAdmobController sits on the same object and forwards
 * the shared operations to TestAds, keeping for itself the connecting popup and the inspector
 * entry.
 */
#include "game/ads/AdsTestScreen.h"

#include "game/core/ButtonClickSound.h"

#include <fmt/format.h>

#include "engine/input/Press.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Factory.h"
#include "game/ads/AdsService.h"
#include "game/ads/AdsSetup.h"
#include "game/ads/BannerPlacement.h"
#include "game/ads/admob/AdmobController.h"
#include "game/ads/admob/RewardedInterAdPopup.h"
#include "game/core/CustomToast.h"
#include "game/core/DebugLogger.h"
#include "game/core/Theme.h"
#include "game/device/ConnectingPopup.h"
#include "game/device/DeviceSimulation.h"
#include "game/device/InternetConnectionMonitor.h"
#include "game/localization/TLocalizationManager.h"

namespace AdsSystem {

using namespace engine::ui;

namespace {
const engine::Color kNoticeYellow{1, 0.92f, 0.016f, 1};

// Looked up afresh on each use, since Live() gives null while no service is awake. Requests then
// do nothing, and the status text falls back to "none", "no" and 0.
AdsService* Service() {
  return AdsService::Live();
}
}  // namespace

// Keeps the whole history in _results but shows the last four lines: with six results, from is 2
// and entries 2 to 5 are joined. The line is logged and stored even when the label is gone.
void TestAds::Note(const std::string& line) {
  Utilities::DebugLogger::Log(line, kNoticeYellow);
  _results.push_back(line);
  if (auto* l = resultLabel.Get()) {
    std::string text;
    // The size is compared before subtracting because size_t would wrap round with fewer than four
    // results.
    const size_t from = _results.size() > 4 ? _results.size() - 4 : 0;
    for (size_t i = from; i < _results.size(); ++i)
      text += (text.empty() ? "" : "\n") + _results[i];
    l->SetText(text);
  }
}

void TestAds::ShowAds() {
  if (auto* s = Service()) s->ShowInterstitial(InterstitialType::Interstitial);
}
void TestAds::ShowAdsStart() {
  if (auto* s = Service()) s->ShowInterstitial(InterstitialType::InterstitialStart);
}
void TestAds::ShowReward() {
  auto* s = Service();
  if (!s) return;
  // The callbacks may run after this panel is destroyed, so they hold a handle and check it
  // instead of capturing this.
  engine::Handle<TestAds> self = this;
  // Makes one callback per outcome. The lambda keeps the bare pointer until the advert ends, so
  // pass string literals and no temporary text.
  auto note = [self](const char* line) {
    return [self, line] {
      if (auto* me = self.Get()) me->Note(line);
    };
  };
  s->ShowRewardedVideo(note("[AdsSystem] RESULT: ANY"), note("[AdsSystem] RESULT: SUCCESS"),
                       note("[AdsSystem] RESULT: FAILED"), note("[AdsSystem] RESULT: SKIP"));
}
// The empty last argument means an unavailable advert has no handler of its own here; earning and
// cancelling each add a line.
void TestAds::ShowRewardInter() {
  auto* s = Service();
  if (!s) return;
  engine::Handle<TestAds> self = this;
  s->ShowRewardedInterstitialAd(
      [self](Reward) {
        if (auto* me = self.Get()) me->Note("[AdsSystem] OnRewardedInterEarned");
      },
      [self] {
        if (auto* me = self.Get()) me->Note("[AdsSystem] OnRewardedInterSkiped");
      },
      {});
}
void TestAds::ShowAppOpenAd() {
  if (auto* s = Service()) s->ShowAppOpenAds();
}
void TestAds::RemoveAds() {
  if (auto* s = Service()) s->OnAdsDisabled();
}
void TestAds::ManualInitialization() {
  if (auto* s = Service()) s->InitializeProvider();
}
// The log line is written before the service is looked up, so it appears even when no service is
// awake.
void TestAds::ShowPrivacy() {
  Utilities::DebugLogger::Log("[AdsSystem] Showing privacy options form.", kNoticeYellow);
  if (auto* s = Service()) s->PrivacyPolicy("");
}
void TestAds::ShowToast() {
  ToastMessage::ShowCustom(TTools::TLocalizationManager::Instance().GetLocalText(_toastKey));
}
void TestAds::PreviewPopup() {
  auto* copy =
      engine().templates().Instantiate(AdsProviders::AdmobAds::RewardedInterAdPopup::kTemplateName);
  if (!copy) return;
  engine::Handle<TestAds> self = this;
  // The template must carry RewardedInterAdPopup on its top object, as the lookup's result is used
  // directly. Both handlers are chained onto what Init returns.
  copy->GetComponent<AdsProviders::AdmobAds::RewardedInterAdPopup>()
      ->Init(TextLocalizationKeys{}, 3)
      .OnTimerComplete([self] {
        if (auto* me = self.Get()) me->Note("[AdsSystem] popup: countdown over");
      })
      .OnPopupCanceled([self] {
        if (auto* me = self.Get()) me->Note("[AdsSystem] popup: cancelled");
      });
}

void TestAds::Update() {
  // The empty check also protects the modulo below. With six buttons in the tour, the seventh
  // press has _next at 6 and starts again at the first.
  if (engine::input::PressDown(engine().input()) && !tour.empty()) {
    // The jump key presses the screen's buttons in turn.
    if (auto* b = tour[_next % tour.size()].Get()) b->OnClick.Raise();
    // Advances even if the button no longer exists, so a dead handle uses up one press and can't
    // block the tour.
    ++_next;
  }
  auto* label = statusLabel.Get();
  auto* s = Service();
  // Checked after the press is handled, so the tour works without a status label.
  if (!label) return;
  const char* network = s && s->provider() ? s->provider()->NetworkName() : "none";
  const auto state =
      InternetConnectionMonitoring::InternetConnectionMonitor::Instance().connectionState();
  const std::string text = fmt::format(
      "network: {}   initialised: {}\nshowing: {}   banner: {:.0f}\nconnection: {}", network,
      s && s->IsInitialized() ? "yes" : "no", s && s->IsShowing() ? "yes" : "no",
      s ? s->AdBannerHeight() : 0.0f, InternetConnectionMonitoring::ConnectionStateName(state));
  // The text is rebuilt every frame but handed to the label just when it differs, which spares
  // needless updates.
  if (label->text() != text) label->SetText(text);
}

void BuildAdsTestScreen(engine::Engine& e) {
  Canvas& canvas = CreateCanvas(e, "AdsTestCanvas", 0, Game::Theme::Style());
  auto& sky = CreateStretched(canvas.transform(), "Back").AddComponent<Image>();
  sky.color = engine::Color{0.38f, 0.70f, 0.96f, 1};
  sky.gradient = true;
  sky.gradientBottom = engine::Color{0.99f, 0.88f, 0.66f, 1};
  sky.raycastTarget = false;

  // The content ends above the banner zone; the backdrop fills the zone behind the banner.
  auto& content = CreateStretched(canvas.transform(), "Content");
  // Vertical positions run downwards from 0 at the top. With the pivot on the top edge, the height
  // that AdsBannerOffset takes away is lost at the bottom, where the banner is.
  content.GetComponent<Rect>()->pivot = {0.5f, 0};
  auto& offset = content.AddComponent<AdsBannerOffset>();
  (void)offset;
  auto& backObject = CreateWidget(canvas.transform(), "BannerBack", {0.5f, 1}, {0, 0}, {1080, 100});
  auto& backRect = *backObject.GetComponent<Rect>();
  // Both anchors lie on the bottom edge, so sizeDelta.y is the strip's full height. AdsBannerBack
  // rewrites it, and the bottom pivot makes the strip grow upwards.
  backRect.anchorMin = {0, 1};
  backRect.anchorMax = {1, 1};
  backRect.pivot = {0.5f, 1};
  auto& backImage = backObject.AddComponent<Image>();
  backImage.color = engine::Color{0.15f, 0.12f, 0.10f, 1};
  backImage.raycastTarget = false;

  // TestAds and TestAdmobController must share one object, because Panel() finds the first through
  // the second's own object.
  auto& panel = content.AddComponent<TestAds>();
  auto& admob = content.AddComponent<AdsProviders::AdmobAds::TestAdmobController>();
  Text& title = CreateText(content.transform(), "Title", "Advert test", {0.5f, 0}, {0, 90},
                           {1000, 110}, 80, engine::Color::White());
  title.bold = true;
  title.shadow = true;
  Text& status = CreateText(content.transform(), "Status", "", {0.5f, 0}, {0, 250}, {1000, 190}, 44,
                            engine::Color::White());
  status.shadow = true;
  panel.statusLabel = &status;

  // Entries marked tour are pressed in table order by the jump key; the others answer to their
  // buttons alone.
  struct Entry {
    const char* label;
    std::function<void()> run;
    bool tour;
  };
  // Raw pointers suffice for the button lambdas: the buttons are children of the object carrying
  // both components, and each subscription is tied to its button.
  TestAds* p = &panel;
  AdsProviders::AdmobAds::TestAdmobController* a = &admob;
  const std::vector<Entry> entries = {
      {"Interstitial", [p] { p->ShowAds(); }, true},
      {"Rewarded", [p] { p->ShowReward(); }, true},
      {"Rewarded interstitial", [p] { p->ShowRewardInter(); }, true},
      {"Popup preview", [p] { p->PreviewPopup(); }, true},
      {"App open", [p] { p->ShowAppOpenAd(); }, true},
      {"Start interstitial", [p] { p->ShowAdsStart(); }, true},
      {"Privacy", [p] { p->ShowPrivacy(); }, false},
      {"Toast", [p] { p->ShowToast(); }, false},
      {"Initialise", [p] { p->ManualInitialization(); }, false},
      {"Remove ads", [p] { p->RemoveAds(); }, false},
      {"Connecting popup", [a] { a->ShowInternetConnectionPopup(); }, false},
      {"Ad inspector", [a] { a->ShowAdInspector(); }, false},
  };
  // Two columns filled row by row. Entry 5 is odd, so x is 255, and 5 / 2 gives row 2, so y is 500
  // + 2 * 150 = 800. The last of the twelve lands at 1250, above the results at 1520.
  for (size_t i = 0; i < entries.size(); ++i) {
    const float x = (i % 2 == 0) ? -255.0f : 255.0f;
    const float y = 500.0f + static_cast<float>(i / 2) * 150.0f;
    Button& b = CreateButton(content.transform(), entries[i].label, entries[i].label, {0.5f, 0},
                             {x, y}, {490, 125});
    if (auto* label = b.transform().Find("Label"))
      if (auto* t = label->gameObject().GetComponent<Text>()) {
        // Long captions such as "Rewarded interstitial" shrink to fit the button, while short ones
        // stop growing at 48.
        t->bestFit = true;
        t->maxSize = 48;
      }
    b.gameObject().AddComponent<UI::Common::ButtonClickSound>();
    b.OnClick.Subscribe(b, entries[i].run);
    if (entries[i].tour) panel.tour.push_back(&b);
  }
  Text& results = CreateText(content.transform(), "Results", "", {0.5f, 0}, {0, 1520}, {1000, 220},
                             40, engine::Color::White());
  results.shadow = true;
  panel.resultLabel = &results;

  admob.connectingPopup =
      &InternetConnectionMonitoring::Scripts::Gui::ConnectingPopup::Build(canvas.transform());

  // The toast, over the panel.
  Image& toastPanel = CreatePanel(canvas.transform(), "Toast", {0.5f, 1}, {0, -420}, {900, 170},
                                  Game::Theme::kDarkGlass, 40);
  // The toast stays in place while invisible, so it must not catch presses meant for what lies
  // beneath it.
  toastPanel.raycastTarget = false;
  auto& group = toastPanel.gameObject().AddComponent<CanvasGroup>();
  group.alpha = 0;
  Text& toastText = CreateText(toastPanel.transform(), "Text", "", {0.5f, 0.5f}, {0, 0}, {860, 150},
                               44, engine::Color::White());
  auto& toast = toastPanel.gameObject().AddComponent<CustomToast>();
  toast.canvasGroup = &group;
  toast.text = &toastText;

  // This component sits on the canvas and not on the strip it controls, so hiding the strip leaves
  // it active and able to show the strip again.
  auto& back = canvas.gameObject().AddComponent<AdsBannerBack>();
  back._bannerBack = &backImage;
  // Sized explicitly after _bannerBack is set, because SetImageSize changes no height while that
  // handle is empty.
  back.SetImageSize(Service() ? Service()->AdBannerHeight() : back._config.DefaultBannerDpi);
}

}  // namespace AdsSystem

namespace AdsProviders::AdmobAds {

namespace {
// Gives null when the object has no TestAds, in which case the forwarding methods below do
// nothing.
AdsSystem::TestAds* Panel(engine::Component& c) {
  return c.GetComponent<AdsSystem::TestAds>();
}
}  // namespace

void TestAdmobController::ShowAds() {
  if (auto* p = Panel(*this)) p->ShowAds();
}
void TestAdmobController::ShowAdsStart() {
  if (auto* p = Panel(*this)) p->ShowAdsStart();
}
void TestAdmobController::ShowReward() {
  if (auto* p = Panel(*this)) p->ShowReward();
}
void TestAdmobController::ShowRewardInter() {
  if (auto* p = Panel(*this)) p->ShowRewardInter();
}
void TestAdmobController::ShowAppOpenAd() {
  if (auto* p = Panel(*this)) p->ShowAppOpenAd();
}
void TestAdmobController::RemoveAds() {
  if (auto* p = Panel(*this)) p->RemoveAds();
}
void TestAdmobController::ManualInitialization() {
  if (auto* p = Panel(*this)) p->ManualInitialization();
}
void TestAdmobController::ShowPrivacyOptionsForm() {
  if (auto* p = Panel(*this)) p->ShowPrivacy();
}
void TestAdmobController::ShowInternetConnectionPopup() {
  // The handle is empty until BuildAdsTestScreen fills it, so without that screen this does
  // nothing.
  if (auto* c = connectingPopup.Get()) c->Show();
}
void TestAdmobController::HideInternetConnectionPopup() {
  if (auto* c = connectingPopup.Get()) c->Hide();
}
// Just writes an entry to the simulated device's journal; this method opens no window.
void TestAdmobController::ShowAdInspector() {
  Device::DeviceSimulation::Instance().Journal("admob", "open ad inspector", "opened");
}

}  // namespace AdsProviders::AdmobAds
