#pragma once
// The pieces the game's window layouts are built from: texts looked up with a fallback, icons,
// bold labels, the green and the quiet buttons, windows over a dimmed backdrop, the coin counter,
// the key slots, the notice toast, a screen's sky and its room above the banner. Where the
// layouts' looks differ (a label's ink and smallest size, a window's fades and where its backdrop
// sits, the counter's measures) the caller says so.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Factory.h"
#include "engine/ui/Sprite.h"
#include "game/core/Theme.h"

class CustomToast;

namespace UI::HUD {
class BarItem;
class CoinsPickUpController;
class TextAmountAnimated;
}  // namespace UI::HUD

namespace Game::LayoutKit {

// The text of `key` in the system language, or `fallback` when the table has none.
std::string Local(const char* key, const char* fallback);

// A picture that lets presses through to what is under it.
engine::ui::Image& Icon(engine::Transform& parent, const char* name,
                        std::shared_ptr<engine::ui::Sprite> sprite, glm::vec2 anchor,
                        glm::vec2 offset, glm::vec2 size);

// How a layout's labels read.
struct LabelLook {
  engine::Color colour = Theme::kInk;
  float minSize = 24;  // best fit shrinks a long text no further
  bool shadow = false;

  constexpr LabelLook In(engine::Color c) const {
    LabelLook look = *this;
    look.colour = c;
    return look;
  }
};

// A bold label that shrinks to fit its box, from `fontSize` down to the look's smallest size.
engine::ui::Text& Label(engine::Transform& parent, const char* name, const std::string& text,
                        glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, float fontSize,
                        const LabelLook& look = {});

// The click every button of the menus and the bonus game makes.
engine::ui::Button& Clicks(engine::ui::Button& b);

// Where FaceLabel puts a label beside a FaceIcon of 80.
inline constexpr glm::vec4 kBesideFaceIcon{130, 8, 30, 14};

// An icon at the left of a button's face; FaceLabel gives the label the rest.
engine::ui::Image& FaceIcon(engine::ui::Button& b, const char* name,
                            std::shared_ptr<engine::ui::Sprite> sprite, float size = 80);
// A button's own label, placed in a part of the face, on one line, shrinking from `fontSize`.
engine::ui::Text& FaceLabel(engine::ui::Button& b, const std::string& text, glm::vec4 insets,
                            float fontSize);

// A green button with its darker rim. With `video`, a video icon at the left of its face and
// the label beside it, at the label's own size: what a rewarded advert pays for.
engine::ui::Button& GreenButton(engine::Transform& parent, const char* name,
                                const std::string& label, glm::vec2 anchor, glm::vec2 offset,
                                glm::vec2 size, bool video = false);

// A quiet text button ("No, thanks"): no face, a plain label in `ink`.
engine::ui::Button& PlainButton(engine::Transform& parent, const char* name,
                                const std::string& label, glm::vec2 anchor, glm::vec2 offset,
                                glm::vec2 size, engine::Color ink, bool shadow);

// Where a window's dimmed backdrop sits. On the window's root, the panel is the backdrop's child:
// a handler on the root hears a press on the panel too. Beside the panel, as its sibling, the
// backdrop never hears one.
enum class Backdrop { OnRoot, BesidePanel };

struct WindowLook {
  Backdrop backdrop = Backdrop::OnRoot;
  float showFade = 0.5f;
  float hideFade = 0.2f;
};

// A screen's sky: a vertical gradient over the whole canvas, under everything, taking no press.
engine::ui::Image& AddSky(engine::Transform& canvas, engine::Color top, engine::Color bottom);
// The stretched root a screen's windows go under: it ends above the advert banner's zone.
engine::GameObject& AddRoomAboveBanner(engine::Transform& canvas);

// The dimmed backdrop of a window whose root is `root`, full screen, taking every press under it.
engine::ui::Image& AddBackdrop(engine::GameObject& root, Backdrop where);
// The cream panel with its rim in the middle of a window.
engine::ui::Image& AddWindowPanel(engine::Transform& root, glm::vec2 size);

// A window: a full-screen root with the window's controller W, its backdrop and its panel.
template <typename W>
W& MakeWindow(engine::Transform& room, const char* name, glm::vec2 panelSize,
              const WindowLook& look, engine::ui::Image*& panel,
              engine::ui::Image** backdrop = nullptr) {
  engine::GameObject& root = engine::ui::CreateStretched(room, name);
  engine::ui::Image& dim = AddBackdrop(root, look.backdrop);
  if (backdrop) *backdrop = &dim;
  auto& window = root.AddComponent<W>();
  window.isAlphaFade = true;
  window.showFadeDuration = look.showFade;
  window.hideFadeDuration = look.hideFade;
  panel = &AddWindowPanel(root.transform(), panelSize);
  return window;
}

// Where a coin counter sits and how it is measured: a dark pill with the coin at its left, the
// balance beside it, and ten coins that fly from `flightStart` (the pill's units) to the coin.
struct CoinCounterPlace {
  glm::vec2 offset;  // from the parent's top right corner
  glm::vec2 size;
  bool pivotRight;  // the pill's right edge at `offset` (else its centre)
  glm::vec2 textOffset, textSize;
  glm::vec2 flightStart;
  int flyingCoinPixels;
};

struct CoinCounter {
  engine::ui::Image& pill;
  engine::ui::Text& text;  // bold, white, flush left; its fit is the caller's
  UI::HUD::TextAmountAnimated& amount;
  UI::HUD::CoinsPickUpController& flight;
};

CoinCounter MakeCoinCounter(engine::Transform& parent, const CoinCounterPlace& place);

// A key slot of a keys bar: the held and the missing key drawn over each other, one shown.
UI::HUD::BarItem& KeySlot(engine::Transform& parent, glm::vec2 anchor, glm::vec2 offset, float size,
                          const std::shared_ptr<engine::ui::Sprite>& held,
                          const std::shared_ptr<engine::ui::Sprite>& missing);

// The short notice ("Not enough coins!"): a dark panel, hidden until shown, that lets presses
// through; its text fills it less a margin, shrinking from `fontSize` to `minSize`.
CustomToast& MakeToast(engine::Transform& parent, glm::vec2 anchor, glm::vec2 offset,
                       glm::vec2 size, float opacity, float fontSize, float minSize);

}  // namespace Game::LayoutKit
