/*
 * Runs the skin shop: a turning 3D horse, four panels of slots, their icons and the coin balance.
 * The skins manager's EquipEvent ties it together: a slot press equips a skin, then the window
 * repaints its panels and the preview swaps its horse, neither calling the other. The window
 * subscribes in Awake, fills the panels in Start, and afterwards spends each Update on at most one
 * new icon. Leaving happens once and loads the main scene.
 */
#include "game/menus/shop/SkinShopWindow.h"

#include <algorithm>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/ads/AdsService.h"
#include "game/core/DataSystem/DataManager.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/SkinIcons.h"
#include "game/economy/SkinsManager.h"
#include "game/economy/WornSkin.h"
#include "game/horse/HorseModel.h"
#include "game/horse/SkinNames.h"
#include "game/localization/TLocalizationManager.h"
#include "game/maingame/LevelWindows.h"
#include "game/startup/Constants.h"
#include "game/startup/LoadingManager.h"

namespace UI::SkinShopWindow {

using Managers::ManagersContainer;
using Managers::ShopManager::Skin;

// ---- the preview ----

void ShopSkinController::OnEnable() {
  if (auto* skins = ManagersContainer::Instance().skinsManager.Get())
    _equipSub = engine::ScopedSubscription(skins->EquipEvent, *this, [this] { OnSkinsEquipped(); });
  // The run's worn skin first (--skin, else the equipped one); every equip after that.
  if (!_shownOnce) {
    _shownOnce = true;
    ShowSkinInShop(Managers::SkinSystem::WornSkin::Of(engine()));
  } else {
    // Equips made while this was disabled were not heard, so the preview catches up here.
    OnSkinsEquipped();
  }
}

void ShopSkinController::OnSkinsEquipped() {
  if (auto* skins = ManagersContainer::Instance().skinsManager.Get())
    ShowSkinInShop(skins->GetEquippedSkin());
}

void ShopSkinController::ShowSkinInShop(Skin skin) {
  auto* parent = skinTransform.Get();
  if (!parent) return;
  // The same skin again (its slot pressed twice): the horse keeps its pose and turn.
  if (_currentSkin && _shown == skin) return;
  // At once: the old horse must not share a frame with the new one.
  if (auto* old = _currentSkin.Get()) engine().DestroyImmediate(&old->gameObject());
  _currentSkin = nullptr;
  // Recorded before the horse is built, so shownSkin() names the skin even if no model turns up.
  // The early return above also needs a live horse, so a skin that failed is tried again on the
  // next call.
  _shown = skin;
  if (auto* label = skinName.Get())
    label->SetText(TTools::TLocalizationManager::Instance().GetLocalText(Horse::SkinNameKey(skin)));
  const auto model = Managers::DataSystem::DataManager::Instance().GetHorseModelByType(skin);
  // An empty model and an unregistered template both end as a null copy and share the warning
  // below.
  engine::GameObject* copy =
      model.empty() || !engine().templates().Has(model.name)
          ? nullptr
          : engine().templates().InstantiateUnder(model.name, parent->transform());
  auto* horse = copy ? copy->GetComponent<Horse::HorseModel>() : nullptr;
  if (!horse) {
    engine::Log::Warning("[ShopSkinController] No horse to show for skin " +
                         Managers::ShopManager::SkinName(skin));
    // A copy without a HorseModel would stay on the stage with nothing tracking it, so it is
    // removed.
    if (copy) engine().DestroyImmediate(copy);
    return;
  }
  _currentSkin = horse;
  horse->SetAnimationActive(true);
  Frame(*copy);
}

// Centres the horse on the turning stage and fits the camera to it, whatever its size (a
// giraffe's neck, a dragon's wings).
void ShopSkinController::Frame(engine::GameObject& horse) {
  const auto box = engine::render::WorldBounds(
      horse.GetComponentsInChildren<engine::render::MeshRenderer>(true));
  // Without bounds there is nothing to fit: the horse and the camera stay as they are.
  if (!box) return;
  const glm::vec3 lo = box->min, hi = box->max;
  auto* stage = skinTransform.Get();
  const glm::vec3 centre = (lo + hi) * 0.5f;
  const glm::vec3 origin = stage->transform().position();
  // The stage turns about its origin: the figure's middle goes over it.
  const glm::vec3 shift{origin.x - centre.x, 0, origin.z - centre.z};
  // Only x and z move, the height is kept. A box from x = 1 to 3 over a stage at x = 0 has its
  // centre at 2 and shifts by -2.
  horse.transform().SetPosition(horse.transform().position() + shift);
  auto* camera = previewCamera.Get();
  if (!camera) return;
  // Half the box's diagonal, which does not depend on the direction of view. A 2 x 2 x 1 box has a
  // diagonal of 3, so radius 1.5 and camera size 1.08. The floor of 0.3 keeps a tiny model from
  // giving a camera size near zero.
  const float radius = std::max(0.3f, glm::length(hi - lo) * 0.5f);
  // Aimed a little low: the name ribbon lies over the picture's bottom edge.
  const glm::vec3 middle{origin.x, centre.y - radius * 0.1f, origin.z};
  const glm::vec3 toEye = glm::normalize(glm::vec3(-1.0f, 0.38f, -0.62f));
  camera->orthographic = true;
  camera->orthographicSize = radius * 0.72f;
  camera->nearClipPlane = 0.1f;
  camera->farClipPlane = radius * 12;
  // With an orthographic camera the distance does not change the size in the picture, it only has
  // to keep the figure between the clip planes. At radius 1.5 the eye is 7.5 away and the far
  // plane at 18.
  camera->transform().SetPosition(middle + toEye * (radius * 5));
  camera->transform().SetRotation(engine::render::LookRotation(-toEye));
}

// Unscaled time keeps the stage turning when game time is slowed or stopped. At 14 degrees a
// second, a frame of 0.5 s turns it by 7 degrees.
void ShopSkinController::Update() {
  if (auto* stage = skinTransform.Get())
    stage->transform().SetRotation(
        glm::angleAxis(glm::radians(turnSpeed * engine().time().unscaledDeltaTime()),
                       glm::vec3(0, 1, 0)) *
        stage->transform().rotation());
}

// ---- the window ----

void SkinShopWindow::Awake() {
  WindowController::Awake();
  auto& managers = ManagersContainer::Instance();
  _skinsManager = managers.skinsManager;
  if (auto* b = exitButton.Get())
    _exitSub = engine::ScopedSubscription(b->OnClick, *this, [this] { OnExitButton(); });
  if (auto* skins = _skinsManager.Get())
    _equipSub = engine::ScopedSubscription(skins->EquipEvent, *this, [this] { OnSkinEquipped(); });
  if (auto* currency = managers.currencyManager.Get()) {
    _addSub = engine::ScopedSubscription(currency->AddCurrencyEvent, *this,
                                         [this](int n) { OnCurrencyAdded(n); });
    _decreaseSub = engine::ScopedSubscription(currency->DecreaseCurrencyEvent, *this,
                                              [this](int b) { OnCurrencyDecreased(b); });
  }
}

void SkinShopWindow::Start() {
  if (auto* currency = ManagersContainer::Instance().currencyManager.Get();
      currency && currencyText)
    currencyText->SetTextValue(currency->CurrencyCount());
  InitSlots();
  if (auto* panel = purchasePanelController.Get()) panel->Init();
  ShowWindow();
}

// The order is fixed: InitSlots pairs these by index with its lists. An entry is null when its
// handle is empty, so callers check each one.
std::array<SlotsController*, 4> SkinShopWindow::panels() const {
  return {slotsRedController.Get(), slotsBlueController.Get(), slotsPurpleController.Get(),
          slotsGreenController.Get()};
}

// Red gets the shop skins, blue the bonus game's, purple the daily quest prizes, green the unique
// prize skins. Changing the order here or in panels() alone would fill the wrong panels.
void SkinShopWindow::InitSlots() {
  const auto& data = Managers::DataSystem::DataManager::Instance();
  const std::array<const std::vector<Skin>*, 4> lists = {
      &data.GetShopData().shopSkins, &data.GetBonusGameData().bonusSkins,
      &data.GetDailyQuestsData().prizeSkins, &data.GetUniqueSkinData().prizeSkinData};
  const auto all = panels();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i]) all[i]->Init(*lists[i]);
}

