/*
 * Plays out one showing of a skin's progress and turns the player's answer into an unlock or a
 * pass. ShowWindow resets the flags, sets the bar and the percentage moving and schedules the ways
 * out; Update then copies the bar's fill onto the picture, so the bar drives the reveal.
 * OnAdsReceiveButton and OnCloseButton share _advertPending and _closing to keep one ending from
 * running on top of another, and an accepted take or pass finishes in HideWindow. Awake has to
 * come first, since it connects the buttons.
 */
#include "game/menus/UniqueSkinWindow.h"

#include <algorithm>

#include "game/ads/AdsService.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/SkinIcons.h"
#include "game/economy/UniqueSkinManager.h"
#include "game/horse/SkinNames.h"
#include "game/localization/TLocalizationManager.h"
#include "game/maingame/LevelWindows.h"

namespace UI::UniqueSkin {

using Managers::ManagersContainer;
using Managers::SkinSystem::SkinIcon;
using Managers::SkinSystem::SkinIcons;

namespace {

void SetShown(const engine::Handle<engine::ui::Button>& button, bool shown) {
  if (auto* b = button.Get()) b->gameObject().SetActive(shown);
}

}  // namespace

void UniqueSkinWindow::Awake() {
  WindowController::Awake();
  if (auto* t = progressText.Get()) t->format = "{0}%";
  if (auto* b = adsReceiveButton.Get())
    b->OnClick.Subscribe(*this, [this] { OnAdsReceiveButton(); });
  if (auto* b = missButton.Get()) b->OnClick.Subscribe(*this, [this] { OnCloseButton(); });
  if (auto* b = closeBackPanelButton.Get())
    b->OnClick.Subscribe(*this, [this] { OnCloseButton(); });
}

void UniqueSkinWindow::Update() {
  // Read from the bar each frame rather than animated separately, so the picture cannot drift from
  // it: a fill of 0.4 reveals 40 % of the picture.
  if (auto* icon = skinIcon.Get(); icon && progressBar)
    icon->SetFillAmount(std::clamp(progressBar->fillAmount(), 0.0f, 1.0f));
}

bool UniqueSkinWindow::backPanelEnabled() const {
  auto* b = closeBackPanelButton.Get();
  return b && b->interactable;
}

void UniqueSkinWindow::SetBackPanelButton(bool enabled) {
  // Not interactable, the close area still takes the presses under it but does not react.
  if (auto* b = closeBackPanelButton.Get()) b->interactable = enabled;
}

void UniqueSkinWindow::SetIcons(::Managers::ShopManager::Skin skin) {
  auto& icons = SkinIcons::Of(engine());
  const std::pair<engine::ui::Image*, SkinIcon> pictures[] = {
      {skinIcon.Get(), SkinIcon::Big}, {skinIconHidden.Get(), SkinIcon::BigHidden}};
  for (auto [image, kind] : pictures) {
    if (!image) continue;
    image->sprite = icons.Get(skin, kind);
    // With no picture (no renderer) the image would be a plain box.
    image->gameObject().SetActive(image->sprite != nullptr);
  }
  if (auto* name = skinName.Get()) {
    // A skin without a name key gets an empty label instead of a lookup with an empty key.
    const std::string key = Horse::SkinNameKey(skin);
    name->SetText(key.empty() ? std::string()
                              : TTools::TLocalizationManager::Instance().GetLocalText(key));
  }
}

void UniqueSkinWindow::ShowWindow(int previous, int current, ::Managers::ShopManager::Skin skin,
                                  bool isReadyToOpen) {
  // A show replaces what an earlier one scheduled.
  CancelInvoke();
  WindowController::ShowWindow();
  _advertPending = false;
  _closing = false;
  SetBackPanelButton(false);
  SetIcons(skin);
  if (auto* bar = progressBar.Get()) {
    // Progress comes in whole percent and the bar takes a fraction: going from 40 to 60 it jumps
    // to 0.4, then moves on to 0.6.
    bar->SetProgressForce(static_cast<float>(previous) / 100.0f);
    bar->SetProgressSmooth(static_cast<float>(current) / 100.0f, 2);
  }
  if (auto* t = progressText.Get()) {
    t->SetTextValue(previous);
    t->UpdateCurrencyText(current);
  }
  // Kept for the button handlers: it decides whether a take is accepted and whether closing counts
  // as a pass.
  _isReadyToOpen = isReadyToOpen;
  SetShown(missButton, false);
  if (auto* group = unlockSkinGroup.Get()) group->SetActive(isReadyToOpen);
  if (auto* hint = progressHint.Get()) hint->SetActive(!isReadyToOpen);
  if (isReadyToOpen) {
    Invoke(kShowMissButton, showMissButtonTime, [this] { SetShown(missButton, true); });
  } else {
    // With the default times the close area wakes after 1 s and the window hides itself at 3 s.
    Invoke(kSetBackPanelButtonTrue, 1, [this] { SetBackPanelButton(true); });
    Invoke(kHideWindow, autoHideWindowTime, [this] { HideWindow(); });
  }
}

void UniqueSkinWindow::OnHide() {
  // Cancelled under the names ShowWindow scheduled them with; a new timer there needs its line
  // here.
  CancelInvoke(kShowMissButton);
  CancelInvoke(kSetBackPanelButtonTrue);
  CancelInvoke(kHideWindow);
  SetBackPanelButton(false);
  WindowController::OnHide();
}

void UniqueSkinWindow::OnAdsReceiveButton() {
  if (_advertPending || _closing || !IsActiveWindow() || !_isReadyToOpen) return;
  auto* ads = AdsSystem::AdsService::Live();
  if (!ads) return;  // no advert to be had: the pass button stays the way on
  // Set before the call, so an answer given from inside ShowRewardedVideo is not overwritten
  // afterwards.
  _advertPending = true;
  // The window may be gone (its scene left) by the time the advert ends.
  const engine::Handle<UniqueSkinWindow> self(this);
  ads->ShowRewardedVideo(
      {},
      [self] {
        auto* window = self.Get();
        if (!window) return;
        window->_advertPending = false;
        if (!window->IsActiveWindow() || window->_closing) return;
        window->_closing = true;
        ::Managers::ShopManager::Skin skin{};
        if (auto* u = ManagersContainer::Instance().uniqueSkinManager.Get())
          u->TryUnlockNextSkin(skin);
        window->HideWindow();
      },
      [self] {
        // After a failure the window stays open and the offer can be pressed again.
        if (auto* window = self.Get()) window->_advertPending = false;
      });
}

void UniqueSkinWindow::OnCloseButton() {
  // Closing is refused while an advert runs, so a skin cannot be passed up and then granted by the
  // same video.
  if (_advertPending || _closing || !IsActiveWindow()) return;
  _closing = true;
  // Below 100 % this is a plain close and the progress stays as it is.
  if (_isReadyToOpen)
    if (auto* u = ManagersContainer::Instance().uniqueSkinManager.Get()) {
      u->SkipNextSkin();
      u->ResetCounter();
      u->ResetProgress();
    }
  HideWindow();
}

}  // namespace UI::UniqueSkin
