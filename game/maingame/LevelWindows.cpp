/*
 * Runs the windows of a level on button presses, manager events and per-frame timers. Managers are
 * looked up through ManagersContainer, and a missing one is skipped or replaced by a default. On
 * victory the collected count goes to the reward controller, the roulette reports multipliers back
 * to it, and its claim or miss returns to the victory window, which loads the next scene. Flags
 * such as _leaving, _done and _advertPending are set before the action they guard, because adverts
 * answer through callbacks and buttons can be pressed again meanwhile.
 */
#include "game/maingame/LevelWindows.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Sprite.h"
#include "game/ads/AdsService.h"
#include "game/core/CustomToast.h"
#include "game/core/DataSystem/DataManager.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/BonusGameManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/LevelManager.h"
#include "game/economy/ScreenshotManager.h"
#include "game/economy/TextureCapture.h"
#include "game/economy/UpgradeManager.h"
#include "game/localization/TLocalizationManager.h"
#include "game/maingame/MainGameController.h"
#include "game/maingame/MainGameInputController.h"
#include "game/sound/SoundManager.h"
#include "game/startup/Constants.h"
#include "game/startup/LoadingManager.h"

namespace {

using Managers::ManagersContainer;

// An empty translation counts as missing and gives way to the fallback.
std::string LocalText(const char* key, const char* fallback) {
  std::string t = TTools::TLocalizationManager::Instance().GetLocalText(key);
  return t.empty() ? std::string(fallback) : t;
}

// The format is only known at run time, so a bad one throws here instead of failing to compile.
// With the value 12, "{0}" gives "12", and so does a broken format such as "{0} {1}", through the
// catch.
std::string FormatOr(const std::string& format, std::int64_t value) {
  try {
    return fmt::format(fmt::runtime(format), value);
  } catch (const fmt::format_error&) {
    return std::to_string(value);
  }
}

void SetShown(const engine::Handle<engine::ui::Button>& button, bool shown) {
  if (auto* b = button.Get()) b->gameObject().SetActive(shown);
}

// An unset button is skipped silently: the window still works but lacks that action.
void Listen(engine::Component& owner, const engine::Handle<engine::ui::Button>& button,
            std::function<void()> fn) {
  if (auto* b = button.Get()) b->OnClick.Subscribe(owner, std::move(fn));
}

void LoadScene(const char* scene) {
  Tallowmere::UI::Loading::LoadingManager::Instance().Load(scene);
}

// A rewarded advert; with no advert service the failure is heard at once.
void ShowRewarded(std::function<void()> onSuccess, std::function<void()> onFailed) {
  // The callbacks are moved from only on this branch, which returns, so onFailed is still whole
  // for the call below.
  if (auto* ads = AdsSystem::AdsService::Live()) {
    ads->ShowRewardedVideo({}, std::move(onSuccess), std::move(onFailed));
    return;
  }
  // This runs before ShowRewarded returns, so callers must set their pending flag before they call
  // it, not after.
  if (onFailed) onFailed();
}

}  // namespace

// ---- HUD ----

