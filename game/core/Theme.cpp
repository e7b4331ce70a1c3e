#include "game/core/Theme.h"

#include "engine/ui/Sprite.h"

namespace Game::Theme {

engine::ui::WidgetStyle Style() {
  engine::ui::WidgetStyle s;
  s.panel = kPanel;
  s.panelRim = kPanelRim;
  s.ink = kInk;
  s.button = kButton;
  s.buttonBottom = kButtonBottom;
  s.buttonRim = kButtonRim;
  s.accent = kGreen;
  s.accentBottom = kGreenBottom;
  s.accentRim = kGreenRim;
  s.track = kTrack;
  s.barTrack = kDarkGlass;
  s.barRim = engine::Color{1, 1, 1, 0.85f};
  return s;
}

std::shared_ptr<engine::ui::Sprite> CoinSprite(int size) {
  auto s = std::make_shared<engine::ui::Sprite>("coin", size, size);
  const float h = static_cast<float>(size) * 0.5f;
  s->FillCircle({h, h}, h * 0.95f, engine::Color{0.80f, 0.52f, 0.05f, 1});
  s->FillCircle({h, h * 0.94f}, h * 0.82f, engine::Color{1.0f, 0.80f, 0.18f, 1});
  s->FillRing({h, h * 0.94f}, h * 0.62f, h * 0.08f, engine::Color{0.88f, 0.62f, 0.08f, 1});
  s->FillRoundRect({h * 0.86f, h * 0.55f}, {h * 1.14f, h * 1.35f}, h * 0.1f,
                   engine::Color{0.88f, 0.62f, 0.08f, 1});
  s->FillCircle({h * 0.62f, h * 0.58f}, h * 0.16f, engine::Color{1, 1, 1, 0.5f});
  return s;
}

}  // namespace Game::Theme
