/*
 * Shows a dimmed popup whose Check asks the connection monitor for a fresh result and hides the
 * popup once connected. Build creates the widgets and hands back the popup inactive, so the caller
 * has to call Show.
 */
#include "game/device/ConnectingPopup.h"

#include "game/core/ButtonClickSound.h"

#include "engine/ui/Factory.h"
#include "game/core/Theme.h"
#include "game/localization/TLocalizationManager.h"

namespace InternetConnectionMonitoring::Scripts::Gui {

using namespace engine::ui;

void ConnectingPopup::Awake() {
  // Guards against a second subscription, which would run two checks for each press.
  if (_wired) return;
  _wired = true;
  if (auto* b = tryAgain.Get()) b->OnClick.Subscribe(*this, [this] { Check(); });
}

void ConnectingPopup::Check() {
  // The button stays disabled until the answer arrives, so presses can't pile up checks. The
  // callback restores it whatever the result.
  if (auto* b = tryAgain.Get()) b->interactable = false;
  if (auto* i = indicator.Get()) i->SetActive(true);
  // The answer may come after the popup is destroyed, so the callback holds a handle and gives up
  // when it is empty.
  engine::Handle<ConnectingPopup> self = this;
  InternetConnectionMonitor::Instance().ForceConnectionCheck([self](ConnectionState state) {
    auto* me = self.Get();
    if (!me) return;
    if (auto* b = me->tryAgain.Get()) b->interactable = true;
    if (auto* i = me->indicator.Get()) i->SetActive(false);
    if (state == ConnectionState::Connected) me->Hide();
  });
}

ConnectingPopup& ConnectingPopup::Build(engine::Transform& parent) {
  auto& root = CreateStretched(parent, "ConnectingPopup");
  auto& dim = root.AddComponent<Blocker>();
  dim.color = engine::Color{0, 0, 0, 0.5f};
  Image& panel = CreatePanel(root.transform(), "Panel", {0.5f, 0.5f}, {0, 0}, {820, 520});
  panel.shadow = true;
  // Falls back to the English wording when the lookup gives an empty text. The result is fixed at
  // build time and doesn't follow a later language change.
  auto local = [](const char* key, const char* fallback) {
    std::string t = TTools::TLocalizationManager::Instance().GetLocalText(key);
    return t.empty() ? std::string(fallback) : t;
  };
  Text& title = CreateText(panel.transform(), "Title", local("connecting_text", "Connecting..."),
                           {0.5f, 0}, {0, 110}, {760, 110}, 68, Game::Theme::kInk);
  title.bold = true;
  title.bestFit = true;
  title.maxSize = 68;
  Image& busy = CreatePanel(panel.transform(), "Indicator", {0.5f, 0}, {0, 250}, {90, 90},
                            Game::Theme::kButton, 45);
  busy.raycastTarget = false;
  Button& again = CreateButton(panel.transform(), "TryAgain", local("try_again_text", "Try again"),
                               {0.5f, 1}, {0, -100}, {520, 120});
  again.gameObject().AddComponent<UI::Common::ButtonClickSound>();
  auto& popup = root.AddComponent<ConnectingPopup>();
  popup.tryAgain = &again;
  popup.indicator = &busy.gameObject();
  // The indicator is hidden separately from the root, so Show alone doesn't reveal it; Check does.
  busy.gameObject().SetActive(false);
  root.SetActive(false);
  return popup;
}

}  // namespace InternetConnectionMonitoring::Scripts::Gui
