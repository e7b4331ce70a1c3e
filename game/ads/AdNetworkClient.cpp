/*
 * Simulates an advertising network on top of the device settings: requests wait out a configured
 * delay, then succeed or fail as those settings say, and calls are written to the device journal.
 * A loaded advert is handed to the caller, whose Show comes back to the client, which allows one
 * overlay at a time and passes reward and close events on to the advert's callbacks. Banners share
 * the same Load path but draw their own strip, visible while the banner is loaded, shown and not
 * destroyed. Delayed work runs as coroutines on the host component, so callbacks depend on the
 * host staying alive.
 */
#include "game/ads/AdNetworkClient.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Factory.h"
#include "game/ads/AdOverlay.h"
#include "game/core/Theme.h"
#include "game/device/DeviceSimulation.h"
#include "game/localization/TLocalizationManager.h"

namespace AdsSystem::Sim {

using Device::DeviceSimulation;
using namespace engine::ui;

namespace {

// A simulated phone is 640 points tall: a banner of 50 points takes the same share of any view.
constexpr float kPhonePointsTall = 640;
constexpr int kBannerSortOrder = 900;  // over the game's interface, under a full-screen advert

glm::vec2 ViewPixels(engine::Engine& e) {
  if (auto* r = e.GetSubsystem<engine::render::Renderer>()) {
    const auto& v = r->gameView();
    // A view with a zero side falls through to the reference size, which keeps later sizes above
    // zero.
    if (v.width > 0 && v.height > 0) return {v.width, v.height};
  }
  return {1080, 1920};  // the canvas's reference: what a run without a window lays out in
}

// Keeps the strip exactly the network's banner height in pixels, whatever the canvas's scale. The
// pixels follow the screen's density as it is now, as the room the game leaves for the banner
// does: a view that changed size after the banner loaded would otherwise get a strip of the old
// density's height.
class BannerStrip : public engine::Component {
 public:
  float pointsTall = 0;
  engine::Handle<Rect> bar;
  void LateUpdate() override {
    auto* canvas = GetComponent<Canvas>();
    // Density counts from 160 dots per inch, where a point is one pixel: 50 points at 480 dpi make
    // 150 pixels.
    const float pixelsTall = std::round(pointsTall * ScreenDpi(engine()) / 160.0f);
    // Rect sizes are in canvas units, so the pixels are divided by the scale: 150 pixels at scale
    // 0.5 need 300 units.
    if (auto* r = bar.Get(); r && canvas) r->sizeDelta = {0, pixelsTall / canvas->scaleFactor()};
  }
};

}  // namespace

AdNetworkClient::AdNetworkClient(engine::Component& host, std::string name)
    : host_(&host), name_(std::move(name)) {}

// The callers own the banners and may keep them longer than the client. Destroying them here
// removes their strips and sets the flag that makes a later LoadAd or Show return early.
AdNetworkClient::~AdNetworkClient() {
  for (auto& weak : banners_)
    if (auto b = weak.lock()) b->Destroy();
}

void AdNetworkClient::Journal(const std::string& call, const std::string& result) const {
  DeviceSimulation::Instance().Journal(name_, call, result);
}

// A member, not a free function: clang 14 cannot build a free coroutine with the fuzzer's
// coverage ("Cannot represent a difference across sections").
engine::Routine AdNetworkClient::AfterRoutine(double seconds, std::function<void()> fn) {
  // Both parameters are taken by value, so the coroutine keeps its own copies while it is
  // suspended.
  co_await engine::WaitForSecondsRealtime(seconds);
  fn();
}

// If the host is already gone, the work is dropped and fn never runs, so a caller cannot count on
// its callback.
void AdNetworkClient::After(double seconds, std::function<void()> fn) {
  if (auto* host = host_.Get()) host->StartCoroutine(AfterRoutine(seconds, std::move(fn)));
}

void AdNetworkClient::SetTestDevices(const std::vector<std::string>& ids) {
  Journal("set test devices", std::to_string(ids.size()));
}

void AdNetworkClient::Initialize(std::function<void()> done) {
  Journal("initialize", "started");
  After(DeviceSimulation::Instance().settings().initLatency, [this, done = std::move(done)] {
    initialized_ = true;
    Journal("initialize", "complete");
    if (done) done();
  });
}

void AdNetworkClient::Load(AdFormat format, const std::string& unitId, LoadCallback done) {
  const std::string call = fmt::format("load {}", Device::AdFormatKey(format));
  auto& device = DeviceSimulation::Instance();
  // The format's settings are copied when the request is made, but the connection is checked when
  // the delay ends: a network lost in between still fails the load.
  const Device::AdFormatSim sim = device.settings().format(format);
  Journal(call, unitId.empty() ? "no unit" : "requested");
  After(sim.latency, [this, format, unitId, call, sim, done = std::move(done)] {
    auto& device = DeviceSimulation::Instance();
    if (device.internetReachability() == Device::NetworkReachability::NotReachable) {
      Journal(call, "error: no connection");
      if (done) done(nullptr, "Network error: no connection");
      return;
    }
    if (sim.loadError) {
      Journal(call, "error: network");
      if (done) done(nullptr, "Network error: the request failed");
      return;
    }
    // The seeded random source keeps runs repeatable.
    if (sim.fill < 1 && engine().random().Range(0.0f, 1.0f) >= static_cast<float>(sim.fill)) {
      Journal(call, "no fill");
      if (done) done(nullptr, "No fill");
      return;
    }
    auto ad = std::make_shared<SimAd>(*this, format, unitId);
    live_.push_back(ad);
    Journal(call, "loaded");
    if (done) done(ad, {});
  });
}

void SimAd::Show(std::function<void(Reward)> onReward) {
  // shared_from_this needs an advert already owned by a shared pointer, as those made in Load are.
  client_->ShowAd(shared_from_this(), std::move(onReward));
}

void AdNetworkClient::ShowAd(const std::shared_ptr<SimAd>& ad,
                             std::function<void(Reward)> onReward) {
  const std::string call = fmt::format("show {}", Device::AdFormatKey(ad->format()));
  auto& settings = DeviceSimulation::Instance().settings();
  const Device::AdFormatSim sim = settings.format(ad->format());
  // When both causes apply, the overlay is the one reported.
  if (!ad->CanShowAd() || overlay_.Get()) {
    const char* why = overlay_.Get() ? "another advert is showing" : "the advert was already used";
    Journal(call, fmt::format("failed to present: {}", why));
    // The lambda holds the shared pointer, so the advert lives until its failure callback has run.
    After(0, [ad, why] {
      if (ad->onFailedToPresent) ad->onFailedToPresent(why);
    });
    return;
  }
  // Marked before the simulated failure below, so an advert that fails to present counts as shown
  // too.
  ad->shown_ = true;
  if (sim.showFailure) {
    Journal(call, "failed to present");
    After(0, [ad] {
      if (ad->onFailedToPresent) ad->onFailedToPresent("The advert failed to present");
    });
    return;
  }
  Journal(call, "opened");
  AdOverlay::Setup setup;
  setup.format = ad->format();
  setup.duration = sim.duration;
  setup.earlyCloseAfter = sim.earlyClose ? sim.earlyCloseAfter : -1;
  setup.viewerClosesAfter = settings.viewerClosesAfter;
  const std::string format = Device::AdFormatKey(ad->format());
  setup.onReward = [this, format, onReward] {
    Journal("reward " + format, "earned");
    if (onReward) onReward(Reward{"coins", 1});
  };
  // Capturing the advert keeps it alive for its close callback even if the caller has let go of
  // it.
  setup.onClosed = [this, ad, format] {
    Journal("close " + format, "closed");
    if (ad->onClosed) ad->onClosed();
  };
  // The overlay is recorded before onOpened runs, so a second Show made from that callback is
  // refused.
  overlay_ = &AdOverlay::Open(engine(), std::move(setup));
  if (ad->onOpened) ad->onOpened();
}

AdOverlay* AdNetworkClient::overlay() const {
  return overlay_.Get();
}

// A configured density above 0 wins. Otherwise it follows from the view's height: 1920 pixels over
// 640 points is 3 pixels a point, or 480 dpi.
float ScreenDpi(engine::Engine& engine) {
  const float configured = static_cast<float>(DeviceSimulation::Instance().settings().screenDpi);
  if (configured > 0) return configured;
  return ViewPixels(engine).y / kPhonePointsTall * 160.0f;
}

float AdNetworkClient::ScreenDpi() const {
  return Sim::ScreenDpi(engine());
}

float AdNetworkClient::ScreenWidthPixels() const {
  return ViewPixels(engine()).x;
}

BannerPtr AdNetworkClient::CreateBanner(const std::string& unitId) {
  BannerPtr view(new SimBannerView(*this, unitId));
  // The client's list holds weak references, so it is the caller's pointer that keeps the banner
  // alive.
  banners_.push_back(view);
  Journal("create banner", unitId.empty() ? "no unit" : "created");
  return view;
}

float SimBannerView::heightInPoints() const {
  return static_cast<float>(
      Device::DeviceSimulation::Instance().settings().format(AdFormat::Banner).bannerHeight);
}

float SimBannerView::GetHeightInPixels() const {
  // The same rounding as in BannerStrip, so the room reserved by the game matches the strip to the
  // pixel.
  return std::round(heightInPoints() * client_->ScreenDpi() / 160.0f);
}

void SimBannerView::LoadAd() {
  if (destroyed_) return;
  // The banner finds its own entry in the client's list to get a weak pointer to itself. A pending
  // load then neither keeps it alive nor touches it once it is gone.
  auto weak = std::weak_ptr<SimBannerView>();
  for (auto& w : client_->banners_)
    if (auto b = w.lock(); b.get() == this) weak = b;
  client_->Load(AdFormat::Banner, unitId_, [weak](AdPtr ad, const std::string& error) {
    auto self = weak.lock();
    if (!self || self->destroyed_) return;
    if (!ad) {
      self->loaded_ = false;
      if (self->onFailed) self->onFailed(error);
      return;
    }
    self->loaded_ = true;
    // Drawn before onLoaded, so the listener finds the strip already in place if the banner is
    // visible.
    self->Draw();
    if (self->onLoaded) self->onLoaded();
  });
}

void SimBannerView::Show() {
  if (destroyed_) return;
  // Showing before the load has finished just records the wish; the strip appears when the load
  // callback draws.
  visible_ = true;
  Draw();
}

void SimBannerView::Hide() {
  // The loaded state is kept, so a later Show brings the strip back without a new request.
  visible_ = false;
  Draw();
}

void SimBannerView::Destroy() {
  // Repeated calls do nothing, so the owner and the client's destructor may both destroy the same
  // banner.
  if (destroyed_) return;
  destroyed_ = true;
  visible_ = false;
  if (auto* strip = strip_.Get()) client_->engine().Destroy(strip);
  client_->Journal("destroy banner", "destroyed");
}

// The strip: the network's own view at the bottom edge, as tall as the banner's pixels.
void SimBannerView::Draw() {
  const bool shown = loaded_ && visible_ && !destroyed_;
  if (!shown) {
    // The strip is switched off and kept, so the next Draw reuses it and builds no second canvas.
    if (auto* strip = strip_.Get()) strip->SetActive(false);
    return;
  }
  if (auto* strip = strip_.Get()) {
    strip->SetActive(true);
  } else {
    engine::Engine& e = client_->engine();
    Canvas& canvas = CreateCanvas(e, "AdBanner", kBannerSortOrder, Game::Theme::Style());
    // The strip has to survive scene changes, as the banner belongs to the client and not to a
    // scene.
    e.DontDestroyOnLoad(canvas.gameObject());
    auto& bar = CreateWidget(canvas.transform(), "Strip", {0.5f, 1}, {0, 0}, {100, 100});
    auto& rect = *bar.GetComponent<Rect>();
    // The anchors span the full width, so the zero width BannerStrip writes means as wide as the
    // canvas; the pivot at 1 makes the strip grow upwards from the bottom edge.
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 1};
    auto& image = bar.AddComponent<Image>();
    image.color = engine::Color{0.16f, 0.36f, 0.70f, 1};
    image.gradient = true;
    image.gradientBottom = engine::Color{0.08f, 0.22f, 0.50f, 1};
    auto& tag = CreatePanel(bar.transform(), "AdTag", {0, 0.5f}, {30, 0}, {160, 48},
                            engine::Color{1, 0.85f, 0.2f, 1}, 8);
    tag.raycastTarget = false;
    std::string adLabel = TTools::TLocalizationManager::Instance().GetLocalText("ad_label_text");
    Text& tagText = CreateText(tag.transform(), "Label", adLabel.empty() ? "Ad" : adLabel,
                               {0.5f, 0.5f}, {0, 0}, {150, 44}, 30, Game::Theme::kInk);
    tagText.bestFit = true;
    tagText.maxSize = 30;
    tagText.bold = true;
    std::string line = TTools::TLocalizationManager::Instance().GetLocalText("ad_banner_text");
    Text& text = CreateText(bar.transform(), "Label",
                            line.empty() ? "Golden Hay: the crunchiest hay in the valley!" : line,
                            {0.5f, 0.5f}, {90, 0}, {840, 90}, 40, engine::Color::White());
    text.bestFit = true;
    text.maxSize = 40;
    auto& keeper = canvas.gameObject().AddComponent<BannerStrip>();
    keeper.bar = &rect;
    strip_ = &canvas.gameObject();
  }
  if (auto* strip = strip_.Get()->GetComponent<BannerStrip>()) {
    strip->pointsTall = heightInPoints();
    // Called at once so that a new strip does not keep its placeholder height of 100 until the
    // next late update.
    strip->LateUpdate();
  }
}

}  // namespace AdsSystem::Sim
