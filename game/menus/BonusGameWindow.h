#pragma once
// The bonus game's window: a field of closed chests, the player's keys as a row of key icons, the
// coin balance and the best prize on offer (the next locked bonus skin). A press on a closed
// chest spends a key and opens it on coins or the skin; a visit gives at most one skin, and the
// last closed chest gives it if it has not come yet. Out of keys, the player may watch an advert
// for more or leave; with every chest open only the way on remains. Leaving (at any time) counts
// the visit and goes back to the level scene; keys not spent stay. An opened chest and a chest
// with nothing left to give take no key; every button acts once, however fast it is pressed.
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/core/WindowController.h"
#include "game/economy/BonusGamePrizeType.h"

namespace UI::HUD {
class ItemBarController;
class CoinsPickUpController;
class TextAmountAnimated;
}  // namespace UI::HUD

namespace UI::BonusGame {

// One chest: closed (its treasure), or open on a coin prize or a skin.
class BonusGameItem : public engine::Component {
 public:
  engine::Handle<engine::ui::Button> itemButton;
  engine::Handle<engine::GameObject> treasureGroup, currencyGroup, itemGroup;
  engine::Handle<engine::ui::Text> currencyCount;
  engine::Handle<engine::ui::Image> itemImage;
  // The card behind the chest, and its colour once open.
  engine::Handle<engine::ui::Image> face;
  engine::Color openedFaceColor = engine::Color::White();
  // Shown in the skin's place when it has no picture.
  std::shared_ptr<engine::ui::Sprite> fallbackItemSprite;

  engine::Event<BonusGameItem*> ClickEvent;

  void Awake() override;
  void OnItemClick() { ClickEvent.Raise(this); }
  void DisableAllGroup();
  void ShowCurrency(int count);
  void ShowItem(std::shared_ptr<engine::ui::Sprite> itemSprite);
  // Open, and nothing in it.
  void ShowNothing();
  bool IsOpened() const { return _opened; }

 private:
  void Open();
  bool _opened = false;
  engine::ScopedSubscription _click;
};

class BonusGameWindow : public UI::Common::WindowController {
 public:
  std::vector<engine::Handle<BonusGameItem>> bonusGameItems;
  engine::Handle<engine::ui::Button> exitButton;
  engine::Handle<engine::ui::Image> bestPrizeImage;
  // The best prize's picture and caption; hidden when every bonus skin is owned.
  engine::Handle<engine::GameObject> bestPrizeGroup;
  engine::Handle<UI::HUD::ItemBarController> itemBarController;
  engine::Handle<UI::HUD::CoinsPickUpController> coinsPickUpController;
  engine::Handle<UI::HUD::TextAmountAnimated> currencyText;
  engine::Handle<engine::GameObject> additionalKeysGroup;
  engine::Handle<engine::ui::Button> additionalKeysButton, missAdditionalButton;
  engine::Handle<engine::GameObject> continueKeysGroup;
  engine::Handle<engine::ui::Button> continueButton;
  // "Tap a chest": shown while keys and closed chests are left.
  engine::Handle<engine::GameObject> openHint;

  void Awake() override;
  void Start() override;
  void OnItemClick(BonusGameItem* item);
  void ShowUnlockedSkin(BonusGameItem& item, std::shared_ptr<engine::ui::Sprite> sprite);
  void ShowCurrencyCount(BonusGameItem& item, int count);
  void OnAdditionalKeys();
  void OnMissButton() { OnExitButton(); }
  void OnExitButton();

  int minSkinCount() const { return _minSkinCount; }
  int closedChestCount() const { return _closedChestCount; }
  bool advertPending() const { return _advertPending; }
  bool leaving() const { return _leaving; }

 private:
  void SetBestPrizeImage();
  void SetMinSkinsCount();
  void Subscribe();
  void Unsubscribe();
  void ReceivePrize(BonusGameItem& item, ::Managers::BonusGameManager::BonusGamePrizeType type);
  // Whether a chest opened now would hold anything: coins to draw from, or the visit's skin.
  bool HasPrizeToGive() const;
  // The groups at the bottom follow the keys and the chests left.
  void RefreshGroups();
  void KeepFocus(BonusGameItem& opened);
  void OnCurrencyChanged(int count);
  void UpdateKeysCount(int count);

  int _minSkinCount = 1;
  int _closedChestCount = 9;
  bool _advertPending = false;
  bool _leaving = false;
  std::vector<engine::ScopedSubscription> _subscriptions;
};

}  // namespace UI::BonusGame