namespace UI::HUD {

// Hides all three images first, so at most one is left on. Any type other than Disabled or Enabled
// picks the active image.
void BarItem::SetView(BarItemType type) {
  DisableAll();
  const engine::Handle<engine::GameObject>& image = type == BarItemType::Disabled  ? disabledImage
                                                    : type == BarItemType::Enabled ? enabledImage
                                                                                   : activeImage;
  if (auto* o = image.Get()) o->SetActive(true);
}

void BarItem::DisableAll() {
  for (auto* o : {enabledImage.Get(), disabledImage.Get(), activeImage.Get()})
    if (o) o->SetActive(false);
}

// Clears the whole bar before lighting the first items, so a falling count is shown correctly too.
// The count is held between 0 and the number of items: with 3 items, 5 lights 3 and -1 lights
// none.
void ItemBarController::SetBarItemEnableCounts(int count) {
  SetAllBarItemsDisable();
  const int n = std::min<int>(std::max(count, 0), static_cast<int>(barItems.size()));
  for (int i = 0; i < n; ++i)
    if (auto* item = barItems[i].Get()) item->SetView(BarItemType::Enabled);
}

void ItemBarController::SetAllBarItemsDisable() {
  for (auto& item : barItems)
    if (auto* i = item.Get()) i->SetView(BarItemType::Disabled);
}

// Counts by what is on screen, not by a stored number: an item in the Active view has its enabled
// image off and is not counted.
int ItemBarController::enabledCount() const {
  int n = 0;
  for (auto& item : barItems)
    if (auto* i = item.Get(); i && i->enabledImage && i->enabledImage->activeSelf()) ++n;
  return n;
}

void CoinPickUpController::Awake() {
  // Read before any flight moves the coin; ShowCoin returns to this point, so an interrupted
  // flight does not shift the next one.
  _base = transform().localPosition();
  gameObject().SetActive(false);
}

void CoinPickUpController::ShowCoin(glm::vec3 target) {
  // A coin already flying starts again from its base.
  _sequence.Kill();
  engine::Transform& t = transform();
  t.SetLocalPosition(_base);
  gameObject().SetActive(true);
  auto& random = engine().random();
  // The first leg ends at a random offset from the base, by default -160 to 160 in x and -160 to
  // 60 in y.
  const glm::vec3 out{random.Range(maxPositionX.x, maxPositionX.y),
                      random.Range(maxPositionY.x, maxPositionY.y), 0};
  // The random wait keeps coins launched together from moving as one. The legs and waits add up to
  // between 0.7 and 0.9 seconds, after which the coin hides itself and counts as free again in
  // flyingCount.
  _sequence = engine::TweenRunner::Of(engine()).AddSequence();
  _sequence.Append(engine::DOLocalMove(t, _base + out, 0.2f).SetEase(engine::Ease::OutQuart))
      .AppendInterval(random.Range(0.0f, 0.2f))
      .Append(engine::DOPunchPosition(t, {0, 20, 0}, 0.2f, 100, 1))
      .AppendInterval(0.1f)
      .Append(engine::DOLocalMove(t, target, 0.2f).SetEase(engine::Ease::OutQuart))
      .AppendCallback([this] { gameObject().SetActive(false); })
      .SetUpdate(true)
      .SetLink(gameObject());
}

// Sends one coin per unit collected, up to the size of the pool: with 5 coins, a gain of 12 sends
// 5 and a gain of 2 sends 2. Without a target nothing flies.
void CoinsPickUpController::ShowCollectCoin(int coinCollected) {
  auto* target = targetPosition.Get();
  if (!target) return;
  const int n = std::min<int>(std::max(coinCollected, 0), static_cast<int>(coins.size()));
  for (int i = 0; i < n; ++i)
    if (auto* coin = coins[i].Get()) coin->ShowCoin(target->transform().localPosition());
}

int CoinsPickUpController::flyingCount() const {
  int n = 0;
  for (auto& c : coins)
    if (auto* coin = c.Get(); coin && coin->gameObject().activeSelf()) ++n;
  return n;
}

void HUDWindow::Awake() {
  WindowController::Awake();
  auto& managers = ManagersContainer::Instance();
  // The managers are looked up for their events only here, so one that is absent now stays unheard
  // by this window.
  if (auto* currency = managers.currencyManager.Get()) {
    _addSub = engine::ScopedSubscription(currency->AddCurrencyEvent, *this,
                                         [this](int n) { OnCurrencyAdded(n); });
    // The two currency events are read differently: the add handler takes its number as the gain,
    // this one as the new balance.
    _decreaseSub = engine::ScopedSubscription(currency->DecreaseCurrencyEvent, *this,
                                              [this](int b) { OnCurrencyDecreased(b); });
  }
  if (auto* bonus = managers.bonusGameManager.Get())
    _keysSub = engine::ScopedSubscription(bonus->KeysCountChangedEvent, *this,
                                          [this](int n) { UpdateKeysCount(n); });
}

// Fills the counters on the first enable only; after that the events keep them up to date.
void HUDWindow::OnEnable() {
  if (_shownOnce) return;
  _shownOnce = true;
  auto& managers = ManagersContainer::Instance();
  if (auto* currency = managers.currencyManager.Get(); currency && currencyText)
    currencyText->SetTextValue(currency->CurrencyCount());
  if (auto* bonus = managers.bonusGameManager.Get()) UpdateKeysCount(bonus->GetKeysCount());
}

// The count is the gain, so it sets the number of flying coins, while the text takes the full
// balance from the manager.
void HUDWindow::OnCurrencyAdded(int count) {
  if (auto* coins = coinsPickUpController.Get()) coins->ShowCollectCoin(count);
  if (auto* currency = ManagersContainer::Instance().currencyManager.Get();
      currency && currencyText)
    currencyText->UpdateCurrencyText(currency->CurrencyCount());
}

void HUDWindow::OnCurrencyDecreased(int balance) {
  if (auto* t = currencyText.Get()) t->UpdateCurrencyText(balance);
}

void HUDWindow::UpdateKeysCount(int count) {
  if (auto* bar = itemBarController.Get()) bar->SetBarItemEnableCounts(count);
}

}  // namespace UI::HUD

