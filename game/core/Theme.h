#pragma once
// The game's look: warm cream panels, orange buttons, green for "on" and progress, brown ink,
// and the pictures drawn in code for it that more than one screen shows.
#include <memory>

#include "engine/core/Color.h"
#include "engine/ui/WidgetStyle.h"

namespace engine::ui {
class Sprite;
}

namespace Game::Theme {

inline constexpr engine::Color kPanel{1.0f, 0.98f, 0.94f, 1};
inline constexpr engine::Color kPanelRim{0.55f, 0.36f, 0.20f, 1};
inline constexpr engine::Color kInk{0.24f, 0.15f, 0.09f, 1};
inline constexpr engine::Color kButton{1.0f, 0.62f, 0.16f, 1};
inline constexpr engine::Color kButtonBottom{0.93f, 0.42f, 0.07f, 1};
inline constexpr engine::Color kButtonRim{0.62f, 0.27f, 0.02f, 1};
inline constexpr engine::Color kGreen{0.36f, 0.78f, 0.30f, 1};
inline constexpr engine::Color kGreenBottom{0.20f, 0.60f, 0.18f, 1};
inline constexpr engine::Color kGreenRim{0.14f, 0.42f, 0.12f, 1};
inline constexpr engine::Color kTrack{0.86f, 0.80f, 0.72f, 1};
inline constexpr engine::Color kDarkGlass{0.2f, 0.14f, 0.1f, 0.55f};    // bar tracks, the coin pill
inline constexpr engine::Color kGold{1.0f, 0.80f, 0.18f, 1};            // keys held, stars, marks
inline constexpr engine::Color kGreyedOut{0.45f, 0.42f, 0.40f, 0.75f};  // keys not held yet
inline constexpr engine::Color kBackdrop{0.05f, 0.04f, 0.08f, 0.6f};    // dims what a window covers

// The widget shorthands' colours in this look; every canvas of the game is made with it.
engine::ui::WidgetStyle Style();

// The gold coin of the counters.
std::shared_ptr<engine::ui::Sprite> CoinSprite(int size);
// A key of the bonus game, 96 px, in one colour (held or not).
std::shared_ptr<engine::ui::Sprite> KeySprite(engine::Color colour);
// A white camera: the mark of everything a rewarded video pays for, 96 px.
std::shared_ptr<engine::ui::Sprite> VideoSprite();
// A white cross that closes or leaves, 96 px; `stroke` is how far each bar's corners stand from
// its ends' centre line (the bars' half-width, along the axes).
std::shared_ptr<engine::ui::Sprite> CrossSprite(float stroke);

}  // namespace Game::Theme
