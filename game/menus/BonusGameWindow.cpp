/*
 * Runs the bonus game: each chest reports its press through ClickEvent, and the window decides
 * whether it may open, what it holds and what the player is offered next. Awake reads the
 * managers, sets the visit's counters, subscribes, and only then picks the visible groups; Start
 * shows the window. A press runs from OnItemClick through ReceivePrize to RefreshGroups and
 * KeepFocus. _closedChestCount and _minSkinCount carry the state of the visit, while keys and
 * coins stay with their managers, whose events update the display. _leaving and _advertPending
 * keep a repeated press from acting twice.
 */
#include "game/menus/BonusGameWindow.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdsService.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/BonusGameManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/SkinIcons.h"
#include "game/maingame/LevelWindows.h"
#include "game/sound/SoundManager.h"
#include "game/startup/Constants.h"
#include "game/startup/LoadingManager.h"

namespace UI::BonusGame {

using Managers::ManagersContainer;
using PrizeType = ::Managers::BonusGameManager::BonusGamePrizeType;

namespace {

// A handle with no object behind it is skipped, so callers need not check that a group was
// assigned.
void SetActive(const engine::Handle<engine::GameObject>& o, bool active) {
  if (auto* g = o.Get()) g->SetActive(active);
}

}  // namespace

// ---- one chest ----

void BonusGameItem::Awake() {
  if (auto* b = itemButton.Get())
    _click = engine::ScopedSubscription(b->OnClick, *this, [this] { OnItemClick(); });
}

// Hides the closed look too, so that a Show method can then turn on its own group alone.
void BonusGameItem::DisableAllGroup() {
  SetActive(treasureGroup, false);
  SetActive(currencyGroup, false);
  SetActive(itemGroup, false);
}

// Shared first step of the three Show methods. It must run before they turn a group on, since it
// hides them all; _opened is never set back, so a chest opens once a visit.
void BonusGameItem::Open() {
  _opened = true;
  DisableAllGroup();
  // An open chest is no control any more: no press, no focus, no bot.
  if (auto* b = itemButton.Get()) b->interactable = false;
  if (auto* f = face.Get()) f->color = openedFaceColor;
}

void BonusGameItem::ShowCurrency(int count) {
  Open();
  SetActive(currencyGroup, true);
  if (auto* t = currencyCount.Get()) t->SetText(fmt::format("+{0}", count));
}

void BonusGameItem::ShowItem(std::shared_ptr<engine::ui::Sprite> itemSprite) {
  Open();
  SetActive(itemGroup, true);
  if (auto* image = itemImage.Get()) image->sprite = itemSprite ? itemSprite : fallbackItemSprite;
}

void BonusGameItem::ShowNothing() {
  Open();
}

// ---- the window ----

void BonusGameWindow::Awake() {
  WindowController::Awake();
  auto& managers = ManagersContainer::Instance();
  if (auto* bonus = managers.bonusGameManager.Get())
    if (auto* bar = itemBarController.Get()) bar->SetBarItemEnableCounts(bonus->GetKeysCount());
  // The balance is right from the first frame, not from the first prize.
  if (auto* currency = managers.currencyManager.Get(); currency && currencyText)
    currencyText->SetTextValue(currency->CurrencyCount());
  SetBestPrizeImage();
  // Must come before RefreshGroups, which reads _closedChestCount: until this call it holds its
  // default of 9, however many chests were built.
  SetMinSkinsCount();
  Subscribe();
  RefreshGroups();
}

void BonusGameWindow::Start() {
  ShowWindow();
}

// With no locked bonus skin the whole group goes, caption included. With a skin that has no small
// icon only the image is hidden, so the caption stays.
void BonusGameWindow::SetBestPrizeImage() {
  auto* bonus = ManagersContainer::Instance().bonusGameManager.Get();
  const ::Managers::DataSystem::Data::HorseInfoData* skin = nullptr;
  const bool offered = bonus && bonus->TryGetLockedBonusSkinData(skin) && skin;
  SetActive(bestPrizeGroup, offered);
  if (!offered) return;
  if (auto* image = bestPrizeImage.Get()) {
    image->sprite = ::Managers::SkinSystem::SkinIcons::Of(engine()).Get(
        skin->skin, ::Managers::SkinSystem::SkinIcon::Small);
    image->gameObject().SetActive(image->sprite != nullptr);
  }
}

// _minSkinCount is the number of skins this visit still owes: 1 when a locked one exists, else 0.
// ReceivePrize takes it down once a skin is given.
void BonusGameWindow::SetMinSkinsCount() {
  auto* bonus = ManagersContainer::Instance().bonusGameManager.Get();
  const ::Managers::DataSystem::Data::HorseInfoData* skin = nullptr;
  _minSkinCount = bonus && bonus->TryGetLockedBonusSkinData(skin) ? 1 : 0;
  _closedChestCount = static_cast<int>(bonusGameItems.size());
}

// Everything is kept in _subscriptions, so the callbacks, which capture this, are held by the
// window itself. Missing chests, managers and buttons are passed over.
void BonusGameWindow::Subscribe() {
  auto& managers = ManagersContainer::Instance();
  for (auto& handle : bonusGameItems)
    if (auto* item = handle.Get())
      _subscriptions.emplace_back(item->ClickEvent, *this,
                                  [this](BonusGameItem* chest) { OnItemClick(chest); });
  if (auto* currency = managers.currencyManager.Get())
    _subscriptions.emplace_back(currency->AddCurrencyEvent, *this,
                                [this](int count) { OnCurrencyChanged(count); });
  if (auto* bonus = managers.bonusGameManager.Get())
    _subscriptions.emplace_back(bonus->KeysCountChangedEvent, *this,
                                [this](std::int32_t count) { UpdateKeysCount(count); });
  // The two ways of declining or moving on share OnMissButton, which forwards to OnExitButton. The
  // method pointer is copied into each callback because this table is gone when Subscribe returns.
  const std::pair<engine::ui::Button*, void (BonusGameWindow::*)()> buttons[] = {
      {exitButton.Get(), &BonusGameWindow::OnExitButton},
      {additionalKeysButton.Get(), &BonusGameWindow::OnAdditionalKeys},
      {missAdditionalButton.Get(), &BonusGameWindow::OnMissButton},
      {continueButton.Get(), &BonusGameWindow::OnMissButton}};
  for (const auto& entry : buttons)
    if (engine::ui::Button* button = entry.first)
      _subscriptions.emplace_back(button->OnClick, *this,
                                  [this, action = entry.second] { (this->*action)(); });
}

void BonusGameWindow::Unsubscribe() {
  _subscriptions.clear();
}

// Coins are enough by themselves; without them the answer depends on a skin still being owed and
// still being locked. The manager is asked again because Awake's answer may be out of date.
bool BonusGameWindow::HasPrizeToGive() const {
  auto* bonus = ManagersContainer::Instance().bonusGameManager.Get();
  if (!bonus) return false;
  if (!bonus->GetBonusGameData().prizeCurrencyValueData.empty()) return true;
  const ::Managers::DataSystem::Data::HorseInfoData* skin = nullptr;
  return _minSkinCount > 0 && bonus->TryGetLockedBonusSkinData(skin);
}

void BonusGameWindow::OnItemClick(BonusGameItem* item) {
  auto* bonus = ManagersContainer::Instance().bonusGameManager.Get();
  if (_leaving || !item || item->IsOpened() || !bonus || bonus->GetKeysCount() <= 0) return;
  // Asked before BonusGameChestOpen, so a press that could win nothing costs no key.
  if (!HasPrizeToGive()) {
    engine::Log::Warning("[BonusGameWindow] No chest prize can be given; the chest stays closed");
    return;
  }
  bonus->BonusGameChestOpen();
  ReceivePrize(*item, bonus->GetNextPrizeType());
  // Runs after the key is spent and the chest counted, so using the last key brings up the advert
  // offer at once. KeepFocus has to follow, as it looks for a button that is active now.
  RefreshGroups();
  KeepFocus(*item);
}

void BonusGameWindow::KeepFocus(BonusGameItem& opened) {
  auto& ui = engine::ui::UiSystem::Of(engine());
  if (!opened.itemButton || ui.focused() != opened.itemButton.Get()) return;
  // A chest opened from the keyboard or a gamepad hands the focus on: to the next closed chest,
  // else to the way on, never back to the first control (the way out).
  const int n = static_cast<int>(bonusGameItems.size());
  // The search starts after the opened chest and wraps round: with nine chests and index 7 opened
  // it tries 8, 0, 1 and so on up to 6.
  int at = 0;
  while (at < n && bonusGameItems[at].Get() != &opened) ++at;
  for (int step = 1; step < n; ++step)
    if (auto* next = bonusGameItems[(at + step) % n].Get(); next && !next->IsOpened()) {
      ui.SetFocus(next->itemButton.Get());
      return;
    }
  for (auto* button : {additionalKeysButton.Get(), continueButton.Get()})
    if (button && button->gameObject().activeInHierarchy()) {
      ui.SetFocus(button);
      return;
    }
}

// Expects a bonus manager, which OnItemClick has checked. The count drops first, but the
// last-chest rule uses the value from before: with one chest left closedBefore is 1 and the skin
// is forced whatever type was drawn.
void BonusGameWindow::ReceivePrize(BonusGameItem& item, PrizeType type) {
  auto* bonus = ManagersContainer::Instance().bonusGameManager.Get();
  const int closedBefore = _closedChestCount;
  _closedChestCount = closedBefore - 1;
  const bool coinsToGive = !bonus->GetBonusGameData().prizeCurrencyValueData.empty();
  // The visit's skin comes by its draw, with the last closed chest at the latest, and in place
  // of coins when there are none to give.
  if (_minSkinCount > 0 && (type == PrizeType::Skin || closedBefore == 1 || !coinsToGive)) {
    const ::Managers::DataSystem::Data::HorseInfoData* skin = nullptr;
    if (bonus->TryUnlockNextSkin(skin) && skin) {
      ShowUnlockedSkin(item, ::Managers::SkinSystem::SkinIcons::Of(engine()).Get(
                                 skin->skin, ::Managers::SkinSystem::SkinIcon::Small));
      SoundManager::Instance().PlayOneShot(SoundType::Chest_Skin);
      // Only a skin really unlocked settles the debt; after a failed unlock the count stays at 1
      // and the next chest may try again.
      --_minSkinCount;
      return;
    }
    // The skin could not be given: the chest holds coins instead, when there are any.
  }
  if (!coinsToGive) {
    item.ShowNothing();
    return;
  }
  const std::int32_t amount = bonus->GetRandomCurrencyCount();
  if (auto* currency = ManagersContainer::Instance().currencyManager.Get())
    currency->AddCurrency(amount);
  ShowCurrencyCount(item, amount);
  SoundManager::Instance().PlayOneShot(SoundType::Chest_Money);
}

void BonusGameWindow::ShowUnlockedSkin(BonusGameItem& item,
                                       std::shared_ptr<engine::ui::Sprite> sprite) {
  item.ShowItem(std::move(sprite));
}

void BonusGameWindow::ShowCurrencyCount(BonusGameItem& item, int count) {
  item.ShowCurrency(count);
}

// At most one of the three shows. Closed chests without keys give the advert offer, closed chests
// with keys the hint, and no closed chests the way on, even if keys are left.
void BonusGameWindow::RefreshGroups() {
  auto* bonus = ManagersContainer::Instance().bonusGameManager.Get();
  const bool keys = bonus && bonus->GetKeysCount() > 0;
  const bool chests = _closedChestCount > 0;
  SetActive(additionalKeysGroup, chests && !keys);
  SetActive(continueKeysGroup, !chests);
  SetActive(openHint, chests && keys);
}

// The event's count goes to the pick-up display, while the text takes the whole balance from the
// manager.
void BonusGameWindow::OnCurrencyChanged(int count) {
  if (auto* coins = coinsPickUpController.Get()) coins->ShowCollectCoin(count);
  if (auto* currency = ManagersContainer::Instance().currencyManager.Get();
      currency && currencyText)
    currencyText->UpdateCurrencyText(currency->CurrencyCount());
}

void BonusGameWindow::UpdateKeysCount(int count) {
  if (auto* bar = itemBarController.Get()) bar->SetBarItemEnableCounts(count);
}

void BonusGameWindow::OnAdditionalKeys() {
  if (_leaving || _advertPending || _closedChestCount <= 0) return;
  auto* ads = AdsSystem::AdsService::Live();
  if (!ads) return;  // no advert to be had: the offer stands, the way out too
  // Set before the advert is requested, so a callback that ran at once would still leave the flag
  // cleared.
  _advertPending = true;
  // The advert may outlast the window, so the callbacks hold a handle and look the window up again
  // instead of keeping this.
  const engine::Handle<BonusGameWindow> self(this);
  ads->ShowRewardedVideo(
      {},
      [self] {
        auto* window = self.Get();
        if (!window) return;
        window->_advertPending = false;
        if (auto* bonus = ManagersContainer::Instance().bonusGameManager.Get())
          bonus->AddKeys(bonus->GetBonusGameData().adsKeysCount);
        window->RefreshGroups();
      },
      [self] {
        if (auto* window = self.Get()) window->_advertPending = false;
      });
}

void BonusGameWindow::OnExitButton() {
  if (_leaving) return;
  // Never cleared: from here on chests, the advert offer and further exit presses are ignored
  // while the scene is being replaced.
  _leaving = true;
  if (auto* bonus = ManagersContainer::Instance().bonusGameManager.Get()) bonus->OnGameStarted();
  Ads::InterstitialLauncher::RequireInterstitialOnStart();
  Tallowmere::UI::Loading::LoadingManager::Instance().Load(Constants::SceneKeys::MainSceneName);
}

}  // namespace UI::BonusGame
