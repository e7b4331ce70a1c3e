/*
 * Fills a widget style from the palette constants and draws the shared icons shape by shape into
 * new sprites. Each call builds a fresh sprite that the caller shares ownership of. Later shapes
 * cover earlier ones, so the order of the fills matters.
 */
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
  // The coin's measures are fractions of this half size, so it keeps its proportions at any size.
  const float h = static_cast<float>(size) * 0.5f;
  s->FillCircle({h, h}, h * 0.95f, engine::Color{0.80f, 0.52f, 0.05f, 1});
  // For size 100 the face has radius 41 around y 47 inside a disc of radius 47.5 around y 50,
  // which leaves a rim 3.5 wide at the low-y side and 9.5 at the other.
  s->FillCircle({h, h * 0.94f}, h * 0.82f, engine::Color{1.0f, 0.80f, 0.18f, 1});
  s->FillRing({h, h * 0.94f}, h * 0.62f, h * 0.08f, engine::Color{0.88f, 0.62f, 0.08f, 1});
  s->FillRoundRect({h * 0.86f, h * 0.55f}, {h * 1.14f, h * 1.35f}, h * 0.1f,
                   engine::Color{0.88f, 0.62f, 0.08f, 1});
  s->FillCircle({h * 0.62f, h * 0.58f}, h * 0.16f, engine::Color{1, 1, 1, 0.5f});
  return s;
}

std::shared_ptr<engine::ui::Sprite> KeySprite(engine::Color colour) {
  auto s = std::make_shared<engine::ui::Sprite>("key", 96, 96);
  s->FillRing({30, 48}, 22, 10, colour);
  // The shaft starts at x 46, short of the ring's 30 + 22 = 52, so the two join without a gap.
  s->FillRoundRect({46, 43}, {90, 53}, 4, colour);
  s->FillRoundRect({70, 53}, {78, 68}, 2, colour);
  s->FillRoundRect({82, 53}, {90, 64}, 2, colour);
  return s;
}

std::shared_ptr<engine::ui::Sprite> VideoSprite() {
  auto s = std::make_shared<engine::ui::Sprite>("video", 96, 96);
  s->FillRoundRect({6, 22}, {64, 74}, 10, engine::Color::White());
  // The tip at x 60 lies inside the body, which ends at 64.
  s->FillPolygon({{60, 48}, {92, 26}, {92, 70}}, engine::Color::White());
  return s;
}

std::shared_ptr<engine::ui::Sprite> CrossSprite(float stroke) {
  auto s = std::make_shared<engine::ui::Sprite>("cross", 96, 96);
  const float a = 18, b = 78;  // the bars run corner to corner between these
  s->FillPolygon({{a, a + stroke}, {a + stroke, a}, {b, b - stroke}, {b - stroke, b}},
                 engine::Color::White());
  // Mirrors the first bar across x = 48, since a + b = 96: with stroke 10, (18, 28) becomes (78,
  // 28).
  s->FillPolygon({{b - stroke, a}, {b, a + stroke}, {a + stroke, b}, {a, b - stroke}},
                 engine::Color::White());
  return s;
}

}  // namespace Game::Theme
