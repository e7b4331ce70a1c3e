#pragma once
// The shop's skin slots: one slot a skin with its icon and three looks (selected, owned,
// locked), and a panel of slots filled from one list of skins. Pressing an owned slot equips it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Widgets.h"
#include "game/economy/Skin.h"

namespace engine::ui {
class Sprite;
}
namespace Managers::SkinSystem {
class SkinsManager;
}

namespace UI::SkinShopWindow {

enum class SlotLook { Owned, Selected, Locked };

class SlotItem : public engine::Component {
 public:
  static constexpr const char* kTemplate = "ShopSlot";

  Managers::ShopManager::Skin skin = Managers::ShopManager::Skin::Default;
  engine::Handle<engine::ui::Button> button;
  engine::Color enableColor = engine::Color::White();
  engine::Color lockedColor{0.25f, 0.22f, 0.30f, 1};
  engine::Handle<engine::ui::Image> background, itemImage;
  engine::Handle<engine::GameObject> frameSelected;

  engine::Event<SlotItem&> SlotPressedEvent;
  bool iconAsked = false;  // the shop asked for its icon (none headless)

  void Awake() override;
  void Init(Managers::ShopManager::Skin itemSkin, std::shared_ptr<engine::ui::Sprite> itemSprite);
  void SetIcon(std::shared_ptr<engine::ui::Sprite> itemSprite);
  bool hasIcon() const;
  void SetSelected();
  void SetPurchased();
  void SetLocked();
  SlotLook look() const { return _look; }

 private:
  void SetColor(const engine::Color& color);
  void OnButtonClicked() { SlotPressedEvent.Raise(*this); }
  SlotLook _look = SlotLook::Owned;
  engine::ScopedSubscription _click;
};

// One panel: its slots are copies of the slot template under `slotsParent`, laid out in rows.
class SlotsController : public engine::Component {
 public:
  engine::Handle<engine::GameObject> slotsParent;
  std::string slotTemplate = SlotItem::kTemplate;
  std::vector<engine::Handle<SlotItem>> slots;
  int columns = 8;
  float slotPitch = 124;  // canvas units from one slot to the next

  void Awake() override;
  // Replaces the slots with one per skin, in order, and shows who owns what.
  void Init(const std::vector<Managers::ShopManager::Skin>& skins);
  void UpdateSlotsView();
  void SetSelectedSlot();
  const std::vector<engine::Handle<SlotItem>>& GetLockedSlots() const { return _lockedSlots; }
  SlotItem* equippedSlot() const { return _equippedSlot.Get(); }
  SlotItem* SlotOf(Managers::ShopManager::Skin skin) const;

 private:
  void ResetAllSlotsView();
  void SetLockedSlot();
  void OnSlotPressedEvent(SlotItem& slot);
  std::vector<engine::Handle<SlotItem>> _lockedSlots;
  engine::Handle<SlotItem> _equippedSlot;
  std::vector<engine::ScopedSubscription> _slotSubscriptions;
  engine::Handle<Managers::SkinSystem::SkinsManager> _skinsManager;
};

// The object name of the slot of `skin`: "Slot_Zebra" (what --press names).
std::string SlotName(Managers::ShopManager::Skin skin);
// Registers the slot template.
void RegisterShopTemplates(engine::Engine& engine);

}  // namespace UI::SkinShopWindow
