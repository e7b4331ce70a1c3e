/*
 * Builds the bonus game screen in code: a camera, a canvas with a sky and one window of treasure
 * chests. BuildBonusGameScene creates the window component, then passes it to one builder for each
 * band of the screen. Each builder creates its widgets and stores pointers to them in the window,
 * or in the chest items that the window lists. The builders hold no game logic; they only set the
 * starting state, with chests closed and the end-of-game button groups hidden. Heights count down
 * from the top, so the bands must be moved together to keep them from overlapping.
 */
#include "game/menus/BonusGameScene.h"

#include <string>

#include <fmt/format.h>

#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Sprite.h"
#include "game/core/LayoutKit.h"
#include "game/core/Theme.h"
#include "game/maingame/LevelWindows.h"
#include "game/menus/BonusGameWindow.h"

namespace Game::Menus {

using namespace engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Transform;
using Names = BonusGameControlNames;

// Named: the library compiles in batches, where another file's helpers of these names may meet
// these.
namespace bonus_layout {

using LayoutKit::Clicks;
using LayoutKit::GreenButton;
using LayoutKit::Icon;
using LayoutKit::Label;
using LayoutKit::Local;
using LayoutKit::PlainButton;
using Theme::KeySprite;

// Light text with a shadow over the dusk sky.
constexpr LayoutKit::LabelLook kText{Color::White(), 24, true};
constexpr Color kQuietInk{1, 0.93f, 0.85f, 1};
constexpr Color kWood{0.56f, 0.32f, 0.15f, 1};
constexpr Color kWoodDark{0.36f, 0.20f, 0.09f, 1};
constexpr Color kWoodLid{0.68f, 0.40f, 0.19f, 1};
constexpr Color kCardClosed{0.28f, 0.17f, 0.36f, 0.85f};
constexpr Color kCardOpen{1.0f, 0.95f, 0.82f, 1};
// The positions in BuildChests are worked out for three by three. A fourth row would start at 700
// + 3 * 245 = 1435 and run into the hint at 1460, and another column would put the grid off
// centre.
constexpr int kColumns = 3, kRows = 3;

// A closed treasure chest: a wooden body and lid, gold bands and a lock.
std::shared_ptr<Sprite> ChestSprite() {
  auto s = std::make_shared<Sprite>("chest", 256, 224);
  s->FillRoundRect({18, 96}, {238, 214}, 14, kWood);
  // Later shapes cover earlier ones: the lid overlaps the body, the dark strip hides the seam
  // between them, and the bands and lock go on top.
  s->FillRoundRect({18, 30}, {238, 112}, 40, kWoodLid);
  s->FillRoundRect({18, 98}, {238, 118}, 4, kWoodDark);
  // Bands cover x 46 to 70 and 186 to 210, an equal distance either side of the middle at 128.
  for (float x : {46.0f, 186.0f}) s->FillRoundRect({x, 30}, {x + 24, 214}, 4, Theme::kGold);
  s->FillRoundRect({106, 86}, {150, 146}, 8, Theme::kGold);
  s->FillCircle({128, 108}, 8, kWoodDark);
  s->FillRoundRect({124, 108}, {132, 128}, 2, kWoodDark);
  return s;
}

// Rays behind a prize.
std::shared_ptr<Sprite> GlowSprite() {
  auto s = std::make_shared<Sprite>("glow", 192, 192);
  s->FillCircle({96, 96}, 90, Color{1.0f, 0.92f, 0.55f, 0.35f});
  // The smaller, stronger circle goes over the larger faint one, so the glow fades towards its
  // edge.
  s->FillCircle({96, 96}, 66, Color{1.0f, 0.88f, 0.40f, 0.55f});
  return s;
}

void BuildTopBar(Transform& r, UI::BonusGame::BonusGameWindow& window) {
  Button& exit = CreateButton(r, Names::Exit, "", {0, 0}, {60, 64}, {112, 112});
  Icon(exit.transform(), "Icon", Theme::CrossSprite(8), {0.5f, 0.5f}, {0, -4}, {64, 64});
  window.exitButton = &Clicks(exit);

  // The prize's coins fly from the chests up to the counter.
  LayoutKit::CoinCounter coins = LayoutKit::MakeCoinCounter(r, {.offset = {-40, 72},
                                                                .size = {320, 96},
                                                                .pivotRight = true,
                                                                .textOffset = {212, 0},
                                                                .textSize = {200, 80},
                                                                .flightStart = {-280, 900},
                                                                .flyingCoinPixels = 96});
  // Large amounts shrink to fit the text box instead of running out of it, and small ones stop
  // growing at 52.
  coins.text.bestFit = true;
  coins.text.maxSize = 52;
  window.currencyText = &coins.amount;
  window.coinsPickUpController = &coins.flight;
}

void BuildBestPrize(Transform& r, UI::BonusGame::BonusGameWindow& window) {
  Image& card = CreatePanel(r, "BestPrize", {0.5f, 0}, {0, 340}, {760, 190}, Theme::kPanel, 40);
  card.outlineWidth = 6;
  card.outlineColor = Theme::kPanelRim;
  // The card is only for show, so it must not take touches.
  card.raycastTarget = false;
  Transform& c = card.transform();
  Icon(c, "Glow", GlowSprite(), {0, 0.5f}, {30, 0}, {200, 200});
  // No picture yet: the prize is not known while the scene is being built, so the window gets the
  // image to fill in.
  window.bestPrizeImage = &Icon(c, "SkinIcon", nullptr, {0, 0.5f}, {40, 0}, {180, 180});
  Label(c, "Caption", Local("bonus_game_best_prize_text", "Best prize"), {0.5f, 0.5f}, {110, -32},
        {440, 80}, 60, {Theme::kButtonBottom});
  Text& body = CreateText(c, "Body",
                          Local("bonus_game_best_prize_body_text", "Hidden in one of the chests!"),
                          {0.5f, 0.5f}, {110, 38}, {440, 60}, 40, Theme::kInk);
  // Translations differ in length, so the line may shrink from 40 down to 22 to stay within its
  // 440 by 60 box.
  body.bestFit = true;
  body.maxSize = 40;
  body.minSize = 22;
  // The whole card, so that hiding it takes the glow, picture and texts along.
  window.bestPrizeGroup = &card.gameObject();
}

void BuildKeyBar(Transform& r, UI::BonusGame::BonusGameWindow& window) {
  Image& back = CreatePanel(r, "Keys", {0.5f, 0}, {0, 555}, {400, 110}, Theme::kDarkGlass, 55);
  back.shadow = false;
  back.raycastTarget = false;
  auto& bar = back.gameObject().AddComponent<UI::HUD::ItemBarController>();
  const auto on = KeySprite(Theme::kGold), off = KeySprite(Theme::kGreyedOut);
  // Slots sit at x = -115, 0 and 115. At 96 wide they leave gaps of 19 and take up 326 of the
  // panel's 400.
  for (int i = 0; i < 3; ++i)
    bar.barItems.emplace_back(&LayoutKit::KeySlot(back.transform(), {0.5f, 0.5f},
                                                  {-115.0f + 115.0f * i, 0}, 96, on, off));
  window.itemBarController = &bar;
}

void BuildChests(Transform& r, UI::BonusGame::BonusGameWindow& window) {
  // Made once and shared by all the chests, rather than drawn again for each.
  const auto chest = ChestSprite(), glow = GlowSprite();
  const auto star = Sprite::Star(128, Theme::kGold, Theme::kButtonRim);
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      // Numbers run from 1, row by row, and items join the window's list in the same order, so
      // chest n is at index n - 1. Chest 5 is row 1, column 1, in the middle of the grid.
      const int n = row * kColumns + column + 1;
      const std::string name = fmt::format("{}{}", Names::kChestPrefix, n);
      // Columns fall at x = -310, 0, 310 and rows at y = 700, 945, 1190. With cards of 280 by 230
      // that leaves gaps of 30 across and 15 down.
      const glm::vec2 at{-310.0f + 310.0f * column, 700.0f + 245.0f * row};
      auto& o = CreateWidget(r, name, {0.5f, 0}, at, {280, 230});
      auto& face = o.AddComponent<Image>();
      face.color = kCardClosed;
      face.cornerRadius = 32;
      face.outlineWidth = 5;
      face.outlineColor = Color{1.0f, 0.80f, 0.35f, 0.9f};
      face.shadow = true;
      auto& button = o.AddComponent<Button>();
      button.disabledTint = Color::White();  // an open chest shows its prize at full colour
      auto& item = o.AddComponent<UI::BonusGame::BonusGameItem>();
      item.itemButton = &button;
      item.face = &face;
      item.openedFaceColor = kCardOpen;
      // A star kept ready for a prize that has no picture of its own.
      item.fallbackItemSprite = star;
      Transform& t = o.transform();
      // Treasure, Currency and Item lie on the same spot and are the three faces of a card; just
      // one is meant to show at a time.
      item.treasureGroup =
          &Icon(t, "Treasure", chest, {0.5f, 0.5f}, {0, 0}, {220, 192}).gameObject();

      auto& coins = CreateWidget(t, "Currency", {0.5f, 0.5f}, {0, 0}, {280, 230});
      Icon(coins.transform(), "CoinIcon", Theme::CoinSprite(128), {0.5f, 0.5f}, {0, -34},
           {110, 110});
      Text& amount = Label(coins.transform(), "Amount", "", {0.5f, 0.5f}, {0, 66}, {260, 80}, 60,
                           {Theme::kButtonBottom});
      item.currencyGroup = &coins;
      item.currencyCount = &amount;

      auto& skin = CreateWidget(t, "Item", {0.5f, 0.5f}, {0, 0}, {280, 230});
      Icon(skin.transform(), "Glow", glow, {0.5f, 0.5f}, {0, 0}, {220, 220});
      item.itemImage =
          &Icon(skin.transform(), "SkinIcon", nullptr, {0.5f, 0.5f}, {0, 0}, {190, 190});
      item.itemGroup = &skin;
      // Start closed: both prize faces are hidden and only the chest picture shows.
      coins.SetActive(false);
      skin.SetActive(false);
      window.bonusGameItems.emplace_back(&item);
    }
}

void BuildBottom(Transform& r, UI::BonusGame::BonusGameWindow& window) {
  Text& hint =
      Label(r, "OpenHint", Local("bonus_game_hint_text", "Tap a chest to open it with a key"),
            {0.5f, 0}, {0, 1460}, {900, 90}, 52, kText);
  // The hint is the only one of the three bottom groups visible at the start. The other two are
  // placed over the same area, so showing one of them calls for hiding the rest.
  window.openHint = &hint.gameObject();

  auto& more = CreateWidget(r, "AdditionalKeys", {0.5f, 0}, {0, 1440}, {900, 240});
  window.additionalKeysButton = &Clicks(GreenButton(more.transform(), Names::MoreKeys,
                                                    Local("bonus_game_more_keys_text", "More keys"),
                                                    {0.5f, 0}, {0, 0}, {640, 140}, true));
  // Sits 150 below the top of the group, just clear of the green button's height of 140, and ends
  // at 230 within the group's 240.
  window.missAdditionalButton = &Clicks(
      PlainButton(more.transform(), Names::NoMoreKeys, Local("victory_miss_text", "No, thanks"),
                  {0.5f, 0}, {0, 150}, {500, 80}, kQuietInk, true));
  window.additionalKeysGroup = &more;

  auto& next = CreateWidget(r, "ContinueGroup", {0.5f, 0}, {0, 1440}, {900, 240});
  window.continueButton = &Clicks(GreenButton(next.transform(), Names::Continue,
                                              Local("bonus_game_continue_text", "Continue"),
                                              {0.5f, 0}, {0, 0}, {600, 140}, false));
  window.continueKeysGroup = &next;
  // Hidden only after their children are built and handed to the window, which can show either
  // group later.
  more.SetActive(false);
  next.SetActive(false);
}

}  // namespace bonus_layout