// ---- in-level window ----

namespace UI::GameWindow {

void MainGameWindow::Awake() {
  WindowController::Awake();
  if (auto* b = homeButton.Get()) {
    // Drops listeners already on the button, so this window's handler is the only one left from
    // here on.
    b->OnClick.Clear();
    b->OnClick.Subscribe(*this, [this] { OnHomeButtonClick(); });
  }
  UpdateLevelText();
}

void MainGameWindow::UpdateLevelText() {
  auto* levels = ManagersContainer::Instance().levelManager.Get();
  // Without a level manager the window shows level 1.
  const std::int64_t shown =
      levels ? Managers::LevelsSystem::LevelManager::ShownNumber(levels->State.CurrentLevel) : 1;
  if (auto* t = levelText.Get())
    t->SetText(FormatOr(LocalText(levelTextKey.c_str(), "{0}"), shown));
}

// Values outside 0 to 1 are held at the ends, so 1.3 shows a full bar.
void MainGameWindow::SetLevelProgress(float progress) {
  if (auto* bar = levelProgressBar.Get()) bar->SetProgressForce(std::clamp(progress, 0.0f, 1.0f));
}

// _leaving is not cleared again in this class, so a second press cannot start a second load.
void MainGameWindow::OnHomeButtonClick() {
  if (_leaving) return;
  _leaving = true;
  Ads::InterstitialLauncher::RequireInterstitialOnStart();
  LoadScene(Constants::SceneKeys::MainSceneName);
}

}  // namespace UI::GameWindow

// ---- victory ----

