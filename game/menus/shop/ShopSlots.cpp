/*
 * Builds grids of pressable skin slots and keeps their looks in step with the skins manager. A
 * panel copies the registered slot template once per skin, listens to the press event of each
 * copy, then paints the looks in layers. A press travels from the button to the slot's event to
 * the panel, which equips the skin through the manager and moves the selected look. The template
 * has to be registered before a panel is filled, and the panel's Awake has to have fetched the
 * manager.
 */
#include "game/menus/shop/ShopSlots.h"

#include <algorithm>

#include "engine/ui/Factory.h"
#include "engine/ui/Sprite.h"
#include "game/core/ButtonClickSound.h"
#include "game/core/ManagersContainer.h"
#include "game/core/Theme.h"
#include "game/economy/SkinsManager.h"
#include "game/horse/SkinNames.h"

namespace UI::SkinShopWindow {

using engine::ui::Button;
using engine::ui::Image;
using Managers::ShopManager::Skin;

// ---- one slot ----

void SlotItem::Awake() {
  if (auto* b = button.Get())
    _click = engine::ScopedSubscription(b->OnClick, *this, [this] { OnButtonClicked(); });
}

// A null sprite is allowed: the slot then works without a picture until SetIcon brings one.
void SlotItem::Init(Skin itemSkin, std::shared_ptr<engine::ui::Sprite> itemSprite) {
  skin = itemSkin;
  gameObject().SetName(SlotName(itemSkin));
  SetIcon(std::move(itemSprite));
}

void SlotItem::SetIcon(std::shared_ptr<engine::ui::Sprite> itemSprite) {
  auto* image = itemImage.Get();
  if (!image) return;
  // An image without a picture draws a plain box: hidden until the icon is there.
  image->gameObject().SetActive(itemSprite != nullptr);
  // Comes last because the move empties itemSprite, and the test above would then see null and
  // hide a good icon.
  image->sprite = std::move(itemSprite);
}

bool SlotItem::hasIcon() const {
  auto* image = itemImage.Get();
  return image && image->sprite;
}

void SlotItem::SetColor(const engine::Color& color) {
  if (auto* b = background.Get()) b->color = color;
  if (auto* i = itemImage.Get()) i->color = color;
}

// Leaves the colours alone, so a slot that was locked stays dark and only gains the frame and a
// working button.
void SlotItem::SetSelected() {
  _look = SlotLook::Selected;
  if (auto* b = button.Get()) b->interactable = true;
  if (auto* f = frameSelected.Get()) f->SetActive(true);
}

void SlotItem::SetPurchased() {
  _look = SlotLook::Owned;
  if (auto* b = button.Get()) b->interactable = true;
  if (auto* f = frameSelected.Get()) f->SetActive(false);
  SetColor(enableColor);
}

void SlotItem::SetLocked() {
  _look = SlotLook::Locked;
  if (auto* b = button.Get()) b->interactable = false;
  if (auto* f = frameSelected.Get()) f->SetActive(false);
  SetColor(lockedColor);
}

// ---- one panel ----

void SlotsController::Awake() {
  _skinsManager = Managers::ManagersContainer::Instance().skinsManager;
}

// The old subscriptions go first, while the slots that own the events still exist. With no parent
// object the panel stays empty.
void SlotsController::Init(const std::vector<Skin>& skins) {
  _slotSubscriptions.clear();
  for (auto& slot : slots)
    if (auto* s = slot.Get()) engine().DestroyImmediate(&s->gameObject());
  slots.clear();
  _lockedSlots.clear();
  _equippedSlot = nullptr;
  auto* parent = slotsParent.Get();
  if (!parent) return;
  // Keeps the % and / below from dividing by zero when columns is 0.
  const int perRow = std::max(1, columns);
  for (const Skin skin : skins) {
    engine::GameObject* copy =
        engine().templates().InstantiateUnder(slotTemplate, parent->transform());
    auto* slot = copy ? copy->GetComponent<SlotItem>() : nullptr;
    if (!slot) continue;
    // Counts the slots made so far, not the skins seen, so a failed copy leaves no hole in the
    // grid. With 8 columns and a pitch of 124, index 9 is column 1, row 1: offset 130, 130, size
    // 112.
    const int i = static_cast<int>(slots.size());
    // Pinned by the top left corner, a gap all round.
    engine::ui::Rect::Of(*copy).Pin({0, 0},
                                    {slotPitch * static_cast<float>(i % perRow) + 6,
                                     slotPitch * static_cast<float>(i / perRow) + 6},
                                    glm::vec2(slotPitch - 12));
    // The icon comes later, when it is drawn (SkinShopWindow asks for one a frame).
    slot->Init(skin, nullptr);
    slots.emplace_back(slot);
  }
  for (auto& slot : slots)
    _slotSubscriptions.emplace_back(slot->SlotPressedEvent, *this,
                                    [this](SlotItem& s) { OnSlotPressedEvent(s); });
  UpdateSlotsView();
}

void SlotsController::ResetAllSlotsView() {
  for (auto& slot : slots)
    if (auto* s = slot.Get()) s->SetPurchased();
}

// Without a skins manager nothing can be shown as owned, so every slot is locked.
void SlotsController::SetLockedSlot() {
  _lockedSlots.clear();
  auto* skins = _skinsManager.Get();
  for (auto& slot : slots) {
    auto* s = slot.Get();
    if (!s || (skins && skins->IsSkinUnlocked(s->skin))) continue;
    _lockedSlots.push_back(slot);
    s->SetLocked();
  }
}

// Does not stop at the first match: if the list holds the equipped skin twice, both slots get the
// frame and _equippedSlot is the later one.
void SlotsController::SetSelectedSlot() {
  auto* skins = _skinsManager.Get();
  if (!skins) return;
  for (auto& slot : slots)
    if (auto* s = slot.Get(); s && s->skin == skins->GetEquippedSkin()) {
      s->SetSelected();
      _equippedSlot = slot;
    }
}

// The order matters. The reset restores the plain colours that SetSelected does not set, and
// selection comes last so its frame and live button win over the locked look. _equippedSlot stays
// null when the equipped skin is in another panel.
void SlotsController::UpdateSlotsView() {
  _equippedSlot = nullptr;
  ResetAllSlotsView();
  SetLockedSlot();
  SetSelectedSlot();
}

// Gives the first slot with this skin, or null when the panel has none.
SlotItem* SlotsController::SlotOf(Skin skin) const {
  for (auto& slot : slots)
    if (auto* s = slot.Get(); s && s->skin == skin) return s;
  return nullptr;
}

void SlotsController::OnSlotPressedEvent(SlotItem& slot) {
  auto* skins = _skinsManager.Get();
  // Only owned slots take presses; a locked one lit by the roulette is not the player's yet.
  if (!skins || !skins->IsSkinUnlocked(slot.skin)) return;
  // Kept as a handle across EquipSkin, because listeners run code outside this panel; it is looked
  // up again afterwards.
  engine::Handle<SlotItem> pressed(&slot);
  // Equipping refreshes every panel (the window listens); the pressed one ends selected.
  skins->EquipSkin(slot.skin);
  // After a refresh _equippedSlot is already the pressed slot and this does nothing. Without one,
  // the old slot loses its frame here.
  if (auto* previous = _equippedSlot.Get(); previous && previous != pressed.Get())
    previous->SetPurchased();
  if (auto* s = pressed.Get()) {
    _equippedSlot = pressed;
    s->SetSelected();
  }
}

std::string SlotName(Skin skin) {
  return "Slot_" + std::string(Horse::SkinCodeName(skin));
}

void RegisterShopTemplates(engine::Engine& engine) {
  engine.templates().Register(SlotItem::kTemplate, [](engine::GameObject& root) {
    using namespace engine::ui;
    // Matches what Init gives at the default pitch: 124 - 12 = 112.
    engine::ui::Rect::Of(root).Pin({0, 0}, {0, 0}, {112, 112});
    auto& back = root.AddComponent<Image>();
    back.cornerRadius = 22;
    back.shadow = true;
    back.shadowOffset = {0, 5};
    back.shadowSoftness = 8;
    auto& button = root.AddComponent<Button>();
    // The looks carry the colours; the control's own tints stay out of the way.
    button.disabledTint = engine::Color::White();
    root.AddComponent<UI::Common::ButtonClickSound>();
    engine::GameObject& icon = CreateStretched(root.transform(), "Icon", {8, 8, 8, 8});
    auto& iconImage = icon.AddComponent<Image>();
    // Lets presses on the picture reach the button on the root.
    iconImage.raycastTarget = false;
    icon.SetActive(false);
    // Negative margins put the frame outside the slot: 112 + 6 + 6 = 124, one whole default pitch.
    engine::GameObject& frame = CreateStretched(root.transform(), "Frame", {-6, -6, -6, -6});
    auto& frameImage = frame.AddComponent<Image>();
    // A clear fill leaves only the outline, so the icon shows through.
    frameImage.color = engine::Color::Clear();
    frameImage.cornerRadius = 27;
    frameImage.outlineWidth = 8;
    frameImage.outlineColor = Game::Theme::kButton;
    frameImage.raycastTarget = false;
    frame.SetActive(false);
    auto& slot = root.AddComponent<SlotItem>();
    slot.button = &button;
    slot.background = &back;
    slot.itemImage = &iconImage;
    slot.frameSelected = &frame;
    slot.enableColor = Game::Theme::kPanel;
  });
}

}  // namespace UI::SkinShopWindow