void BuildBonusGameScene(engine::Engine& e) {
  using namespace bonus_layout;
  engine::render::RenderWorld::Of(e).settings = engine::render::RenderSettings{};
  engine::GameObject& cameraObject = e.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.AddComponent<engine::render::Camera>();
  Canvas& canvas = CreateCanvas(e, "BonusGameCanvas", 0, Theme::Style());
  // The sky hangs on the canvas itself, so it also fills the banner zone that the window below
  // keeps clear of.
  LayoutKit::AddSky(canvas.transform(), {0.22f, 0.14f, 0.40f, 1}, {0.80f, 0.42f, 0.30f, 1});
  // Everything ends above the banner zone.
  auto& room = LayoutKit::AddRoomAboveBanner(canvas.transform());
  auto& root = CreateStretched(room.transform(), "BonusGameWindow");
  // Keeps the window's contents away from notches and rounded corners, while the sky still reaches
  // the screen edges.
  root.AddComponent<SafeArea>();
  auto& window = root.AddComponent<UI::BonusGame::BonusGameWindow>();
  window.isAlphaFade = true;
  window.showFadeDuration = 0.5f;
  Transform& r = root.transform();
  // Each builder fills different fields of the window and reads none set by another, so the order
  // here does not matter for the wiring.
  BuildTopBar(r, window);
  Label(r, "Title", Local("bonus_game_title_text", "Bonus game"), {0.5f, 0}, {0, 200}, {900, 120},
        100, kText);
  BuildBestPrize(r, window);
  BuildKeyBar(r, window);
  BuildChests(r, window);
  BuildBottom(r, window);
}

}  // namespace Game::Menus