namespace UI::VictoryWindow {

void RouletteController::Awake() {
  if (auto* p = picker.Get()) _pickerStartPosition = p->transform().localPosition();
}

// Starts a fresh swing from the needle's first position, heading towards smaller x. A last
// multiplier of 0 stands for none reported yet, so the first segment the needle is found in is
// reported even if the previous run ended on the same one.
void RouletteController::TurnRoulette() {
  if (auto* p = picker.Get()) p->transform().SetLocalPosition(_pickerStartPosition);
  _side = -1;
  _lastMultiplier = 0;
  _isRouletteStopped = false;
}

void RouletteController::MultiplierChange(int multiplier) {
  if (auto* c = _additionalRewardController.Get()) c->OnMultiplierChange(multiplier);
}

// Swings the needle between the two limits and reports the multiplier beneath it. At speed 700 a
// frame of 0.016 seconds moves it 11.2 units. The limits are tested before the move, so it can
// pass one by up to a step: from 399 it goes to 410.2 and turns on the next frame.
void RouletteController::Update() {
  auto* needle = picker.Get();
  if (_isRouletteStopped || !needle) return;
  engine::Transform* p = &needle->transform();
  glm::vec3 at = p->localPosition();
  // The direction is set, not flipped. A needle still beyond a limit after a short frame keeps
  // heading back, where a flip would send it outwards again.
  if (at.x <= minPositionX) _side = 1;
  if (at.x >= maxPositionX) _side = -1;
  at.x += speed * static_cast<float>(_side) * engine().time().deltaTime();
  p->SetLocalPosition(at);
  // A segment includes its fromX but not its toX, so a needle on a shared border belongs to the
  // segment that starts there. If segments overlap, the first in the list wins; in a gap the last
  // multiplier stands.
  for (const RouletteSegment& s : segments)
    if (at.x >= s.fromX && at.x < s.toX) {
      // Only a change is passed on, so the reward text is not set again on every frame.
      if (s.multiplier != _lastMultiplier) {
        _lastMultiplier = s.multiplier;
        MultiplierChange(s.multiplier);
      }
      break;
    }
}

void AdditionalRewardController::Awake() {
  Listen(*this, missButton, [this] { OnMissButtonClick(); });
  Listen(*this, claimButton, [this] { OnClaimButtonClick(); });
  // Gives the roulette its way back to this controller; until then MultiplierChange has nobody to
  // tell.
  if (auto* r = rouletteController.Get()) r->Inject(*this);
}

void AdditionalRewardController::TurnRoulette(int collectedCount) {
  _collectedCount = collectedCount;
  _claimPending = false;
  _done = false;
  // Must follow the storing of the count, which it multiplies. It gives a valid reward, the plain
  // count, before the needle has reported anything.
  OnMultiplierChange(1);
  if (auto* r = rouletteController.Get()) r->TurnRoulette();
}

// Keeps the amount that a claim will pay in step with the text: 30 collected under a multiplier of
// 3 gives 90.
void AdditionalRewardController::OnMultiplierChange(int multiplier) {
  _rewardCount = multiplier * _collectedCount;
  if (auto* t = rewardCountText.Get()) t->SetText(std::to_string(_rewardCount));
}

void AdditionalRewardController::HideMissButton() {
  SetShown(missButton, false);
  // Drops a call left over from an earlier show, which would otherwise bring the button back too
  // soon.
  CancelInvoke("ShowMissButton");
  Invoke("ShowMissButton", delayMissButton, [this] { SetShown(missButton, true); });
}

void AdditionalRewardController::OnClaimButtonClick() {
  // With no advert service the press does nothing: the needle keeps moving and the miss button
  // remains the way on.
  if (_claimPending || _done || !AdsSystem::AdsService::Live()) return;
  _claimPending = true;
  // The needle stops at the press: the reward is the one the player saw when choosing.
  if (auto* r = rouletteController.Get()) r->StopRoulette();
  AdsSystem::AdsService::Live()->ShowRewardedVideo(
      {},
      [this] {
        _claimPending = false;
        // A success heard twice pays once.
        if (_done) return;
        _done = true;
        SoundManager::Instance().PlayOneShot(SoundType::UI_Click);
        engine::Log::Info(fmt::format("Additional Reward collected :  {0}", _rewardCount));
        if (auto* v = victoryWindowController.Get()) v->OnCollectReward(_rewardCount);
      },
      [this] {
        // No reward: the needle swings on and the offer stands.
        _claimPending = false;
        if (auto* r = rouletteController.Get(); r && !_done) r->ResumeRoulette();
      });
}

void AdditionalRewardController::OnMissButtonClick() {
  // Refused while an advert is pending, so a miss cannot close the window under a reward still on
  // its way. Setting _done below turns away later claims in the same manner.
  if (_done || _claimPending) return;
  _done = true;
  if (auto* r = rouletteController.Get()) r->StopRoulette();
  Ads::InterstitialLauncher::RequireInterstitialOnStart();
  SoundManager::Instance().PlayOneShot(SoundType::UI_Click);
  if (auto* v = victoryWindowController.Get()) v->OnMissReward();
}

// Stops a running show first, so two routines do not burst side by side and _routine refers to the
// current one.
void FireworksController::ShowFireworks(float duration) {
  StopFireworks();
  _routine = StartCoroutine(Run(duration));
}

void FireworksController::StopFireworks() {
  if (_routine) StopCoroutine(_routine);
  _routine = 0;
}

// Bursts at once and then after every wait. With a duration of 10 and 0.7 between bursts the last
// one starts at 9.8, which makes 15. The time is summed from the waits, not measured, so
// burstEvery must be above 0 for the loop to end.
engine::Routine FireworksController::Run(float duration) {
  double passed = 0;
  while (passed < duration) {
    Burst();
    co_await engine::WaitForSecondsRealtime(burstEvery);
    passed += burstEvery;
  }
  // Zero means no routine, so a later StopFireworks does not try to stop one that has finished.
  _routine = 0;
}

void FireworksController::Burst() {
  ++_bursts;
  SoundManager::Instance().PlayOneShot(SoundType::Fireworks);
  auto& random = engine().random();
  static const engine::Color kColours[] = {{1, 0.35f, 0.3f, 1},
                                           {1, 0.85f, 0.25f, 1},
                                           {0.4f, 0.8f, 1, 1},
                                           {0.6f, 1, 0.45f, 1},
                                           {1, 0.5f, 0.95f, 1}};
  // The upper bound has to follow the length of the colour table. One colour is drawn per burst
  // and shared by its sparks.
  const engine::Color colour = kColours[random.Range(0, 5)];
  const glm::vec2 centre{random.Range(-380.0f, 380.0f), random.Range(-700.0f, -250.0f)};
  // Drawn on the first burst and then shared by every spark, so a burst does not build new
  // sprites.
  static const std::shared_ptr<engine::ui::Sprite> kSpark = [] {
    auto sprite = std::make_shared<engine::ui::Sprite>("Spark", 32, 32);
    sprite->FillCircle({16, 16}, 14, engine::Color::White());
    return sprite;
  }();
  for (int i = 0; i < sparksPerBurst; ++i) {
    auto& spark = engine::ui::CreateWidget(transform(), "Spark", {0.5f, 0.5f}, centre, {26, 26});
    auto& image = spark.AddComponent<engine::ui::Image>();
    image.sprite = kSpark;
    image.color = colour;
    // Sparks fly over the window and must not catch presses meant for its buttons.
    image.raycastTarget = false;
    // Each spark gets its own slice of the circle and a random place within it, so the burst looks
    // uneven but leaves no large gap. With 14 sparks a slice is about 25.7 degrees, and spark 3
    // flies somewhere between 77 and 103 degrees.
    const float angle =
        6.2831853f * (static_cast<float>(i) + random.Value()) / static_cast<float>(sparksPerBurst);
    const float reach = random.Range(150.0f, 260.0f);
    const glm::vec3 to = spark.transform().localPosition() +
                         glm::vec3(std::cos(angle) * reach, std::sin(angle) * reach, 0);
    engine::DOLocalMove(spark.transform(), to, 1.0f)
        .SetEase(engine::Ease::OutCubic)
        .SetUpdate(true)
        .SetLink(spark);
    engine::DOFade(image.AlphaProperty(), 0, 1.0f)
        .SetEase(engine::Ease::InQuad)
        .SetUpdate(true)
        .SetLink(spark);
    // The delay slightly outlasts the one-second move and fade, so the spark has faded out before
    // it is removed.
    engine().Destroy(&spark, 1.05);
  }
}

// Checked once, at the start: elements hidden here are not shown again by this window if the
// setting changes later.
void VictoryWindow::Start() {
  if (!Managers::DataSystem::DataManager::Instance().GetCommonData().isAdsEnabled)
    for (auto& element : adsElements)
      if (auto* o = element.Get()) o->SetActive(false);
}

void VictoryWindow::ShowWindow() {
  // A repeated show would restart the fireworks and put the roulette back to its start while the
  // player is choosing.
  if (IsActiveWindow()) return;
  _leaving = false;
  WindowController::ShowWindow();
  // After the show: the fireworks' routine needs the window's object active.
  if (auto* f = fireworksController.Get()) f->ShowFireworks(fireWorkDuration);
  SetCapturePhoto();
  auto* currency = ManagersContainer::Instance().currencyManager.Get();
  // Without a currency manager the count is 0, and so is the reward under every multiplier.
  const int collected = currency ? currency->GetLastCollectedCount() : 0;
  if (auto* t = coinCountText.Get()) t->SetText(std::to_string(collected));
  if (auto* reward = additionalReward.Get()) {
    reward->TurnRoulette(collected);
    reward->HideMissButton();
  }
}

void VictoryWindow::SetCapturePhoto() {
  auto* shots = ManagersContainer::Instance().screenshotManager.Get();
  // Stands in when there is no screenshot manager, so the one test below covers both a missing
  // manager and a missing photo.
  const engine::render::Texture2DPtr none;
  const engine::render::Texture2DPtr& texture = shots ? shots->GetCachedTexture() : none;
  auto* group = captureImageGroup.Get();
  if (!texture) {
    // Hides the whole group, not just the image, so no empty frame is left on the window.
    if (group) group->SetActive(false);
    return;
  }
  if (group) group->SetActive(true);
  if (auto* photo = capturedPhoto.Get())
    photo->sprite = TextureCapture::TextureSaver::TextureConvertToSprite(texture);
}

void VictoryWindow::OnCollectReward(int collectedCount) {
  if (_leaving) return;
  // The reward is not added to the balance here. It is left in the currency manager, replacing the
  // value held there, before the scene load is asked for.
  if (auto* currency = ManagersContainer::Instance().currencyManager.Get())
    currency->CurrencyCountAfterLoad = collectedCount;
  LoadNextScene();
}

// Leaves CurrencyCountAfterLoad untouched, which is the only difference from collecting.
void VictoryWindow::OnMissReward() {
  if (_leaving) return;
  LoadNextScene();
}

// The common way out of claim and miss. _leaving is set first, so whichever comes second returns
// early until the next show.
void VictoryWindow::LoadNextScene() {
  _leaving = true;
  HideWindow();
  auto* bonus = ManagersContainer::Instance().bonusGameManager.Get();
  // The bonus scene is chosen only when its manager exists and asks for it; otherwise the main
  // scene is loaded.
  LoadScene(bonus && bonus->NeedOpenBonusGame() ? Constants::SceneKeys::BonusGameScene
                                                : Constants::SceneKeys::MainSceneName);
}

}  // namespace UI::VictoryWindow

