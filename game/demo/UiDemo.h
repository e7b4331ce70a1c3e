#pragma once
// A look at the interface: horsegame --scene ui-demo. A window that fades in, squeezing buttons
// with click sounds, a toggle, a slider, a progress bar, a toast, English and Russian switched
// live, a pulsing icon and the background music.
#include "engine/core/Engine.h"
#include "engine/ui/Factory.h"
#include "game/core/CustomToast.h"
#include "game/core/ProgressBar.h"
#include "game/core/WindowController.h"
#include "game/localization/TLocalizationManager.h"

namespace Game {

class UiDemo : public engine::Component {
 public:
  engine::Handle<engine::ui::Canvas> canvas;
  engine::Handle<UI::Common::WindowController> window;
  engine::Handle<engine::ui::Text> levelLabel;
  engine::Handle<engine::ui::Text> coinLabel;
  engine::Handle<UI::Common::ProgressBar> progress;
  engine::Handle<engine::ui::Toggle> soundToggle;
  engine::Handle<engine::ui::Slider> musicSlider;
  engine::Handle<engine::ui::Button> languageButton;
  engine::Handle<engine::ui::Button> progressButton;
  engine::Handle<engine::ui::Button> toastButton;
  engine::Handle<engine::ui::Button> closeButton;
  engine::Handle<engine::ui::Button> openButton;
  engine::Handle<CustomToast> toast;
  engine::Handle<TTools::TLocalizationManager> texts;
  engine::Handle<engine::GameObject> icon;
  int level = 7;
  int coins = 1250;

  void Start() override;
  void RefreshTexts();
};

void BuildUiDemo(engine::Engine& engine);

}  // namespace Game
