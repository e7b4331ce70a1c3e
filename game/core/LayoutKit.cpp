/*
 * Builds the widgets that the game's screens share: labels, buttons, backdrops, coin counters, key
 * slots and toasts. Small builders such as Icon serve the larger ones, which create the objects
 * first, then add behaviour components and point these at the parts they drive. Nothing is cached
 * here: each builder call creates new objects under the given parent, and the caller receives
 * references for further changes. Children are found again by name, so "Label" must stay the same
 * wherever a button's text is created or looked up.
 */
#include "game/core/LayoutKit.h"

#include "game/ads/BannerPlacement.h"
#include "game/core/ButtonClickSound.h"
#include "game/core/CustomToast.h"
#include "game/core/TextAmountAnimated.h"
#include "game/localization/TLocalizationManager.h"
#include "game/maingame/LevelWindows.h"

namespace Game::LayoutKit {

using namespace engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Transform;

// An empty translation counts as missing, so a text cannot be blanked through the localization
// data.
std::string Local(const char* key, const char* fallback) {
  std::string t = TTools::TLocalizationManager::Instance().GetLocalText(key);
  return t.empty() ? std::string(fallback) : t;
}

Image& Icon(Transform& parent, const char* name, std::shared_ptr<Sprite> sprite, glm::vec2 anchor,
            glm::vec2 offset, glm::vec2 size) {
  auto& o = CreateWidget(parent, name, anchor, offset, size);
  auto& image = o.AddComponent<Image>();
  image.sprite = std::move(sprite);
  // Pictures let pointer hits through; otherwise an icon on a button's face could take the click
  // meant for the button.
  image.raycastTarget = false;
  return image;
}

Text& Label(Transform& parent, const char* name, const std::string& text, glm::vec2 anchor,
            glm::vec2 offset, glm::vec2 size, float fontSize, const LabelLook& look) {
  Text& t = CreateText(parent, name, text, anchor, offset, size, fontSize, look.colour);
  t.bold = true;
  t.shadow = look.shadow;
  t.bestFit = true;
  // The requested size is the upper limit: text that does not fit shrinks, but not below
  // look.minSize.
  t.maxSize = fontSize;
  t.minSize = look.minSize;
  return t;
}

// Adds a sound component at each call, so use it once per button; the same button comes back for
// chaining.
Button& Clicks(Button& b) {
  b.gameObject().AddComponent<UI::Common::ButtonClickSound>();
  return b;
}

Image& FaceIcon(Button& b, const char* name, std::shared_ptr<Sprite> sprite, float size) {
  return Icon(b.transform(), name, std::move(sprite), {0, 0.5f}, {40, -4}, {size, size});
}

// The button must have a "Label" child with a Text and a Rect, as neither lookup is checked. The
// insets replace the label's earlier placement, and the text stays on one line, shrinking from
// fontSize down to 24 at the least.
Text& FaceLabel(Button& b, const std::string& text, glm::vec4 insets, float fontSize) {
  auto* label = b.transform().Find("Label");
  Text& t = *label->gameObject().GetComponent<Text>();
  label->gameObject().GetComponent<Rect>()->Stretch(insets);
  t.SetText(text);
  t.bestFit = true;
  t.maxSize = fontSize;
  t.minSize = 24;
  t.wrap = false;
  return t;
}

Button& GreenButton(Transform& parent, const char* name, const std::string& label, glm::vec2 anchor,
                    glm::vec2 offset, glm::vec2 size, bool video) {
  Button& b =
      CreateButton(parent, name, label, anchor, offset, size, Theme::kGreen, Theme::kGreenBottom);
  if (auto* image = b.GetComponent<Image>()) image->outlineColor = Theme::kGreenRim;
  if (video) {
    FaceIcon(b, "Video", Theme::VideoSprite());
    // The label is stretched again with insets that leave room for the icon; without this the two
    // could overlap.
    if (auto* text = b.transform().Find("Label"))
      text->gameObject().GetComponent<Rect>()->Stretch(kBesideFaceIcon);
  }
  return b;
}

Button& PlainButton(Transform& parent, const char* name, const std::string& label, glm::vec2 anchor,
                    glm::vec2 offset, glm::vec2 size, Color ink, bool shadow) {
  auto& o = CreateWidget(parent, name, anchor, offset, size);
  auto& hit = o.AddComponent<Image>();
  // The fully transparent image gives the button a hit area over its whole rectangle while only
  // the text is seen.
  hit.color = Color::Clear();
  auto& b = o.AddComponent<Button>();
  Text& t = CreateText(o.transform(), "Label", label, {0.5f, 0.5f}, {0, 0}, size, 46, ink);
  t.shadow = shadow;
  t.bestFit = true;
  t.maxSize = 46;
  t.minSize = 22;
  t.wrap = false;
  return b;
}

Image& AddSky(Transform& canvas, Color top, Color bottom) {
  auto& sky = CreateStretched(canvas, "Sky").AddComponent<Image>();
  sky.color = top;
  sky.gradient = true;
  sky.gradientBottom = bottom;
  sky.raycastTarget = false;
  return sky;
}

GameObject& AddRoomAboveBanner(Transform& canvas) {
  GameObject& room = CreateStretched(canvas, "Room");
  room.GetComponent<Rect>()->pivot = {0.5f, 0};
  room.AddComponent<AdsSystem::AdsBannerOffset>();
  return room;
}

// OnRoot puts the dimming image on the root object itself; otherwise it gets its own stretched
// child, which can be hidden or faded apart from the root's other contents. Unlike the sky, it
// keeps the image's default raycast setting.
Image& AddBackdrop(GameObject& root, Backdrop where) {
  GameObject& holder =
      where == Backdrop::OnRoot ? root : CreateStretched(root.transform(), "Backdrop");
  auto& dim = holder.AddComponent<Image>();
  dim.color = Theme::kBackdrop;
  return dim;
}

Image& AddWindowPanel(Transform& root, glm::vec2 size) {
  Image& panel = CreatePanel(root, "Panel", {0.5f, 0.5f}, {0, 0}, size, Theme::kPanel);
  panel.outlineWidth = 8;
  panel.outlineColor = Theme::kPanelRim;
  return panel;
}

CoinCounter MakeCoinCounter(Transform& parent, const CoinCounterPlace& place) {
  Image& pill =
      CreatePanel(parent, "Coins", {1, 0}, place.offset, place.size, Theme::kDarkGlass, 48);
  // With the pivot on the right edge, place.offset positions that edge and a wider pill grows to
  // the left. Otherwise the pivot from CreatePanel stays.
  if (place.pivotRight) pill.GetComponent<Rect>()->pivot = {1, 0};
  pill.shadow = false;
  pill.raycastTarget = false;
  Image& icon =
      Icon(pill.transform(), "CoinIcon", Theme::CoinSprite(128), {0, 0.5f}, {56, 0}, {84, 84});
  Text& text = CreateText(pill.transform(), "CoinText", "", {0, 0.5f}, place.textOffset,
                          place.textSize, 52, Color::White());
  text.bold = true;
  text.horizontal = HorizontalAlign::Left;
  auto& amount = pill.gameObject().AddComponent<UI::HUD::TextAmountAnimated>();
  amount.text = &text;
  auto& flight = pill.gameObject().AddComponent<UI::HUD::CoinsPickUpController>();
  // Flying coins head for the icon, so moving the icon moves their goal as well.
  flight.targetPosition = &icon.gameObject();
  // All ten coins are created up front at the same starting point, as children of the pill, and
  // the flight controller gets a handle to each one's own controller.
  for (int i = 0; i < 10; ++i) {
    Image& coin = Icon(pill.transform(), "FlyingCoin", Theme::CoinSprite(place.flyingCoinPixels),
                       {0, 0.5f}, place.flightStart, {70, 70});
    flight.coins.emplace_back(&coin.gameObject().AddComponent<UI::HUD::CoinPickUpController>());
  }
  return {pill, text, amount, flight};
}

UI::HUD::BarItem& KeySlot(Transform& parent, glm::vec2 anchor, glm::vec2 offset, float size,
                          const std::shared_ptr<Sprite>& held,
                          const std::shared_ptr<Sprite>& missing) {
  auto& slot = CreateWidget(parent, "Key", anchor, offset, {size, size});
  auto& item = slot.AddComponent<UI::HUD::BarItem>();
  // Both pictures share one centre and size, so switching between them does not shift the slot.
  item.enabledImage =
      &Icon(slot.transform(), "On", held, {0.5f, 0.5f}, {0, 0}, {size, size}).gameObject();
  item.disabledImage =
      &Icon(slot.transform(), "Off", missing, {0.5f, 0.5f}, {0, 0}, {size, size}).gameObject();
  return item;
}

CustomToast& MakeToast(Transform& parent, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                       float opacity, float fontSize, float minSize) {
  Image& panel =
      CreatePanel(parent, "Toast", anchor, offset, size, Color{0.12f, 0.09f, 0.07f, opacity}, 40);
  panel.raycastTarget = false;
  auto& group = panel.gameObject().AddComponent<CanvasGroup>();
  // Neither the panel nor its group may catch the pointer, so a toast lying over buttons leaves
  // them usable.
  group.blocksRaycasts = false;
  // Starts invisible; the toast stays unseen until the group's alpha is raised.
  group.alpha = 0;
  // The text box is 60 narrower and 30 lower than the panel and centred: a 600 by 120 toast leaves
  // 540 by 90, a margin of 30 at each side and 15 above and below.
  Text& text = CreateText(panel.transform(), "Text", "", {0.5f, 0.5f}, {0, 0},
                          size - glm::vec2(60, 30), fontSize, Color::White());
  text.bold = true;
  text.bestFit = true;
  text.maxSize = fontSize;
  text.minSize = minSize;
  auto& toast = panel.gameObject().AddComponent<CustomToast>();
  toast.canvasGroup = &group;
  toast.text = &text;
  return toast;
}

}  // namespace Game::LayoutKit