// ---- extra life ----

namespace UI::ExtraLifeWindow {

void ExtraLifeWindow::Awake() {
  WindowController::Awake();
  Listen(*this, noThanksButton, [this] { OnNoThanksButton(); });
  Listen(*this, continueButton, [this] { OnContinueButton(); });
}

// Opens a fresh offer and resets what the last one left behind. With the default times and no
// press, the countdown starts after 0.5 seconds, "No thanks" appears 2 seconds into it, and the
// window closes once 5 seconds of it have passed.
void ExtraLifeWindow::ShowWindow() {
  if (IsActiveWindow()) return;
  WindowController::ShowWindow();
  SetShown(noThanksButton, false);
  if (auto* bar = progressBar.Get()) bar->SetFull();
  _passedTime = 0;
  _isTimerStart = false;
  _offerOpen = true;
  _advertPending = false;
  // Drops a start still waiting from an earlier show, so that it cannot begin this countdown
  // early.
  CancelInvoke(kStartTimer);
  Invoke(kStartTimer, startTimerDelay, [this] { StartTimer(); });
}

void ExtraLifeWindow::StartTimer() {
  // A start that arrives after the offer has ended must not set the countdown or its sound going
  // again.
  if (!_offerOpen) return;
  _isTimerStart = true;
  SoundManager::Instance().PlaySound(SoundType::Timer, true);
}

void ExtraLifeWindow::Update() {
  if (!_isTimerStart) return;
  _passedTime += engine().time().deltaTime();
  // The bar shows the share of time left: 2 seconds into a countdown of 5 it stands at 0.6.
  if (_passedTime <= continueTimerSec) {
    if (auto* bar = progressBar.Get())
      bar->SetProgressForce(1.0f - static_cast<float>(_passedTime / continueTimerSec));
  } else {
    CloseWindow();
    // Returns so that the button below is not shown again on a window that is closing.
    return;
  }
  if (_passedTime >= noThanksTextTimerSec) SetShown(noThanksButton, true);
}

// The offer ends once: the timer stops and a pending start is dropped, so neither the hide fade
// nor a later show sees this offer's state.
void ExtraLifeWindow::EndOffer() {
  _offerOpen = false;
  _isTimerStart = false;
  CancelInvoke(kStartTimer);
}

// The shared end for "No thanks", a countdown that ran out and an advert that failed. It is
// refused while an advert is pending, so the offer cannot vanish before the advert has answered.
void ExtraLifeWindow::CloseWindow() {
  if (!_offerOpen || _advertPending) return;
  // Ended before the delegate runs, so a call back into this method from there returns at the
  // first test.
  EndOffer();
  SoundManager::Instance().SmoothStopSound(SoundType::Timer, 1);
  // Calling an empty std::function throws, so an unset delegate is skipped.
  if (CloseWindowDelegate) CloseWindowDelegate();
  HideWindow();
}

void ExtraLifeWindow::OnContinueButton() {
  if (!_offerOpen || _advertPending) return;
  // Set before the request because ShowRewarded can fail at once. Set afterwards, it would undo
  // the clearing done by the failure callback and block both buttons.
  _advertPending = true;
  // The countdown waits while the advert is asked for and shown.
  _isTimerStart = false;
  ShowRewarded(
      [this] {
        _advertPending = false;
        // A success heard again after the offer has ended grants no second life.
        if (!_offerOpen) return;
        ContinueGame();
      },
      [this] {
        // Must be cleared first, since CloseWindow refuses to act while an advert is pending.
        _advertPending = false;
        CloseWindow();
      });
}

// Unlike CloseWindow, this does not call CloseWindowDelegate: the game goes on through the
// controller's ExtraLife.
void ExtraLifeWindow::ContinueGame() {
  EndOffer();
  SoundManager::Instance().PlayOneShot(SoundType::ExtraLive);
  // Has its own key, so the cancelling of kStartTimer in EndOffer and in ShowWindow does not drop
  // it.
  Invoke(kStopSound, 1, [] { SoundManager::Instance().StopSound(SoundType::Timer); });
  if (auto* c = mainGameController.Get()) c->ExtraLife();
  HideWindow();
}

}  // namespace UI::ExtraLifeWindow

