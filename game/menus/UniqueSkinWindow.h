#pragma once
// The prize skin's progress after a won level: the skin's picture revealed over its silhouette
// as the bar and the percentage count from the old progress to the new. Below 100 % the window
// may be closed after a second and closes itself after a while; at 100 % it offers the skin for a
// rewarded advert, and the way to pass it up (the skin then goes to the end of the prize list and
// the progress restarts) shows after a delay. Every button acts once, however fast it is pressed.
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/core/ProgressBar.h"
#include "game/core/WindowController.h"
#include "game/economy/Skin.h"

namespace UI::HUD {
class TextAmountAnimated;
}

namespace UI::UniqueSkin {

class UniqueSkinWindow : public UI::Common::WindowController {
 public:
  static constexpr const char* kShowMissButton = "ShowMissButton";
  static constexpr const char* kSetBackPanelButtonTrue = "SetBackPanelButtonTrue";
  static constexpr const char* kHideWindow = "HideWindow";

  float autoHideWindowTime = 3;
  float showMissButtonTime = 2;
  engine::Handle<UI::Common::ProgressBar> progressBar;
  // The skin's big picture, filled from the bottom as far as the bar, over its silhouette.
  engine::Handle<engine::ui::Image> skinIcon, skinIconHidden;
  engine::Handle<UI::HUD::TextAmountAnimated> progressText;
  engine::Handle<engine::ui::Text> skinName;
  engine::Handle<engine::GameObject> unlockSkinGroup;
  // What the player is told below 100 %, in the offer's place.
  engine::Handle<engine::GameObject> progressHint;
  engine::Handle<engine::ui::Button> adsReceiveButton, missButton, closeBackPanelButton;

  void Awake() override;
  void Update() override;
  using UI::Common::WindowController::ShowWindow;
  void ShowWindow(int previousProgressValue, int currentProgressValue,
                  ::Managers::ShopManager::Skin skin, bool isReadyToOpen);
  void OnAdsReceiveButton();
  void OnCloseButton();

  bool backPanelEnabled() const;
  bool advertPending() const { return _advertPending; }

 protected:
  // However the window goes (its buttons, its timer, or its owner hiding it early), nothing it
  // scheduled for this showing runs afterwards.
  void OnHide() override;

 private:
  void SetBackPanelButton(bool enabled);
  void SetIcons(::Managers::ShopManager::Skin skin);
  bool _isReadyToOpen = false;
  bool _advertPending = false;
  bool _closing = false;  // from a take or a pass until the next show
};

}  // namespace UI::UniqueSkin
