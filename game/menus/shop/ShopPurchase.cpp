/*
 * Sells a random locked skin: the panel controller takes the payment, in coins or by advert, and
 * the roulette chooses the slot, animates the choice and unlocks the skin. An accepted press sets
 * _isRouletteStarted and calls PurchaseRandomSkin, directly or once the advert is watched;
 * RouletteFinishEvent comes back from PurchaseSkin and clears the flag. The roulette guards itself
 * separately with _rolling. The controller's Awake must run before Init, which shows the prices
 * Awake looked up and subscribes to the buttons and the event.
 */
#include "game/menus/shop/ShopPurchase.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/ads/AdsService.h"
#include "game/core/CustomToast.h"
#include "game/core/DataSystem/DataManager.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/SkinsManager.h"
#include "game/localization/TLocalizationManager.h"
#include "game/sound/SoundManager.h"
#include "game/startup/Constants.h"

namespace UI::SkinShopWindow {

// ---- the roulette ----

bool SlotRandomRoulette::IsEverythingUnlocked() const {
  // A missing slots controller counts as everything unlocked, so the purchase panel offers nothing
  // it could not deliver.
  auto* slots = slotsController.Get();
  return !slots || slots->GetLockedSlots().size() <= 0;
}

// With the defaults the wait falls from 0.3 s to 0.07 s before the 24th move, about 4.4 s for the
// whole roll. Taking off 0.02 s a move instead would reach -0.02 after 16 moves, which is read as
// 0 here.
double SlotRandomRoulette::currentStepWait() const {
  // A roll longer than its acceleration allows would ask for negative waits.
  return std::max(0.0f, _currentStepDelay);
}

void SlotRandomRoulette::SetBlockShown(bool shown) {
  if (auto* block = raycastBlockPanel.Get()) block->SetActive(shown);
}

bool SlotRandomRoulette::PurchaseRandomSkin() {
  auto* slots = slotsController.Get();
  if (!slots || _rolling) return false;
  // Refreshed first, so the locked list below reflects skins gained since the panel was last
  // drawn.
  slots->UpdateSlotsView();
  std::vector<engine::Handle<SlotItem>> candidates;
  for (const auto& slot : slots->GetLockedSlots())
    if (slot) candidates.push_back(slot);
  if (candidates.empty()) return false;
  SetBlockShown(true);
  if (candidates.size() == 1) {
    // No coroutine on this path: the skin is granted and RouletteFinishEvent raised before this
    // method returns, so callers must set their own busy state before calling.
    _rolling = true;
    PurchaseSkin(candidates.front());
    return true;
  }
  StartRoulette(std::move(candidates));
  return true;
}

void SlotRandomRoulette::StartRoulette(std::vector<engine::Handle<SlotItem>> candidates) {
  _performedSteps = 0;
  _currentStepDelay = stepDelay;
  _randomPickedSlot = nullptr;
  _rouletteSlots = std::move(candidates);
  _rolling = true;
  StartCoroutine(RollThanPurchase());
}

SlotItem* SlotRandomRoulette::GetRandomAvailableToPurchaseSlot() {
  // Slots destroyed during the roll are dropped first, so the index below lands on a living one.
  std::erase_if(_rouletteSlots, [](const engine::Handle<SlotItem>& s) { return !s; });
  const int count = static_cast<int>(_rouletteSlots.size());
  if (count == 0) return nullptr;
  if (count == 1) return _rouletteSlots.front().Get();
  // A repeat moves to a neighbour, which exists because at least two slots remain here: of five
  // slots, a repeated 2 becomes 3 and a repeated 4, the last, becomes 3.
  int index = engine().random().Range(0, count);
  // Never the same slot twice in a row.
  if (_rouletteSlots[index].Get() == _randomPickedSlot.Get())
    index = index == count - 1 ? index - 1 : index + 1;
  return _rouletteSlots[index].Get();
}

engine::Routine SlotRandomRoulette::RollThanPurchase() {
  SoundManager::Instance().PlaySound(SoundType::RouletteLoop, true);
  // The first pick is not lit; it only gives the first move something to differ from. With a
  // stepCount of 0 it would be the winner.
  _randomPickedSlot = GetRandomAvailableToPurchaseSlot();
  while (_performedSteps < stepCount && _randomPickedSlot) {
    co_await engine::WaitForSeconds(currentStepWait());
    // The old slot returns to its locked look before the next lights up, so one slot is
    // highlighted at a time.
    if (auto* previous = _randomPickedSlot.Get()) previous->SetLocked();
    _randomPickedSlot = GetRandomAvailableToPurchaseSlot();
    if (auto* next = _randomPickedSlot.Get()) next->SetSelected();
    ++_performedSteps;
    _currentStepDelay -= stepAccelerationSpeed;
  }
  SoundManager::Instance().StopSound(SoundType::RouletteLoop);
  // The default 0.3 s blink gives two waits of 0.15 s, so three blinks take 0.9 s and end on the
  // purchased look.
  const double halfPing = std::max(0.0f, pingDelay) * 0.5;
  for (int i = 0; i < pingCount && _randomPickedSlot; ++i) {
    co_await engine::WaitForSeconds(halfPing);
    if (auto* winner = _randomPickedSlot.Get()) winner->SetSelected();
    co_await engine::WaitForSeconds(halfPing);
    if (auto* winner = _randomPickedSlot.Get()) winner->SetPurchased();
  }
  // Called even when the winner has vanished: the unlock is then skipped, but the press blocker
  // still goes and the event is still raised.
  PurchaseSkin(_randomPickedSlot);
}

void SlotRandomRoulette::PurchaseSkin(engine::Handle<SlotItem> slot) {
  // Every way out of a purchase ends here, so the panel's busy flag is always cleared.
  if (auto* s = slot.Get())
    if (auto* skins = Managers::ManagersContainer::Instance().skinsManager.Get())
      skins->UnlockSkin(s->skin);
  // The view is refreshed after the unlock, so the new skin is no longer drawn as locked.
  if (auto* slots = slotsController.Get()) {
    slots->UpdateSlotsView();
    slots->SetSelectedSlot();
  }
  SetBlockShown(false);
  // Cleared before the event, so a listener may start another purchase from inside it.
  _rolling = false;
  _rouletteSlots.clear();
  RouletteFinishEvent.Raise();
}

// ---- the purchase buttons ----

void SlotsPurchasePanelController::Awake() {
  _currencyManager = Managers::ManagersContainer::Instance().currencyManager;
  _shopData = &Managers::DataSystem::DataManager::Instance().GetShopData();
}

void SlotsPurchasePanelController::Init() {
  if (auto* t = purchasePriceValueText.Get())
    t->SetText(std::to_string(_shopData ? _shopData->purchasePriceValue : 0));
  if (auto* t = adRewardValueText.Get())
    t->SetText(fmt::format("+{}", _shopData ? _shopData->adRewardValue : 0));
  CheckNextPurchasePossibility();
  if (auto* b = purchaseButton.Get())
    _buySub = engine::ScopedSubscription(b->OnClick, *this, [this] { OnPurchaseButton(); });
  if (auto* b = adsPurchaseButton.Get())
    _adsSub = engine::ScopedSubscription(b->OnClick, *this, [this] { OnAdsButton(); });
  if (auto* r = slotsRandomRoulette.Get())
    _finishSub =
        engine::ScopedSubscription(r->RouletteFinishEvent, *this, [this] { OnRouletteFinish(); });
}

// Works one way: it swaps the buttons for the notice once nothing is locked and never brings them
// back.
void SlotsPurchasePanelController::CheckNextPurchasePossibility() {
  auto* roulette = slotsRandomRoulette.Get();
  if (!roulette || !roulette->IsEverythingUnlocked()) return;
  if (auto* group = purchaseButtonsGroup.Get()) group->SetActive(false);
  if (auto* notice = everythingOwnedNotice.Get()) notice->SetActive(true);
}

void SlotsPurchasePanelController::OnPurchaseButton() {
  auto* roulette = slotsRandomRoulette.Get();
  auto* currency = _currencyManager.Get();
  if (_isRouletteStarted || !roulette || !currency || !_shopData) return;
  // Nothing to win, nothing to pay: the panel may have changed since the buttons showed.
  if (auto* slots = roulette->slotsController.Get()) slots->UpdateSlotsView();
  if (roulette->IsEverythingUnlocked()) {
    CheckNextPurchasePossibility();
    return;
  }
  const std::int32_t price = _shopData->purchasePriceValue;
  // A balance equal to the price is enough: 100 coins buy at a price of 100.
  if (currency->CurrencyCount() < price) {
    ToastMessage::ShowCustom(TTools::TLocalizationManager::Instance().GetLocalText(
        Constants::LocalizationKeys::NOT_ENOUGH_MONEY));
  } else {
    // Must be set before the roulette starts: with one locked slot the finish event comes inside
    // PurchaseRandomSkin, and setting the flag later would leave the panel busy for good.
    _isRouletteStarted = true;
    currency->DecreaseCurrency(price);
    roulette->PurchaseRandomSkin();
    SoundManager::Instance().PlayOneShot(SoundType::Shop_Buy);
  }
  CheckNextPurchasePossibility();
}

void SlotsPurchasePanelController::OnAdsButton() {
  auto* roulette = slotsRandomRoulette.Get();
  if (_isRouletteStarted || !roulette) return;
  if (auto* slots = roulette->slotsController.Get()) slots->UpdateSlotsView();
  if (roulette->IsEverythingUnlocked()) {
    CheckNextPurchasePossibility();
    return;
  }
  // Set before the advert is asked for, so further presses are refused while it loads and plays;
  // onFailed takes it back, also when there is no advert service.
  _isRouletteStarted = true;
  // The answer may come after the scene is gone; the handle then reads absent.
  engine::Handle<SlotsPurchasePanelController> self(this);
  auto onSuccess = [self] {
    if (auto* panel = self.Get()) panel->OnAdvertWatched();
  };
  auto onFailed = [self] {
    if (auto* panel = self.Get()) {
      panel->_isRouletteStarted = false;
      panel->CheckNextPurchasePossibility();
    }
  };
  // With the AdMob client a video closed early is a skip: left without its own handler it is
  // heard as a failure, so the panel never stays busy.
  if (auto* ads = AdsSystem::AdsService::Live())
    ads->ShowRewardedVideo({}, onSuccess, onFailed);
  else
    onFailed();
  CheckNextPurchasePossibility();
}

void SlotsPurchasePanelController::OnAdvertWatched() {
  auto* roulette = slotsRandomRoulette.Get();
  // The slot went meanwhile (it cannot from this scene): the coins still come, nothing stays busy.
  if (!roulette || !roulette->PurchaseRandomSkin()) _isRouletteStarted = false;
  // The reward coins are added whether or not a roll could start.
  if (auto* currency = _currencyManager.Get(); currency && _shopData)
    currency->AddCurrency(_shopData->adRewardValue);
  SoundManager::Instance().PlayOneShot(SoundType::Shop_Buy);
  CheckNextPurchasePossibility();
}

void SlotsPurchasePanelController::OnRouletteFinish() {
  _isRouletteStarted = false;
  CheckNextPurchasePossibility();
}

}  // namespace UI::SkinShopWindow
