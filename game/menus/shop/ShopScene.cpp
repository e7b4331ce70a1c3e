// The shop scene's layout: balance and exit on top, the preview, the purchase buttons, then the
// four panels of slots sized to fit what is left above the banner room.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Sprite.h"
#include "game/core/DataSystem/DataManager.h"
#include "game/core/LayoutKit.h"
#include "game/core/Theme.h"
#include "game/localization/TLocalizeMe.h"
#include "game/maingame/LevelWindows.h"
#include "game/menus/shop/SkinShopWindow.h"

namespace UI::SkinShopWindow {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using namespace engine::ui;
using Managers::ShopManager::Skin;

// The purchase buttons end at 715 + 230 = 945, which leaves a gap of 20 above the first panel.
// Down to kPanelsBottom the panels have 785 to share.
constexpr float kPanelsTop = 965;
// The room's bottom before the banner's zone is known: the zone is about this tall.
constexpr float kPanelsBottom = 1920 - 170;
// Less the padding on both sides, 982 is left for a row of slots.
constexpr float kPanelWidth = 1010;
constexpr float kHeader = 58;
constexpr float kPad = 14;
constexpr float kGap = 14;
// Upper limit for a slot's pitch. Eight columns already give 982 / 8 = 122.75, so it takes effect
// only with a wider panel or fewer columns.
constexpr float kMaxPitch = 124;
// The preview's picture: its aspect is the image's on screen.
constexpr glm::vec2 kPreviewSize{980, 430};
// Render target pixels per interface unit: the 980 by 430 picture is drawn at 735 by 322, the half
// pixel being cut off, and stretched on screen to save fill.
constexpr float kPreviewPixelsPerUnit = 0.75f;

struct PanelLook {
  const char* name;
  const char* titleKey;
  Color color;
};
// Listed from top to bottom. BuildPanels pairs this list by index with its skin counts and the
// window's controller fields, so a change of order has to be made in all three.
constexpr std::array<PanelLook, 4> kPanels = {{
    {"RedPanel", "shop_panel_shop_text", {0.86f, 0.30f, 0.27f, 1}},
    {"BluePanel", "shop_panel_bonus_text", {0.25f, 0.52f, 0.88f, 1}},
    {"PurplePanel", "shop_panel_quests_text", {0.60f, 0.36f, 0.82f, 1}},
    {"GreenPanel", "shop_panel_prize_text", {0.30f, 0.66f, 0.32f, 1}},
}};

// Scales the colour channels and keeps the alpha, so a darkened panel stays as opaque as its base
// colour.
Color Darker(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

// The label starts empty. With a key, a TLocalizeMe component is given the code to fill it from;
// with a null key the text is left for other code to set, as with the prices and the skin's name.
Text& Caption(Transform& parent, const char* name, const char* key, glm::vec2 anchor,
              glm::vec2 offset, glm::vec2 size, float fontSize, Color colour) {
  Text& t = Game::LayoutKit::Label(parent, name, "", anchor, offset, size, fontSize, {colour, 22});
  t.wrap = false;
  if (key) t.gameObject().AddComponent<TTools::TLocalizeMe>().code = key;
  return t;
}

Button& ShopButton(Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 offset,
                   glm::vec2 size, Color top, Color bottom) {
  Button& b =
      Game::LayoutKit::Clicks(CreateButton(parent, name, "", anchor, offset, size, top, bottom));
  if (auto* face = b.GetComponent<Image>()) face->cornerRadius = 40;
  return b;
}

Image& CoinIcon(Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 offset,
                float size) {
  return Game::LayoutKit::Icon(parent, name, Game::Theme::CoinSprite(128), anchor, offset,
                               {size, size});
}

// Columns and pitch for the panels' slots: the fewest columns (the biggest slots) that fit.
std::pair<int, float> SlotGrid(const std::array<std::size_t, 4>& counts) {
  // Worked case with four sources of 8 skins: at 8 columns, four rows of 122.75 plus 330 for
  // headers, padding and gaps make 821, too tall for 785. At 9 columns the pitch drops to 109.1,
  // the total to 766.4, and the search stops there.
  int columns = 8;
  float pitch = kMaxPitch;
  for (; columns <= 16; ++columns) {
    pitch = std::min(kMaxPitch, (kPanelWidth - 2 * kPad) / columns);
    float total = 0;
    int shown = 0;
    for (auto n : counts) {
      // An empty source gets no visible panel, so it must not take up header, padding or gap here
      // either.
      if (n == 0) continue;
      // Rounded up, so a started row counts in full: 10 skins in 9 columns are (10 + 8) / 9 = 2
      // rows. BuildPanels has to use the same rounding, or its panels would not match the height
      // checked here.
      const auto rows = static_cast<float>((n + columns - 1) / columns);
      total += kHeader + rows * pitch + kPad;
      ++shown;
    }
    // Gaps lie between panels, one fewer than the panels shown; the max keeps the count from going
    // to -1 when no source has skins.
    total += kGap * std::max(0, shown - 1);
    if (total <= kPanelsBottom - kPanelsTop) break;
  }
  // When even 16 columns are too tall the loop runs out with columns at 17. The count is brought
  // back to 16, which is what the pitch was last worked out for, and the panels then reach below
  // kPanelsBottom.
  return {std::min(columns, 16), pitch};
}

void BuildTopBar(Transform& root, SkinShopWindow& window) {
  // The exit button covers x 40 to 270; the title's place and width depend on that.
  Button& exit = ShopButton(root, ShopControlNames::Exit, {0, 0}, {40, 50}, {230, 120},
                            Game::Theme::kButton, Game::Theme::kButtonBottom);
  Caption(exit.transform(), "Text", "shop_back_text", {0.5f, 0.5f}, {0, -4}, {200, 90}, 54,
          Color::White())
      .shadow = true;
  window.exitButton = &exit;

  // Between the exit button (to x 270) and the balance (from x 740).
  Text& title = Caption(root, "Title", "shop_title_text", {0.5f, 0}, {-35, 62}, {430, 100}, 74,
                        Color::White());
  title.shadow = true;

  // The coins fly from the purchase buttons up to the balance.
  Game::LayoutKit::CoinCounter coins =
      Game::LayoutKit::MakeCoinCounter(root, {.offset = {-40, 62},
                                              .size = {300, 96},
                                              .pivotRight = false,
                                              .textOffset = {150, 0},
                                              .textSize = {130, 80},
                                              .flightStart = {-280, 790},
                                              .flyingCoinPixels = 128});
  // The balance has a fixed box of 130 by 80, so a long number shrinks from size 52 down to 26
  // instead of breaking onto a second line.
  coins.text.bestFit = true;
  coins.text.wrap = false;
  coins.text.maxSize = 52;
  coins.text.minSize = 26;
  window.currencyText = &coins.amount;
  window.coinsPickUpController = &coins.flight;
}

void BuildPreview(engine::Engine& e, Transform& root) {
  // The frame is 24 larger than the picture in both directions and the picture is inset by 12 on
  // each side, which leaves it at exactly kPreviewSize. Changing one of the two numbers alone
  // would distort the skin.
  Image& frame = CreatePanel(root, "Preview", {0.5f, 0}, {0, 190}, kPreviewSize + glm::vec2(24),
                             Game::Theme::kPanel, 44);
  frame.outlineWidth = 6;
  frame.outlineColor = Game::Theme::kPanelRim;
  frame.raycastTarget = false;
  auto& pictureObject = CreateStretched(frame.transform(), "Picture", glm::vec4(12));
  auto& picture = pictureObject.AddComponent<Image>();
  picture.raycastTarget = false;
  picture.cornerRadius = 34;
  // Shared by the picture, which shows it, and the preview camera below, which draws into it. Both
  // must hold the same target or the preview stays without its image.
  auto target = std::make_shared<engine::render::RenderTarget>(
      static_cast<int>(kPreviewSize.x * kPreviewPixelsPerUnit),
      static_cast<int>(kPreviewSize.y * kPreviewPixelsPerUnit));
  picture.renderTarget = target;

  // The frame ends at 190 + 454 = 644, so the ribbon, starting at 600, overlaps its lower edge by
  // 44. It is created after the frame to lie over it.
  Image& ribbon =
      CreatePanel(root, "SkinNameRibbon", {0.5f, 0}, {0, 600}, {560, 84}, Game::Theme::kButton, 42);
  ribbon.gradient = true;
  ribbon.gradientBottom = Game::Theme::kButtonBottom;
  ribbon.outlineWidth = 5;
  ribbon.outlineColor = Game::Theme::kButtonRim;
  ribbon.raycastTarget = false;
  // No key, because the name changes with the skin previewed; the label is handed to the preview
  // controller below.
  Text& name = Caption(ribbon.transform(), "SkinName", nullptr, {0.5f, 0.5f}, {0, -2}, {520, 70},
                       50, Color::White());
  name.shadow = true;

  // The stage far from the interface's world origin; nothing else is in this scene's world.
  GameObject& stage = e.CreateObject("ShopStage");
  stage.transform().SetPosition({0, 0, 0});
  GameObject& eye = e.CreateObject("PreviewCamera");
  auto& camera = eye.AddComponent<engine::render::Camera>();
  camera.clearFlags = engine::render::ClearFlags::SolidColor;
  camera.backgroundColor = {0.62f, 0.82f, 0.96f, 1};
  camera.targetTexture = target;
  // The controller gets the stage, the camera and the name label together, so a skin's figure and
  // its caption are handled in one place.
  auto& preview = e.CreateObject("ShopSkinController").AddComponent<ShopSkinController>();
  preview.skinTransform = &stage;
  preview.previewCamera = &camera;
  preview.skinName = &name;
}

// One of the two purchase buttons: a heading over a coin and an amount (the price, the reward).
std::pair<Button&, Text&> CoinButton(Transform& parent, const char* name, glm::vec2 anchor,
                                     glm::vec2 offset, Color top, Color bottom,
                                     const char* headingKey, const char* amountName) {
  Button& button = ShopButton(parent, name, anchor, offset, {480, 200}, top, bottom);
  Caption(button.transform(), "Heading", headingKey, {0.5f, 0}, {0, 22}, {440, 70}, 50,
          Color::White())
      .shadow = true;
  // Measured from the button's middle, the coin spans -130 to -60 and the amount's box -55 to 165.
  // The amount is aligned left so that it stays beside the coin however many digits it has.
  CoinIcon(button.transform(), "Coin", {0.5f, 0}, {-95, 105}, 70);
  Text& amount = Caption(button.transform(), amountName, nullptr, {0.5f, 0}, {55, 100}, {220, 80},
                         62, Color::White());
  amount.shadow = true;
  amount.horizontal = HorizontalAlign::Left;
  return {button, amount};
}

SlotsPurchasePanelController& BuildPurchase(Transform& root, SlotRandomRoulette& roulette) {
  // The two buttons of 480 sit 10 in from the sides of this 1000 wide group, which leaves 20
  // between them.
  auto& group = CreateWidget(root, "PurchaseButtons", {0.5f, 0}, {0, 715}, {1000, 230});
  auto& panel = group.AddComponent<SlotsPurchasePanelController>();
  // The roulette must already exist: the controller's Init subscribes to its finish event through
  // this handle.
  panel.slotsRandomRoulette = &roulette;
  panel.purchaseButtonsGroup = &group;
  Transform& g = group.transform();

  auto [buy, price] = CoinButton(g, ShopControlNames::Buy, {0, 0.5f}, {10, 0}, Game::Theme::kButton,
                                 Game::Theme::kButtonBottom, "shop_buy_text", "Price");
  panel.purchaseButton = &buy;
  panel.purchasePriceValueText = &price;
  auto [ads, reward] =
      CoinButton(g, ShopControlNames::BuyByAdvert, {1, 0.5f}, {-10, 0}, Game::Theme::kGreen,
                 Game::Theme::kGreenBottom, "shop_video_text", "Reward");
  panel.adsPurchaseButton = &ads;
  panel.adRewardValueText = &reward;

  // A sibling of the buttons: it shows when they hide.
  Text& owned = Caption(root, "EverythingOwned", "shop_everything_owned_text", {0.5f, 0}, {0, 770},
                        {940, 110}, 60, Color::White());
  owned.shadow = true;
  // Starts hidden; CheckNextPurchasePossibility shows it when it hides the group.
  owned.gameObject().SetActive(false);
  panel.everythingOwnedNotice = &owned.gameObject();
  return panel;
}

void BuildPanels(Transform& root, SkinShopWindow& window) {
  const auto& data = Managers::DataSystem::DataManager::Instance();
  // Counts come from the four data sources in the order of kPanels: shop, bonus game, daily
  // quests, prize skins.
  const std::array<std::size_t, 4> counts = {
      data.GetShopData().shopSkins.size(), data.GetBonusGameData().bonusSkins.size(),
      data.GetDailyQuestsData().prizeSkins.size(), data.GetUniqueSkinData().prizeSkinData.size()};
  // One grid serves all four panels, so slots have the same size everywhere even when one source
  // has far more skins than the others.
  const auto [columns, pitch] = SlotGrid(counts);
  // Pointers to the window's handles, so the loop can fill each field by index as its panel is
  // made.
  std::array<engine::Handle<SlotsController>*, 4> fields = {
      &window.slotsRedController, &window.slotsBlueController, &window.slotsPurpleController,
      &window.slotsGreenController};
  float top = kPanelsTop;
  for (std::size_t i = 0; i < kPanels.size(); ++i) {
    const PanelLook& look = kPanels[i];
    const int rows = static_cast<int>((counts[i] + columns - 1) / columns);
    const float height = kHeader + rows * pitch + kPad;
    Image& panel = CreatePanel(root, look.name, {0.5f, 0}, {0, top}, {kPanelWidth, height},
                               Darker(look.color, 0.95f), 36);
    panel.gradient = true;
    panel.gradientBottom = Darker(look.color, 0.72f);
    panel.outlineWidth = 5;
    panel.outlineColor = Darker(look.color, 0.5f);
    panel.raycastTarget = false;
    Caption(panel.transform(), "Title", look.titleKey, {0.5f, 0}, {0, 6}, {700, kHeader - 6}, 44,
            Color::White())
        .shadow = true;
    // The slots' parent is only as wide as the columns in use, which keeps a short row centred: 5
    // skins at a pitch of 109.1 get a parent 545.5 wide instead of the full nine columns.
    const int used = std::min<int>(columns, static_cast<int>(counts[i]));
    auto& slotsParent = CreateWidget(panel.transform(), "Slots", {0.5f, 0}, {0, kHeader},
                                     {used * pitch, rows * pitch});
    auto& slots = panel.gameObject().AddComponent<SlotsController>();
    slots.slotsParent = &slotsParent;
    slots.columns = columns;
    slots.slotPitch = pitch;
    *fields[i] = &slots;
    // A source with no skins has no panel: an empty box would look broken.
    if (counts[i] == 0) {
      // The controller is still created and stored in the window, so its handle is set even for a
      // hidden panel. The continue leaves top alone, and the next panel moves up into the free
      // place.
      panel.gameObject().SetActive(false);
      continue;
    }
    // With 8 skins in 9 columns a panel is 58 + 109.1 + 14 = 181.1 high, so the next one starts
    // 195.1 further down.
    top += height + kGap;
  }
}

void BuildToast(Transform& root) {
  Game::LayoutKit::MakeToast(root, {0.5f, 0}, {0, 520}, {860, 140}, 0.9f, 52, 18);
}

}  // namespace

// Builds the scene from back to front, since later siblings lie over earlier ones. The parts also
// depend on each other: the roulette needs the red panel's controller, and the purchase panel
// needs the roulette.
void BuildShopScene(engine::Engine& e) {
  auto& look = engine::render::RenderWorld::Of(e).settings;
  // Replaced as a whole before the fog is switched off, so no setting made earlier in this render
  // world carries over into the shop.
  look = engine::render::RenderSettings{};
  look.fog = false;
  GameObject& sun = e.CreateObject("Sun");
  auto& light = sun.AddComponent<engine::render::DirectionalLight>();
  light.shadows = false;
  sun.transform().SetRotation(engine::render::LookRotation({0.45f, -0.65f, 0.6f}));

  Canvas& canvas = CreateCanvas(e, "ShopCanvas", 0, Game::Theme::Style());
  Game::LayoutKit::AddSky(canvas.transform(), {0.36f, 0.62f, 0.92f, 1}, {0.98f, 0.80f, 0.52f, 1});
  auto& room = Game::LayoutKit::AddRoomAboveBanner(canvas.transform());
  // The window lives in the room above the banner and also respects the safe area, so its controls
  // keep clear of both.
  GameObject& root = CreateStretched(room.transform(), "SkinShopWindow");
  root.AddComponent<SafeArea>();
  auto& window = root.AddComponent<SkinShopWindow>();
  window.isAlphaFade = true;
  window.showFadeDuration = 0.35f;
  Transform& r = root.transform();

  BuildTopBar(r, window);
  BuildPreview(e, r);
  BuildPanels(r, window);
  auto& roulette = root.AddComponent<SlotRandomRoulette>();
  // Copies the handle BuildPanels has just filled, so this must come after it; earlier it would
  // copy an empty handle and the shop would count as sold out. Purchases draw from the red panel
  // alone, as the other three sources have no roulette here.
  roulette.slotsController = window.slotsRedController;
  window.purchasePanelController = &BuildPurchase(r, roulette);
  BuildToast(r);
  // Over everything while a purchase runs: no press reaches a slot, a button or the exit.
  auto& block = CreateStretched(canvas.transform(), "RaycastBlock");
  // A child of the canvas rather than of the window, so it covers the banner's room and the edges
  // outside the safe area too.
  block.AddComponent<Blocker>();
  // Inactive until the roulette shows it at the start of a purchase; PurchaseSkin hides it again.
  block.SetActive(false);
  roulette.raycastBlockPanel = &block;
}

}  // namespace UI::SkinShopWindow
