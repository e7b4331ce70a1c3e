/*
 * Runs the menu over a level: the row of progress marks, the level and jump-power texts, and what
 * each button does. The first activation fills the texts and subscribes to the buttons and to the
 * upgrade event. From then on each upgrade path ends in UpdateUpgrade, which reads the managers
 * afresh and decides which of the two upgrade buttons is visible. `_advertPending` keeps a coin
 * purchase or a second advert from starting while one advert is awaited, and `_leaving` lets the
 * shop scene be loaded once.
 */
#include "game/menus/MainMenuWindow.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/ui/Factory.h"
#include "game/ads/AdsService.h"
#include "game/core/CustomToast.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/LevelManager.h"
#include "game/economy/UpgradeManager.h"
#include "game/localization/TLocalizationManager.h"
#include "game/menus/SettingsWindow.h"
#include "game/quests/DailyQuestsWindow.h"
#include "game/startup/Constants.h"
#include "game/startup/LoadingManager.h"

namespace UI::HUD {

// Rebuilds the row with all marks Disabled, so lit and active marks have to be set again
// afterwards. A total of zero or less, or a missing template, leaves the row empty; a missing
// parent leaves the old marks as they were.
void ProgressItemBarController::Init(int totalItems) {
  auto* parent = itemsParent.Get();
  if (!parent) return;
  engine::Transform& row = parent->transform();
  // The old marks go at the end of the frame; until then they are hidden.
  for (int i = row.childCount() - 1; i >= 0; --i) {
    engine::GameObject& old = row.GetChild(i).gameObject();
    old.SetActive(false);
    engine().Destroy(&old);
  }
  // The old marks are still alive until the frame ends, so their handles are dropped here to keep
  // later calls on the new marks alone.
  _barItems.clear();
  const int n = std::max(totalItems, 0);
  if (n == 0 || !barItemTemplate) return;
  for (int i = 0; i < n; ++i) {
    BarItem& item = barItemTemplate(row);
    item.SetView(BarItemType::Disabled);
    _barItems.emplace_back(&item);
  }
  // Centred; closer together when the row would not hold them at `spacing`.
  const auto* box = parent->GetComponent<engine::ui::Rect>();
  const auto* first = _barItems.front()->GetComponent<engine::ui::Rect>();
  const float itemWidth = first ? first->sizeDelta.x : 0;
  // The distance available between the first and last centres. With a row 500 wide and 10 marks of
  // 50, room is 450 and the step is min(64, 50) = 50, so the centres run from -225 to 225. Without
  // a Rect on the parent, room is just what `spacing` needs and nothing is squeezed.
  const float room = box ? box->sizeDelta.x - itemWidth : spacing * static_cast<float>(n - 1);
  // A single mark takes step 0, which avoids dividing by n - 1 = 0 and puts it in the centre.
  const float step = n > 1 ? std::min(spacing, room / static_cast<float>(n - 1)) : 0;
  for (int i = 0; i < n; ++i)
    _barItems[i]->transform().SetLocalPosition(
        {(static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * step, 0, 0});
}

// Clears the whole row first, so an Active mark set earlier is lost; call SetBarItemActive after
// this, not before. The count is clamped to the number of marks.
void ProgressItemBarController::SetBarItemEnableCounts(int count) {
  SetAllBarItemsDisable();
  const int n = std::min<int>(std::max(count, 0), static_cast<int>(_barItems.size()));
  for (int i = 0; i < n; ++i)
    if (auto* item = _barItems[i].Get()) item->SetView(BarItemType::Enabled);
}

// An index outside the row changes nothing, so a position equal to the number of marks simply
// leaves no mark Active.
void ProgressItemBarController::SetBarItemActive(int index) {
  if (index < 0 || index >= static_cast<int>(_barItems.size())) return;
  if (auto* item = _barItems[index].Get()) item->SetView(BarItemType::Active);
}

void ProgressItemBarController::SetAllBarItemsDisable() {
  for (auto& item : _barItems)
    if (auto* i = item.Get()) i->SetView(BarItemType::Disabled);
}

}  // namespace UI::HUD

namespace UI::MenuWindow {

namespace {

using Managers::ManagersContainer;

// Takes an empty translation as a missing one and gives the fallback instead.
std::string Local(const std::string& key, const char* fallback) {
  std::string t = TTools::TLocalizationManager::Instance().GetLocalText(key);
  return t.empty() ? std::string(fallback) : t;
}

// The pattern comes from the translations at run time, so fmt can't check it while compiling. A
// malformed one throws format_error, and the ready-made fallback is shown instead of the exception
// leaving the menu.
template <typename... Args>
std::string FormatOr(const std::string& format, const std::string& fallback, Args... args) {
  try {
    return fmt::format(fmt::runtime(format), args...);
  } catch (const fmt::format_error&) {
    return fallback;
  }
}

void SetShown(const engine::Handle<engine::ui::Button>& button, bool shown) {
  if (auto* b = button.Get()) b->gameObject().SetActive(shown);
}

}  // namespace

void MainMenuWindow::Awake() {
  WindowController::Awake();
}

// The flag makes later activations return at once, so showing the menu again neither refreshes the
// texts nor subscribes a second time.
void MainMenuWindow::OnEnable() {
  if (_initialised) return;
  _initialised = true;
  UpdateLevelText();
  UpdateUpgrade();
  Subscribe();
}

// Without an upgrade manager `_upgradedSub` stays empty, and the upgrade block is then refreshed
// only by the menu's own presses.
void MainMenuWindow::Subscribe() {
  _buySub = UI::Common::ClickSubscription(*this, jumpUpgradeBuyButton,
                                          [this] { OnJumpUpgradeBuyButton(); });
  _adsSub = UI::Common::ClickSubscription(*this, jumpUpgradeAdsButton,
                                          [this] { OnJumpUpgradeAdsButton(); });
  _shopSub = UI::Common::ClickSubscription(*this, shopButton, [this] { OnShopButton(); });
  _questSub =
      UI::Common::ClickSubscription(*this, dailyQuestButton, [this] { OnDailyQuestButton(); });
  _settingsSub =
      UI::Common::ClickSubscription(*this, settingsButton, [this] { OnSettingsButton(); });
  // A step bought elsewhere (the upgrade tutorial over the menu) shows here at once.
  if (auto* upgrades = ManagersContainer::Instance().upgradeManager.Get())
    _upgradedSub =
        engine::ScopedSubscription(upgrades->UpgradedEvent, *this, [this] { UpdateUpgrade(); });
}

void MainMenuWindow::Unsubscribe() {
  _buySub.Reset();
  _adsSub.Reset();
  _shopSub.Reset();
  _questSub.Reset();
  _settingsSub.Reset();
  _upgradedSub.Reset();
}

// The order matters: Init makes the marks, SetBarItemEnableCounts resets them and lights those
// before the index, and the active mark comes last so that the reset doesn't wipe it. With 5
// levels and index 2, marks 0 and 1 are Enabled, 2 is Active, 3 and 4 stay Disabled.
void MainMenuWindow::SetLocationProgress(int allLevelsCount, int getIndexInLocation) {
  auto* bar = locationProgressBar.Get();
  if (!bar) return;
  bar->Init(allLevelsCount);
  bar->SetBarItemEnableCounts(getIndexInLocation);
  bar->SetBarItemActive(getIndexInLocation);
}

// Shows the level manager's own display number for the current level, or 1 when there is no
// manager.
void MainMenuWindow::UpdateLevelText() {
  auto* levels = ManagersContainer::Instance().levelManager.Get();
  const std::int64_t shown =
      levels ? Managers::LevelsSystem::LevelManager::ShownNumber(levels->State.CurrentLevel) : 1;
  if (auto* t = levelText.Get())
    t->SetText(FormatOr(Local(levelTextKey, "{0}"), std::to_string(shown), shown));
}

// Hides both buttons before anything else, so each early return leaves a consistent block: no
// manager or no step left shows neither, an advert step shows only the advert button, a coin step
// only the buy button with its cost.
void MainMenuWindow::UpdateUpgrade() {
  SetShown(jumpUpgradeBuyButton, false);
  SetShown(jumpUpgradeAdsButton, false);
  auto* upgrades = ManagersContainer::Instance().upgradeManager.Get();
  if (!upgrades) return;
  const int level = upgrades->GetJumpPowerLevel();
  const int steps = upgrades->GetJumpPowerUpgradeData().UpgradesCount();
  if (auto* t = jumpPowerLevelText.Get())
    t->SetText(FormatOr(Local(jumpPowerLevelTextKey, "{0}/{1}"), fmt::format("{}/{}", level, steps),
                        level, steps));
  const auto* step = upgrades->GetCurrentJumpPowerUpgrade();
  if (!step) return;
  if (step->isAds) {
    SetShown(jumpUpgradeAdsButton, true);
    return;
  }
  SetShown(jumpUpgradeBuyButton, true);
  if (auto* t = jumpUpgradeCost.Get()) t->SetText(std::to_string(step->currentCost));
}

void MainMenuWindow::OnJumpUpgradeBuyButton() {
  auto& managers = ManagersContainer::Instance();
  auto* upgrades = managers.upgradeManager.Get();
  auto* currency = managers.currencyManager.Get();
  const auto* step = upgrades ? upgrades->GetCurrentJumpPowerUpgrade() : nullptr;
  // Only a coin step is sold for coins; an advert step or none left buys nothing.
  if (step && !step->isAds && currency && !_advertPending) {
    // An exact balance is enough: 100 coins buy a step costing 100, while 99 bring up the notice.
    // The cost is read and taken before the upgrade, while `step` still describes the step being
    // sold.
    if (currency->CurrencyCount() >= step->currentCost) {
      currency->DecreaseCurrency(step->currentCost);
      upgrades->UpgradeJumpPower();
    } else {
      ::ToastMessage::ShowCustom(Local(Constants::LocalizationKeys::NOT_ENOUGH_MONEY, ""));
    }
  }
  // Runs after a refusal too, so a button that no longer matches the current step is corrected by
  // the press.
  UpdateUpgrade();
}

void MainMenuWindow::OnJumpUpgradeAdsButton() {
  if (_advertPending) return;
  auto* upgrades = ManagersContainer::Instance().upgradeManager.Get();
  const auto* step = upgrades ? upgrades->GetCurrentJumpPowerUpgrade() : nullptr;
  // Past the last step (or on a coin step) no advert is asked for: there is nothing to give.
  if (!step || !step->isAds) {
    UpdateUpgrade();
    return;
  }
  auto* ads = AdsSystem::AdsService::Live();
  if (!ads) return;
  // Set before the request, so that a callback arriving during the call itself can clear it; set
  // afterwards, it would stay true and block both upgrade buttons.
  _advertPending = true;
  // The callbacks hold a handle rather than `this`, because the answer may come after the menu is
  // gone; they then find null and do nothing.
  const engine::Handle<MainMenuWindow> self(this);
  ads->ShowRewardedVideo(
      {},
      [self] {
        auto* menu = self.Get();
        if (!menu) return;
        menu->_advertPending = false;
        // The step is checked again: one bought meanwhile may have been the last.
        auto* u = ManagersContainer::Instance().upgradeManager.Get();
        if (const auto* now = u ? u->GetCurrentJumpPowerUpgrade() : nullptr; now && now->isAds)
          u->UpgradeJumpPower();
        menu->UpdateUpgrade();
      },
      [self] {
        // This outcome gives no step; it only lifts the guard so that the player can ask again.
        if (auto* menu = self.Get()) menu->_advertPending = false;
      });
}

// `_leaving` is not reset by the menu, so further presses while the scene loads are ignored. The
// interstitial is requested before the load begins.
void MainMenuWindow::OnShopButton() {
  if (_leaving) return;
  _leaving = true;
  Ads::InterstitialLauncher::RequireInterstitialOnStart();
  Tallowmere::UI::Loading::LoadingManager::Instance().Load(Constants::SceneKeys::ShopScene);
}

void MainMenuWindow::OnDailyQuestButton() {
  if (auto* w = dailyQuestsWindow.Get()) w->ShowWindow();
}

void MainMenuWindow::OnSettingsButton() {
  if (auto* w = settingsWindow.Get()) w->ShowWindow();
}

void MainMenuWindow::OnHide() {
  WindowController::OnHide();
  if (auto* w = settingsWindow.Get()) w->HideWindow();
  if (auto* w = dailyQuestsWindow.Get()) w->HideWindow();
}

}  // namespace UI::MenuWindow
