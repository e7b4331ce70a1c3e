/*
 * Builds the advert's widgets and runs its life on unscaled time. Open makes a canvas that
 * outlives scenes, stores the setup, counts the advert in the input guard and calls Build. From
 * then on Update adds up the elapsed time, and the advert goes from running to closable in Finish
 * and to closed in Close. The buttons and the simulated viewer both end in Close, but the reward
 * is given in Finish, so an advert closed before its end gives none. The guard's count is handed
 * back when the component is destroyed.
 */
#include "game/ads/AdOverlay.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Sprite.h"
#include "game/core/Theme.h"
#include "game/localization/TLocalizationManager.h"

namespace AdsSystem::Sim {

using namespace engine::ui;
using engine::Color;

namespace {

// An empty text from the localization manager counts as missing, so a label shows its English
// fallback rather than nothing.
std::string Local(const char* key, const char* fallback) {
  std::string text = TTools::TLocalizationManager::Instance().GetLocalText(key);
  return text.empty() ? fallback : text;
}

std::string Formatted(const char* key, const char* fallback, int value) {
  // The translated text is data, so a bad placeholder shows up at run time: "{1}" with this single
  // argument throws, and the fallback is formatted instead. The fallback must be a valid format
  // itself, since a throw from the second call is not caught.
  const std::string format = Local(key, fallback);
  try {
    return fmt::format(fmt::runtime(format), value);
  } catch (const fmt::format_error&) {
    return fmt::format(fmt::runtime(fallback), value);
  }
}

// The poster's picture: a sun over rolling hills and a bale of hay, painted once per advert.
std::shared_ptr<Sprite> PosterArt() {
  constexpr int kW = 576, kH = 480;  // the picture frame's proportions
  auto art = std::make_shared<Sprite>("AdvertArt", kW, kH);
  art->FillRoundRect({0, 0}, {kW, kH}, 0, Color{0.55f, 0.82f, 1.0f, 1});
  art->FillCircle({430, 110}, 62, Color{1.0f, 0.86f, 0.30f, 1});
  art->FillRing({430, 110}, 80, 8, Color{1.0f, 0.93f, 0.55f, 0.8f});
  std::vector<glm::vec2> farHill, nearHill;
  // 576 is 36 steps of 16, so the last point lands exactly on the right edge. The two bottom
  // corners added after the loop close each outline into a solid hill.
  for (int x = 0; x <= kW; x += 16) {
    farHill.push_back({static_cast<float>(x), 270 - 36 * std::sin(x / 90.0f)});
    nearHill.push_back({static_cast<float>(x), 330 - 28 * std::sin(x / 60.0f + 1.5f)});
  }
  farHill.push_back({kW, kH});
  farHill.push_back({0, kH});
  nearHill.push_back({kW, kH});
  nearHill.push_back({0, kH});
  art->FillPolygon(farHill, Color{0.45f, 0.72f, 0.33f, 1});
  // Painted after the far hill, which it overlaps: the far crest lies between y 234 and 306, the
  // near one between 302 and 358.
  art->FillPolygon(nearHill, Color{0.33f, 0.62f, 0.25f, 1});
  // The bale: a golden block with straw bands.
  art->FillRoundRect({182, 280}, {394, 420}, 24, Color{0.93f, 0.76f, 0.30f, 1});
  art->FillRoundRect({182, 318}, {394, 330}, 4, Color{0.74f, 0.52f, 0.16f, 1});
  art->FillRoundRect({182, 372}, {394, 384}, 4, Color{0.74f, 0.52f, 0.16f, 1});
  // Six tufts of straw, 32 apart: the first spans x 202 to 218 and the last 362 to 378, inside the
  // bale's 182 to 394. Their tips stand 28 above its top edge.
  for (int i = 0; i < 6; ++i)
    art->FillPolygon({{202.0f + i * 32, 280}, {210.0f + i * 32, 252}, {218.0f + i * 32, 280}},
                     Color{0.97f, 0.84f, 0.40f, 1});
  return art;
}

std::shared_ptr<Sprite> CrossIcon(int size) {
  auto icon = std::make_shared<Sprite>("CloseCross", size, size);
  // Everything scales with the size. At 96, a is 24, b is 72 and w is 10.56, so the corners of
  // both bars stay between 13.44 and 82.56 and nothing is cut off at the sprite's edge.
  const float s = static_cast<float>(size), w = s * 0.11f, a = s * 0.25f, b = s * 0.75f;
  icon->FillPolygon({{a - w, a}, {a, a - w}, {b + w, b}, {b, b + w}}, Color::White());
  icon->FillPolygon({{b, a - w}, {b + w, a}, {a, b + w}, {a - w, b}}, Color::White());
  return icon;
}

}  // namespace

AdInputGuard& AdInputGuard::Of(engine::Engine& engine) {
  if (auto* guard = engine.GetSubsystem<AdInputGuard>()) return *guard;
  return engine.AddSubsystem<AdInputGuard>(engine);
}

void AdInputGuard::BeginFrame() {
  // A count rather than a flag: if two adverts overlap, closing one leaves the guard up until the
  // other is destroyed too.
  if (openAdverts <= 0) return;
  engine::Input& in = engine_.input();
  in.TakePointerPress();
  in.TakeKeyPress(engine::Key::Space);
  in.TakeKeyPress(engine::Key::GamepadSouth);
}

// The setup has to be in place before Build, which reads the format to decide whether the skip
// button and the confirmation exist.
AdOverlay& AdOverlay::Open(engine::Engine& engine, Setup setup) {
  Canvas& canvas = CreateCanvas(engine, "AdOverlay", kSortOrder, Game::Theme::Style());
  engine.DontDestroyOnLoad(canvas.gameObject());
  auto& overlay = canvas.gameObject().AddComponent<AdOverlay>();
  overlay._setup = std::move(setup);
  // The guard is looked up here, not added. Without one the advert still opens, but _counted stays
  // false and OnDestroy leaves the count alone.
  if (auto* guard = engine.GetSubsystem<AdInputGuard>()) {
    ++guard->openAdverts;
    overlay._counted = true;
    // The press that opened it is no longer the game's either.
    guard->BeginFrame();
  }
  overlay.Build();
  return overlay;
}

bool AdOverlay::rewarded() const {
  return _setup.format == Device::AdFormat::Rewarded ||
         _setup.format == Device::AdFormat::RewardedInterstitial;
}

const std::string& AdOverlay::countdownText() const {
  // Static, so that the returned reference stays valid when the label is gone or hidden.
  static const std::string kNone;
  auto* t = _countdown.Get();
  return t && t->gameObject().activeSelf() ? t->text() : kNone;
}

void AdOverlay::Build() {
  engine::Transform& root = transform();
  // Swallows every press: nothing under an advert reacts to it.
  auto& back = CreateStretched(root, "Backdrop").AddComponent<Blocker>();
  back.color = Color{0.06f, 0.05f, 0.08f, 1};

  Image& poster = CreatePanel(root, "Poster", {0.5f, 0.45f}, {0, 0}, {920, 1300},
                              Color{1.0f, 0.97f, 0.88f, 1}, 40);
  poster.raycastTarget = false;
  auto& picture = CreateWidget(poster.transform(), "Picture", {0.5f, 0}, {0, 60}, {840, 700});
  picture.GetComponent<Rect>()->pivot = {0.5f, 0};
  auto& pictureImage = picture.AddComponent<Image>();
  pictureImage.sprite = PosterArt();
  pictureImage.cornerRadius = 28;
  pictureImage.raycastTarget = false;
  Text& title = CreateText(poster.transform(), "Title", Local("ad_product_title", "GOLDEN HAY"),
                           {0.5f, 0}, {0, 860}, {860, 130}, 104, Color{0.72f, 0.36f, 0.05f, 1});
  title.bold = true;
  title.bestFit = true;
  title.maxSize = 104;
  Text& slogan = CreateText(poster.transform(), "Slogan",
                            Local("ad_product_text", "The crunchiest hay in the valley!"),
                            {0.5f, 0}, {0, 1010}, {820, 150}, 56, Game::Theme::kInk);
  slogan.bestFit = true;
  slogan.maxSize = 56;
  Image& cta = CreatePanel(poster.transform(), "Install", {0.5f, 0}, {0, 1170}, {560, 110},
                           Game::Theme::kGreen, 55);
  // The poster, its picture and this panel are decoration: they take no presses, and the install
  // label starts nothing.
  cta.raycastTarget = false;
  Text& ctaText = CreateText(cta.transform(), "Label", Local("ad_install_text", "Install now"),
                             {0.5f, 0.5f}, {0, 0}, {520, 100}, 56, Color::White());
  ctaText.bold = true;
  ctaText.bestFit = true;
  ctaText.maxSize = 56;

  Image& tag =
      CreatePanel(root, "AdTag", {0, 0}, {50, 60}, {200, 70}, Color{1, 0.85f, 0.2f, 1}, 14);
  tag.raycastTarget = false;
  Text& tagText = CreateText(tag.transform(), "Label", Local("ad_label_text", "Ad"), {0.5f, 0.5f},
                             {0, 0}, {190, 64}, 44, Game::Theme::kInk);
  tagText.bold = true;
  tagText.bestFit = true;
  tagText.maxSize = 44;

  Text& countdown =
      CreateText(root, "Countdown", "", {0.5f, 1}, {0, -270}, {900, 80}, 48, Color::White());
  countdown.bestFit = true;
  countdown.maxSize = 48;
  // Widgets are kept as handles and tested on each use, so a destroyed one is skipped rather than
  // dereferenced.
  _countdown = &countdown;

  Button& close = CreateButton(root, "Close", "", {1, 0}, {-100, 90}, {110, 110},
                               Color{0.2f, 0.2f, 0.22f, 1}, Color{0.1f, 0.1f, 0.12f, 1});
  auto& cross = CreateWidget(close.transform(), "Cross", {0.5f, 0.5f}, {0, 0}, {70, 70});
  auto& crossImage = cross.AddComponent<Image>();
  crossImage.sprite = CrossIcon(96);
  crossImage.raycastTarget = false;
  close.OnClick.Subscribe(*this, [this] { PressClose(); });
  // Hidden until Finish. PressClose checks _closable as well, so a direct call before the end does
  // nothing.
  close.gameObject().SetActive(false);
  _close = &close;

  // For the other formats the skip and confirmation handles stay empty, which is why Finish tests
  // them before use.
  if (rewarded()) {
    Button& skip =
        CreateButton(root, "Skip", Local("ad_skip_text", "Skip"), {0.5f, 1}, {0, -110}, {420, 110},
                     Color{0.35f, 0.35f, 0.38f, 1}, Color{0.22f, 0.22f, 0.25f, 1});
    skip.OnClick.Subscribe(*this, [this] { PressSkip(); });
    _skip = &skip;

    Image& done = CreatePanel(root, "Confirmation", {0.5f, 0.5f}, {0, 0}, {800, 460},
                              Game::Theme::kPanel, 48);
    done.shadow = true;
    done.raycastTarget = false;
    auto& check = CreateWidget(done.transform(), "Check", {0.5f, 0}, {0, 40}, {170, 170});
    check.GetComponent<Rect>()->pivot = {0.5f, 0};
    auto& checkImage = check.AddComponent<Image>();
    checkImage.sprite = Sprite::Check(192, Game::Theme::kGreen);
    checkImage.raycastTarget = false;
    Text& doneText =
        CreateText(done.transform(), "Label", Local("ad_reward_earned_text", "Reward earned!"),
                   {0.5f, 0}, {0, 300}, {740, 110}, 72, Game::Theme::kInk);
    doneText.bold = true;
    doneText.bestFit = true;
    doneText.maxSize = 72;
    done.gameObject().SetActive(false);
    _confirmation = &done.gameObject();
  }
  // Sets the first countdown text at once, so the label does not wait empty for the first Update.
  Refresh();
}

void AdOverlay::Refresh() {
  auto* countdown = _countdown.Get();
  if (!countdown) return;
  // Rounds up, so a 5 second advert reads 5 at the start and 4 once a full second has passed. The
  // 1e-9 absorbs floating-point residue: 3.0000000001 seconds left reads 3, not 4.
  const int left = static_cast<int>(std::ceil(_setup.duration - _elapsed - 1e-9));
  if (_closable || left <= 0) {
    countdown->gameObject().SetActive(false);
    return;
  }
  const std::string text =
      rewarded() ? Formatted("ad_reward_in_text", "Reward in {0} s", left)
                 : Formatted("ad_close_in_text", "You can close the ad in {0} s", left);
  // Called on every update, but the label is set only when its text changes, about once a second.
  if (countdown->text() != text) countdown->SetText(text);
}

void AdOverlay::Update() {
  // After Close no more time is counted, even if an update still arrives before the object is
  // gone.
  if (_closed) return;
  _elapsed += engine().time().unscaledDeltaTime();
  // Tested before Finish, so one long frame that passes both the early close and the end still
  // counts as an early close, without a reward. With a duration of 5, a value of 2 closes at the
  // first frame at or after 2 seconds, while 5 or more is ignored and the advert runs to its end.
  if (!_closable && _setup.earlyCloseAfter >= 0 && _elapsed + 1e-9 >= _setup.earlyCloseAfter &&
      _setup.earlyCloseAfter < _setup.duration) {
    Close();
    return;
  }
  if (!_closable && _elapsed + 1e-9 >= _setup.duration) Finish();
  // Counted from the moment Finish ran, not from the nominal duration: if that was at 5.01, a
  // value of 2 closes at 7.01 or later. With 0 the advert closes in the same update that finished
  // it.
  if (_closable && _setup.viewerClosesAfter >= 0 &&
      _elapsed + 1e-9 >= _closableAt + _setup.viewerClosesAfter) {
    Close();
    return;
  }
  Refresh();
}

// The count is given back here rather than in Close, so an overlay destroyed in some other way
// also releases the game's input. Clearing _counted keeps it from being given back twice.
void AdOverlay::OnDestroy() {
  if (!_counted) return;
  _counted = false;
  if (auto* guard = engine().GetSubsystem<AdInputGuard>()) --guard->openAdverts;
}

// Runs once, because Update calls it only while _closable is false. The state and the widgets are
// changed before onReward, so the callback already sees a closable advert with its reward given.
void AdOverlay::Finish() {
  _closable = true;
  _closableAt = _elapsed;
  if (auto* c = _close.Get()) c->gameObject().SetActive(true);
  if (auto* s = _skip.Get()) s->gameObject().SetActive(false);
  if (rewarded()) {
    _rewardGiven = true;
    if (auto* done = _confirmation.Get()) done->SetActive(true);
    if (_setup.onReward) _setup.onReward();
  }
}

void AdOverlay::PressClose() {
  if (_closable) Close();
}

void AdOverlay::PressSkip() {
  // Counts only before the end. Finish has not run by then, so the advert closes without onReward;
  // afterwards the close button takes over.
  if (!_closable) Close();
}

void AdOverlay::Close() {
  if (_closed) return;
  // Set first, so a second call, even one made from within onClosed, returns at once.
  _closed = true;
  // Moved to a local because _setup belongs to the component being destroyed. The callback runs
  // last and touches nothing of the overlay.
  auto onClosed = std::move(_setup.onClosed);
  engine().Destroy(&gameObject());
  if (onClosed) onClosed();
}

}  // namespace AdsSystem::Sim
