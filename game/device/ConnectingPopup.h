#pragma once
// A small "connecting" popup with a try-again button that runs a connection check; it hides
// itself once connected.
#include "engine/core/Engine.h"
#include "engine/ui/Widgets.h"
#include "game/device/InternetConnectionMonitor.h"

namespace InternetConnectionMonitoring::Scripts::Gui {

class ConnectingPopup : public engine::Component {
 public:
  engine::Handle<engine::ui::Button> tryAgain;
  engine::Handle<engine::GameObject> indicator;

  void Show() { gameObject().SetActive(true); }
  void Hide() { gameObject().SetActive(false); }
  void Awake() override;
  void Check();

  // Builds the popup (hidden) under `parent`.
  static ConnectingPopup& Build(engine::Transform& parent);

 private:
  bool _wired = false;
};

}  // namespace InternetConnectionMonitoring::Scripts::Gui