// ---- defeat ----

namespace UI::Defeat {

void DefeatWindow::Awake() {
  WindowController::Awake();
  Listen(*this, retryButton, [this] { OnRetry(); });
}

void DefeatWindow::ShowWindow() {
  // Showing a window that is already open stops here, so it cannot clear _leaving and allow a
  // second retry.
  if (IsActiveWindow()) return;
  _leaving = false;
  WindowController::ShowWindow();
}

// Retry goes through a load of the main scene; nothing of the level is reset in place.
void DefeatWindow::OnRetry() {
  if (_leaving) return;
  _leaving = true;
  Ads::InterstitialLauncher::RequireInterstitialOnStart();
  LoadScene(Constants::SceneKeys::MainSceneName);
  HideWindow();
}

}  // namespace UI::Defeat

// ---- upgrade tutorial ----

namespace UI {

void UpgradeTutorialWindow::Awake() {
  WindowController::Awake();
  Listen(*this, upgradeButton, [this] { OnUpgradeButton(); });
  Listen(*this, laterButton, [this] { OnLaterButton(); });
}

// Prepares the tutorial but does not show the window: the caller has to do that when this returns
// true, since both buttons ignore presses while the window is not active.
bool UpgradeTutorialWindow::Init() {
  auto* upgrades = ManagersContainer::Instance().upgradeManager.Get();
  // Leaves before anything is changed, so the player's input is not switched off with no window to
  // switch it on again.
  if (!upgrades || !upgrades->GetCurrentJumpPowerUpgrade()) return false;
  // The window closes on the upgrade event and not on the button press, so coins and adverts end
  // it by the same path.
  _upgradeSub = engine::ScopedSubscription(upgrades->UpgradedEvent, *this, [this] { OnUpgrade(); });
  if (auto* input = mainGameInputController.Get()) input->EnableInput(false);
  _advertPending = false;
  Refresh();
  return true;
}

// A coin step needs at least its full cost, so a balance of 100 is enough for a cost of 100. With
// no step left or no currency manager the answer is false.
bool UpgradeTutorialWindow::CanBuy() const {
  auto& managers = ManagersContainer::Instance();
  auto* upgrades = managers.upgradeManager.Get();
  const auto* step = upgrades ? upgrades->GetCurrentJumpPowerUpgrade() : nullptr;
  if (!step) return false;
  if (step->isAds) return AdsSystem::AdsService::Live() && !AdsSystem::AdsStaticData::AdsDisabled();
  auto* currency = managers.currencyManager.Get();
  return currency && currency->CurrencyCount() >= step->currentCost;
}

// Init is its only caller, so the price and the "Later" button show the state at that moment; the
// failure paths of OnUpgradeButton bring "Later" up on their own.
void UpgradeTutorialWindow::Refresh() {
  auto* upgrades = ManagersContainer::Instance().upgradeManager.Get();
  const auto* step = upgrades ? upgrades->GetCurrentJumpPowerUpgrade() : nullptr;
  if (auto* t = priceText.Get())
    t->SetText(!step ? std::string()
               : step->isAds
                   ? LocalText("upgrade_tutorial_video_text", "Watch a video")
                   : FormatOr(LocalText("upgrade_tutorial_price_text", "{0}"), step->currentCost));
  // "Later" is there whenever the upgrade cannot be had now: the tutorial never holds a
  // player who has no way to buy.
  SetShown(laterButton, !CanBuy());
}

void UpgradeTutorialWindow::OnUpgradeButton() {
  if (_advertPending || !IsActiveWindow()) return;
  auto& managers = ManagersContainer::Instance();
  auto* upgrades = managers.upgradeManager.Get();
  const auto* step = upgrades ? upgrades->GetCurrentJumpPowerUpgrade() : nullptr;
  if (!step) return;
  if (step->isAds) {
    _advertPending = true;
    ShowRewarded(
        [this] {
          _advertPending = false;
          // The manager is looked up again because the advert can end long after the press, when
          // the earlier pointer may no longer hold.
          if (auto* u = ManagersContainer::Instance().upgradeManager.Get()) u->UpgradeJumpPower();
        },
        [this] {
          _advertPending = false;
          SetShown(laterButton, true);
        });
    return;
  }
  auto* currency = managers.currencyManager.Get();
  // With 80 coins against a cost of 100 nothing is taken: the player gets a message and the way
  // out.
  if (!currency || currency->CurrencyCount() < step->currentCost) {
    ::ToastMessage::ShowCustom(LocalText(Constants::LocalizationKeys::NOT_ENOUGH_MONEY, ""));
    SetShown(laterButton, true);
    return;
  }
  // The cost is read from the manager's current step, so the payment comes before the upgrade that
  // changes the manager's state.
  currency->DecreaseCurrency(step->currentCost);
  upgrades->UpgradeJumpPower();
}

// Writes no preference, unlike OnUpgrade, so putting the upgrade off does not mark the tutorial as
// finished.
void UpgradeTutorialWindow::OnLaterButton() {
  if (_advertPending || !IsActiveWindow()) return;
  // Without this, an upgrade bought later would still reach OnUpgrade and release the input a
  // second time.
  _upgradeSub.Reset();
  Release();
}

void UpgradeTutorialWindow::OnUpgrade() {
  // The first upgrade is enough to finish the tutorial; further ones no longer come here.
  _upgradeSub.Reset();
  engine().prefs().SetInt(Constants::PrefsKeys::TUTORIAL_UPGRADE, 0);
  Release();
}

// Undoes the input lock set in Init. Both ways out pass through here, and any new one must too, or
// the player is left without control.
void UpgradeTutorialWindow::Release() {
  if (auto* input = mainGameInputController.Get()) input->EnableInput(true);
  HideWindow();
}

}  // namespace UI