void SkinShopWindow::Update() {
  AskNextIcon();
}

// One icon a frame: drawing one the first time takes a moment, and the shop is on screen
// meanwhile. Without a renderer there are none, and nothing is asked twice.
void SkinShopWindow::AskNextIcon() {
  auto& icons = Managers::SkinSystem::SkinIcons::Of(engine());
  for (auto* panel : panels()) {
    if (!panel) continue;
    for (auto& handle : panel->slots) {
      auto* slot = handle.Get();
      // The search starts over from the first panel each frame; these flags carry the progress.
      // Once every slot has been asked for, the loops run through and do nothing.
      if (!slot || slot->hasIcon() || slot->iconAsked) continue;
      // Set whatever the answer is, so a null icon does not hold up the slots after it.
      slot->iconAsked = true;
      slot->SetIcon(icons.Get(slot->skin, Managers::SkinSystem::SkinIcon::Small));
      // The same skin may sit in two panels: one drawing serves both.
      for (auto* other : panels())
        if (other)
          if (auto* twin = other->SlotOf(slot->skin); twin && !twin->hasIcon()) {
            twin->iconAsked = true;
            twin->SetIcon(icons.Get(slot->skin, Managers::SkinSystem::SkinIcon::Small));
          }
      // Ends the frame's work after one skin: 30 slots with different skins take 30 frames.
      return;
    }
  }
}

// Every panel is repainted because the skin that was equipped before may sit in a different one,
// and a panel's press handler only clears its own slot.
void SkinShopWindow::OnSkinEquipped() {
  for (auto* panel : panels())
    if (panel) panel->UpdateSlotsView();
}

// The fly-in uses the amount added, while the text takes the whole balance from the manager.
void SkinShopWindow::OnCurrencyAdded(int count) {
  if (auto* coins = coinsPickUpController.Get()) coins->ShowCollectCoin(count);
  if (auto* currency = ManagersContainer::Instance().currencyManager.Get();
      currency && currencyText)
    currencyText->UpdateCurrencyText(currency->CurrencyCount());
}

// The event's number is ignored; the balance is read from the manager, as for added coins.
void SkinShopWindow::OnCurrencyDecreased(int) {
  if (auto* currency = ManagersContainer::Instance().currencyManager.Get();
      currency && currencyText)
    currencyText->UpdateCurrencyText(currency->CurrencyCount());
}

void SkinShopWindow::OnExitButton() {
  if (_leaving) return;
  // Not cleared again here, so a second press during the load neither asks for another advert nor
  // starts another load.
  _leaving = true;
  Ads::InterstitialLauncher::RequireInterstitialOnStart();
  Tallowmere::UI::Loading::LoadingManager::Instance().Load(Constants::SceneKeys::MainSceneName);
}

}  // namespace UI::SkinShopWindow
