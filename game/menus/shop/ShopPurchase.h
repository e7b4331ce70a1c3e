#pragma once
// Buying a random locked skin of a panel: for coins or for a rewarded advert (plus coins). The
// roulette lights the locked slots one after another, each move sooner (or later) than the one
// before by a fixed step, blinks on the winner and grants it.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/menus/shop/ShopSlots.h"

namespace Tallowmere::Managers::CurrencySystem {
class CurrencyManager;
}
namespace Managers::DataSystem::Data {
struct ShopData;
}

namespace UI::SkinShopWindow {

class SlotRandomRoulette : public engine::Component {
 public:
  engine::Handle<SlotsController> slotsController;
  engine::Handle<engine::GameObject> raycastBlockPanel;  // swallows every press during a purchase
  int stepCount = 24;                                    // highlight moves a roll
  float stepDelay = 0.3f;               // seconds (game time) before the first move
  float stepAccelerationSpeed = 0.01f;  // seconds taken off the wait after every move
  int pingCount = 3;                    // blinks of the winner
  float pingDelay = 0.3f;               // seconds of one blink, half on, half off

  engine::Event<> RouletteFinishEvent;

  bool IsEverythingUnlocked() const;
  // Picks a random locked slot of the panel and grants it, at once when it is the only one, else
  // after the roll. False, and nothing started, when no slot is locked.
  bool PurchaseRandomSkin();

  bool rolling() const { return _rolling; }
  int performedSteps() const { return _performedSteps; }
  SlotItem* highlighted() const { return _randomPickedSlot.Get(); }
  // The wait before the next move: the configured step, never below zero.
  double currentStepWait() const;

 private:
  void StartRoulette(std::vector<engine::Handle<SlotItem>> candidates);
  engine::Routine RollThanPurchase();
  SlotItem* GetRandomAvailableToPurchaseSlot();
  void PurchaseSkin(engine::Handle<SlotItem> slot);
  void SetBlockShown(bool shown);

  std::vector<engine::Handle<SlotItem>> _rouletteSlots;
  engine::Handle<SlotItem> _randomPickedSlot;
  int _performedSteps = 0;
  float _currentStepDelay = 0;
  bool _rolling = false;
};

class SlotsPurchasePanelController : public engine::Component {
 public:
  engine::Handle<SlotRandomRoulette> slotsRandomRoulette;
  engine::Handle<engine::GameObject> purchaseButtonsGroup;
  engine::Handle<engine::ui::Button> purchaseButton, adsPurchaseButton;
  engine::Handle<engine::ui::Text> purchasePriceValueText, adRewardValueText;
  // Shown in the buttons' place once nothing is left to buy.
  engine::Handle<engine::GameObject> everythingOwnedNotice;

  void Awake() override;
  void Init();
  void OnPurchaseButton();
  void OnAdsButton();
  void CheckNextPurchasePossibility();
  // A purchase runs: from an accepted press to the roulette's end or the advert's failure.
  bool busy() const { return _isRouletteStarted; }

 private:
  void OnRouletteFinish();
  void OnAdvertWatched();
  bool _isRouletteStarted = false;
  const Managers::DataSystem::Data::ShopData* _shopData = nullptr;
  engine::Handle<Tallowmere::Managers::CurrencySystem::CurrencyManager> _currencyManager;
  engine::ScopedSubscription _buySub, _adsSub, _finishSub;
};

}  // namespace UI::SkinShopWindow
