#pragma once
// The shop scene's window: the coin balance with its fly-in, a live 3D preview of the equipped
// skin, four panels of skin slots (shop, bonus game, quests, prize skins), the purchase buttons
// and the way back to the level.
#include <array>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/Widgets.h"
#include "game/core/TextAmountAnimated.h"
#include "game/core/WindowController.h"
#include "game/economy/Skin.h"
#include "game/menus/shop/ShopPurchase.h"
#include "game/menus/shop/ShopSlots.h"

namespace Horse {
class HorseModel;
}
namespace UI::HUD {
class CoinsPickUpController;
}
namespace Managers::SkinSystem {
class SkinsManager;
}

namespace UI::SkinShopWindow {

// The controls' object names (what --press names); a slot is SlotName(skin).
struct ShopControlNames {
  static constexpr const char* Exit = "ShopExitButton";
  static constexpr const char* Buy = "ShopBuyButton";
  static constexpr const char* BuyByAdvert = "ShopAdsButton";
};

// Shows the equipped skin's horse, animated, under `skinTransform`; a camera draws it into
// `target`, which the interface shows. It follows every equip.
class ShopSkinController : public engine::Component {
 public:
  engine::Handle<engine::GameObject> skinTransform;
  engine::Handle<engine::render::Camera> previewCamera;
  engine::Handle<engine::ui::Text> skinName;
  float turnSpeed = 14;  // degrees a real second the stage turns

  void OnEnable() override;
  void OnDisable() override { _equipSub.Reset(); }
  void Update() override;
  void ShowSkinInShop(Managers::ShopManager::Skin skin);

  Horse::HorseModel* currentSkin() const { return _currentSkin.Get(); }
  std::optional<Managers::ShopManager::Skin> shownSkin() const { return _shown; }

 private:
  void OnSkinsEquipped();
  void Frame(engine::GameObject& horse);
  engine::Handle<Horse::HorseModel> _currentSkin;
  std::optional<Managers::ShopManager::Skin> _shown;
  engine::ScopedSubscription _equipSub;
  bool _shownOnce = false;
};

class SkinShopWindow : public UI::Common::WindowController {
 public:
  engine::Handle<engine::ui::Button> exitButton;
  engine::Handle<SlotsPurchasePanelController> purchasePanelController;
  engine::Handle<SlotsController> slotsRedController, slotsBlueController, slotsPurpleController,
      slotsGreenController;
  engine::Handle<UI::HUD::CoinsPickUpController> coinsPickUpController;
  engine::Handle<UI::HUD::TextAmountAnimated> currencyText;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnExitButton();

  std::array<SlotsController*, 4> panels() const;
  bool leaving() const { return _leaving; }

 private:
  void InitSlots();
  void OnSkinEquipped();
  void OnCurrencyAdded(int count);
  void OnCurrencyDecreased(int balance);
  void AskNextIcon();
  bool _leaving = false;
  engine::Handle<Managers::SkinSystem::SkinsManager> _skinsManager;
  engine::ScopedSubscription _exitSub, _equipSub, _addSub, _decreaseSub;
};

// Builds the scene "Shop".
void BuildShopScene(engine::Engine& engine);

}  // namespace UI::SkinShopWindow
