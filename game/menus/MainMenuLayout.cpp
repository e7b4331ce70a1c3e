/*
 * Builds the main menu, its settings and daily quests windows and the toast as widget trees in
 * code. Small functions draw the icons and make the repeated pieces; larger ones lay out a block
 * or window and store its widgets in the fields of the component that will drive it. Texts that
 * depend on the player's progress are created empty for those components to fill. BuildMainMenu
 * ties it together: it builds the menu, then both windows beside it under the same room, and hands
 * the results to the windows controller. Menu and windows are left inactive, so nothing of them
 * shows until something turns them on.
 */
#include "game/menus/MainMenuLayout.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Sprite.h"
#include "game/core/LayoutKit.h"
#include "game/core/Theme.h"
#include "game/maingame/MainGameWindowsController.h"
#include "game/menus/MainMenuWindow.h"
#include "game/menus/SettingsWindow.h"
#include "game/quests/DailyQuestsWindow.h"

namespace Game::Menus {

// The menu's pieces. A named namespace of their own: the game's files are compiled in batches,
// where an unnamed one would be shared with the other menus' pieces.
namespace MainMenuParts {

using namespace engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Transform;
using Game::Theme::kButtonBottom;
using LayoutKit::Clicks;
using LayoutKit::FaceIcon;
using LayoutKit::FaceLabel;
using LayoutKit::GreenButton;
using LayoutKit::Icon;
using LayoutKit::Label;
using LayoutKit::Local;
using LayoutKit::MakeWindow;
using N = MenuControlNames;

// The menu's labels may shrink a little further than the level windows' ones.
constexpr LayoutKit::LabelLook kText{Theme::kInk, 22};
// The menu's windows open quickly; their backdrop is the panel's sibling, so a press on the
// panel never reaches a handler the backdrop may have.
constexpr LayoutKit::WindowLook kWindow{LayoutKit::Backdrop::BesidePanel, 0.3f, 0.2f};

// White at 45% opacity, so an "Off" mark stays visible on the dark glass yet fainter than a passed
// one.
constexpr Color kMarkOff{1, 1, 1, 0.45f};

// ---- pictures drawn for the menu ----

std::shared_ptr<Sprite> GearSprite() {
  // Eight teeth, 45 degrees apart, then a disc over their roots, then the hole. For each tooth d
  // points outward and n across it, so the tooth narrows from 18 to 14 units. For i = 0, d is (1,
  // 0) and n is (0, 1), which gives the corners (68, 39), (92, 41), (92, 55) and (68, 57).
  auto s = std::make_shared<Sprite>("gear", 96, 96);
  const glm::vec2 c{48, 48};
  for (int i = 0; i < 8; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 8;
    const glm::vec2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
    s->FillPolygon({c + d * 20.0f - n * 9.0f, c + d * 44.0f - n * 7.0f, c + d * 44.0f + n * 7.0f,
                    c + d * 20.0f + n * 9.0f},
                   Color::White());
  }
  s->FillCircle(c, 32, Color::White());
  // The hole is painted in the button's lower colour, not cut out, so it has to be drawn last and
  // looks like a hole only on a matching background.
  s->FillCircle(c, 13, kButtonBottom);
  return s;
}

// A white sheet with three list lines, their centres at y = 24, 48 and 72; each is a dot with a
// bar centred on the same height.
std::shared_ptr<Sprite> QuestSprite() {
  auto s = std::make_shared<Sprite>("quests", 96, 96);
  s->FillRoundRect({14, 6}, {82, 90}, 10, Color::White());
  for (int i = 0; i < 3; ++i) {
    const float y = 24.0f + 24.0f * static_cast<float>(i);
    s->FillCircle({30, y}, 6, kButtonBottom);
    s->FillRoundRect({42, y - 4}, {72, y + 4}, 3, kButtonBottom);
  }
  return s;
}

std::shared_ptr<Sprite> BagSprite() {
  auto s = std::make_shared<Sprite>("bag", 128, 128);
  // The handle is a full ring. The body, drawn next in the same white from y = 44 down, swallows
  // its lower part and leaves an arch.
  s->FillRing({64, 40}, 24, 9, Color::White());
  s->FillRoundRect({16, 44}, {112, 120}, 14, Color::White());
  // A five-pointed star: the ten corners alternate between tips and notches, starting at the top
  // tip. Keep that order when changing a point, or the outline crosses itself.
  s->FillPolygon({{64, 62},
                  {70, 78},
                  {88, 78},
                  {74, 88},
                  {79, 106},
                  {64, 95},
                  {49, 106},
                  {54, 88},
                  {40, 78},
                  {58, 78}},
                 kButtonBottom);
  return s;
}

// Picture y grows downward, so the tip is at y = 6. The head spans 84 units and narrows to a shaft
// 32 wide, from x = 32 to 64.
std::shared_ptr<Sprite> ArrowUpSprite(Color colour) {
  auto s = std::make_shared<Sprite>("arrow", 96, 96);
  s->FillPolygon({{48, 6}, {90, 50}, {64, 50}, {64, 90}, {32, 90}, {32, 50}, {6, 50}}, colour);
  return s;
}

// A phone body between two short bars that suggest shaking. All three are placed evenly about x =
// 48, the middle of the picture.
std::shared_ptr<Sprite> PhoneSprite(Color colour) {
  auto s = std::make_shared<Sprite>("vibration", 96, 96);
  s->FillRoundRect({30, 8}, {66, 88}, 8, colour);
  s->FillRoundRect({10, 30}, {18, 66}, 4, colour);
  s->FillRoundRect({78, 30}, {86, 66}, 4, colour);
  return s;
}

std::shared_ptr<Sprite> ShieldSprite() {
  auto s = std::make_shared<Sprite>("shield", 96, 96);
  s->FillPolygon({{48, 6}, {86, 20}, {80, 60}, {48, 90}, {16, 60}, {10, 20}}, Color::White());
  // A bar with a dot under it makes the exclamation mark, painted over the shield in the button's
  // colour.
  s->FillRoundRect({42, 30}, {54, 58}, 3, kButtonBottom);
  s->FillCircle({48, 68}, 6, kButtonBottom);
  return s;
}

// Its details use the green button's lower colour because the icon sits on the green sign-in
// button. The two bars cross at (32, 52) to form the direction pad; the circles are the buttons.
std::shared_ptr<Sprite> GamepadSprite() {
  auto s = std::make_shared<Sprite>("games", 96, 96);
  s->FillRoundRect({6, 28}, {90, 76}, 22, Color::White());
  s->FillRoundRect({20, 48}, {44, 56}, 2, Theme::kGreenBottom);
  s->FillRoundRect({28, 40}, {36, 64}, 2, Theme::kGreenBottom);
  s->FillCircle({64, 46}, 6, Theme::kGreenBottom);
  s->FillCircle({76, 58}, 6, Theme::kGreenBottom);
  return s;
}

// ---- widget helpers ----

// A round-cornered icon button with a caption under it (the menu's corner buttons).
Button& IconButton(Transform& parent, const char* name, std::shared_ptr<Sprite> icon,
                   const std::string& caption, glm::vec2 offset) {
  Button& b = CreateButton(parent, name, "", {0, 0}, offset, {140, 140});
  Icon(b.transform(), "Icon", std::move(icon), {0.5f, 0.5f}, {0, -4}, {88, 88});
  Image& back =
      CreatePanel(b.transform(), "Caption", {0.5f, 1}, {0, 62}, {200, 50}, Theme::kDarkGlass, 25);
  // The caption plate is flat decoration and no press target, so the 140 by 140 button alone
  // answers presses.
  back.shadow = false;
  back.raycastTarget = false;
  Label(back.transform(), "Text", caption, {0.5f, 0.5f}, {0, 0}, {184, 44}, 34,
        kText.In(Color::White()))
      .wrap = false;
  return Clicks(b);
}

// The offset of 30 to the right and 30 up from the panel's top right corner makes the button stick
// out over that corner.
Button& CloseButton(Transform& panel, const char* name) {
  Button& b = CreateButton(panel, name, "", {1, 0}, {30, -30}, {110, 110});
  Icon(b.transform(), "Icon", Theme::CrossSprite(10), {0.5f, 0.5f}, {0, -3}, {64, 64});
  return Clicks(b);
}

// ---- the menu ----

UI::HUD::BarItem& LocationMark(Transform& parent) {
  // One slot of the location bar. Its three pictures lie on the same centre, one for each state a
  // BarItem is given, and grow from 30 to 34 to 50 units so that the current place stands out by
  // size as well as colour.
  auto& slot = CreateWidget(parent, "Mark", {0.5f, 0.5f}, {0, 0}, {52, 52});
  auto& item = slot.AddComponent<UI::HUD::BarItem>();
  auto mark = [&](const char* name, Color colour, float size, bool ring) -> GameObject& {
    auto& o = CreateWidget(slot.transform(), name, {0.5f, 0.5f}, {0, 0}, {size, size});
    auto& image = o.AddComponent<Image>();
    image.shape = ImageShape::Ellipse;
    image.color = colour;
    image.raycastTarget = false;
    // The ringed mark has its white outline to set it off and goes without a shadow; the shadow
    // settings below matter only for the other two.
    image.shadow = !ring;
    image.shadowOffset = {0, 3};
    image.shadowSoftness = 6;
    if (ring) {
      image.outlineWidth = 6;
      image.outlineColor = Color::White();
    }
    return o;
  };
  item.disabledImage = &mark("Off", kMarkOff, 30, false);
  item.enabledImage = &mark("Passed", Color::White(), 34, false);
  item.activeImage = &mark("Current", Theme::kGold, 50, true);
  return item;
}

// Builds the jump upgrade block in the room's lower left corner and stores its level text, price
// and both buttons in the menu. The level and price start empty.
void BuildJumpBlock(Transform& room, UI::MenuWindow::MainMenuWindow& menu) {
  Image& block = CreatePanel(room, "JumpPower", {0, 1}, {40, -40}, {520, 330}, Theme::kPanel, 40);
  block.outlineWidth = 6;
  block.outlineColor = Theme::kPanelRim;
  Transform& b = block.transform();
  // The arrow and the text side by side, on one line.
  Icon(b, "Arrow", ArrowUpSprite(Theme::kGreen), {0, 0}, {26, 40}, {72, 72});
  // Centred with room to spare: a leading "J" overhangs its box when set flush left.
  Text& level = Label(b, "JumpPowerText", "", {0, 0}, {108, 36}, {390, 80}, 44, kText);
  level.wrap = false;
  menu.jumpPowerLevelText = &level;

  Button& buy = Clicks(GreenButton(b, N::BuyUpgrade, "", {0.5f, 1}, {0, -36}, {440, 150}));
  FaceIcon(buy, "Coin", Theme::CoinSprite(96));
  menu.jumpUpgradeCost = &FaceLabel(buy, "", LayoutKit::kBesideFaceIcon, 64);
  menu.jumpUpgradeBuyButton = &buy;

  // Has the same place and size as the buy button, so the two would cover each other if both were
  // active. The menu holds each button and can switch between them.
  Button& ads = Clicks(GreenButton(b, N::AdsUpgrade, "", {0.5f, 1}, {0, -36}, {440, 150}));
  FaceIcon(ads, "Video", Theme::VideoSprite());
  FaceLabel(ads, Local("menu_upgrade_free_text", "Free"), LayoutKit::kBesideFaceIcon, 60);
  menu.jumpUpgradeAdsButton = &ads;
}

// Sits in the lower right corner with the same height and margins as the jump block, so the two
// blocks line up along the bottom.
void BuildShopButton(Transform& room, UI::MenuWindow::MainMenuWindow& menu) {
  Button& shop = CreateButton(room, N::Shop, "", {1, 1}, {-40, -40}, {420, 330});
  Icon(shop.transform(), "Bag", BagSprite(), {0.5f, 0}, {0, 36}, {150, 150});
  FaceLabel(shop, Local("menu_shop_text", "Shop"), {20, 200, 20, 34}, 72);
  menu.shopButton = &Clicks(shop);
}

// Builds the settings window under the room, with its backdrop, and returns it inactive.
// MakeWindow fills in the panel and backdrop pointers, which are used straight after, so it must
// be called first.
UI::Settings::SettingsWindow& BuildSettingsWindow(Transform& room) {
  Image* panel = nullptr;
  Image* backdrop = nullptr;
  auto& window = MakeWindow<UI::Settings::SettingsWindow>(room, "SettingsWindow", {900, 1040},
                                                          kWindow, panel, &backdrop);
  // A press on the dimmed backdrop closes, as the close button does.
  window.exitPanelButton = &backdrop->gameObject().AddComponent<Button>();
  Transform& p = panel->transform();
  Label(p, "Title", Local("settings_title_text", "Settings"), {0.5f, 0}, {0, 70}, {640, 120}, 88,
        kText.In(kButtonBottom));
  window.exitButton = &CloseButton(p, N::SettingsClose);

  // One row a switch: its icon, its name and the switch at the right.
  auto row = [&](const char* name, const char* key, const char* fallback,
                 std::shared_ptr<Sprite> icon, float y) -> Toggle& {
    // The control's name also names its row, with "Row" added, so the plate and the switch on it
    // can be told apart. The plate takes no presses itself.
    Image& back =
        CreatePanel(p, std::string(name) + "Row", {0.5f, 0}, {0, y}, {780, 150}, Theme::kTrack, 32);
    back.shadow = false;
    back.raycastTarget = false;
    Icon(back.transform(), "Icon", std::move(icon), {0, 0.5f}, {30, 0}, {90, 90});
    Text& t = Label(back.transform(), "Label", Local(key, fallback), {0, 0.5f}, {140, 0},
                    {400, 100}, 58, kText);
    t.horizontal = HorizontalAlign::Left;
    return CreateToggle(back.transform(), name, {1, 0.5f}, {-30, 0}, true);
  };
  // Rows are 150 high and 180 apart (240, then 420), which leaves 30 between them. The next block
  // at 630 is further off, setting the switches apart from the buttons.
  window.soundToggle =
      &row(N::SoundToggle, "settings_sound_text", "Sound", Sprite::Speaker(96, Theme::kInk), 240);
  window.vibrationToggle = &row(N::VibrationToggle, "settings_vibration_text", "Vibration",
                                PhoneSprite(Theme::kInk), 420);

  // Sign-in and achievements share a place: one of them shows, as the games service stands.
  auto& connect = CreateWidget(p, "Connect", {0.5f, 0}, {0, 630}, {700, 150});
  Button& signIn =
      Clicks(GreenButton(connect.transform(), N::SignIn, "", {0.5f, 0.5f}, {0, 0}, {700, 150}));
  FaceIcon(signIn, "Icon", GamepadSprite(), 90);
  FaceLabel(signIn, Local("settings_sign_in_text", "Sign in"), {150, 8, 30, 14}, 60);
  // The window gets both the place and the button: the place is what gets shown or hidden, the
  // button is what gets pressed.
  window.connectButtonTransform = &connect;
  window.connectButton = &signIn;
  auto& achievementsPlace = CreateWidget(p, "Achievements", {0.5f, 0}, {0, 630}, {700, 150});
  Button& achievements = CreateButton(achievementsPlace.transform(), N::Achievements, "",
                                      {0.5f, 0.5f}, {0, 0}, {700, 150});
  FaceIcon(achievements, "Icon", Sprite::Star(96, Theme::kGold, Theme::kButtonRim), 90);
  FaceLabel(achievements, Local("settings_achievements_text", "Achievements"), {150, 8, 30, 14},
            60);
  Clicks(achievements);
  window.achievementsButtonTransform = &achievementsPlace;
  window.achievementsButton = &achievements;
  // Starts hidden because it lies exactly where the sign-in place does; with both active they
  // would overlap. Sign-in is therefore the one seen first.
  achievementsPlace.SetActive(false);

  auto& privacyPlace = CreateWidget(p, "Privacy", {0.5f, 0}, {0, 830}, {700, 150});
  Button& privacy =
      CreateButton(privacyPlace.transform(), N::Privacy, "", {0.5f, 0.5f}, {0, 0}, {700, 150});
  FaceIcon(privacy, "Icon", ShieldSprite(), 90);
  FaceLabel(privacy, Local("settings_privacy_text", "Privacy"), {150, 8, 30, 14}, 60);
  Clicks(privacy);
  window.privacyButtonTransform = &privacyPlace;
  window.privacyButton = &privacy;
  // Hidden until something turns it on through privacyButtonTransform. It is the lowest entry, so
  // its absence leaves no gap between the others.
  privacyPlace.SetActive(false);
  window.gameObject().SetActive(false);
  return window;
}

// Builds three quest rows, the message for a day without quests and the continue button, and
// returns the window inactive. Names, counts and rewards are created empty; each row's QuestItem
// holds the widgets to fill.
UI::DailyQuests::DailyQuestsWindow& BuildQuestsWindow(Transform& room) {
  Image* panel = nullptr;
  auto& window = MakeWindow<UI::DailyQuests::DailyQuestsWindow>(room, "DailyQuestsWindow",
                                                                {920, 1180}, kWindow, panel);
  Transform& p = panel->transform();
  Label(p, "Title", Local("quests_title_text", "Daily quests"), {0.5f, 0}, {0, 70}, {760, 120}, 84,
        kText.In(kButtonBottom));
  for (int i = 0; i < 3; ++i) {
    // The rows start at 230, 460 and 690 and are 200 high, so 30 is left between them. Changing
    // their number or height means checking the room above the continue button.
    Image& row = CreatePanel(p, "Quest", {0.5f, 0}, {0, 230 + 230.0f * static_cast<float>(i)},
                             {820, 200}, Theme::kTrack, 32);
    row.shadow = false;
    row.raycastTarget = false;
    auto& item = row.gameObject().AddComponent<UI::DailyQuests::QuestItem>();
    Transform& r = row.transform();
    Text& name = Label(r, "Name", "", {0, 0}, {30, 20}, {560, 90}, 44, kText);
    name.horizontal = HorizontalAlign::Left;
    item.questNameText = &name;
    Image& fill = CreateBar(r, "Progress", {0, 0}, {30, 126}, {430, 44});
    // CreateBar returns the moving fill, not the bar around it, so the ProgressBar component goes
    // on the fill's parent and is pointed back at the fill.
    auto& bar = fill.transform().parent()->gameObject().AddComponent<UI::Common::ProgressBar>();
    bar.progressLine = &fill;
    item.progressBar = &bar;
    Text& count = Label(r, "Count", "", {0, 0}, {476, 118}, {120, 60}, 40, kText);
    count.horizontal = HorizontalAlign::Left;
    item.questCountText = &count;
    Icon(r, "Coin", Theme::CoinSprite(96), {1, 0.5f}, {-130, 0}, {80, 80});
    Text& reward = Label(r, "Reward", "", {1, 0.5f}, {-24, 0}, {100, 80}, 52, kText);
    reward.horizontal = HorizontalAlign::Left;
    item.rewardValueText = &reward;
    // Rows are added from top to bottom, so an index in questItems is also the place on the panel.
    window.questItems.emplace_back(&item);
  }
  // The message covers the same stretch of the panel as the rows, so the two are alternatives;
  // emptyGroup lets the window switch the icon and text together.
  auto& empty = CreateWidget(p, "NoQuests", {0.5f, 0}, {0, 300}, {800, 520});
  Icon(empty.transform(), "Icon", QuestSprite(), {0.5f, 0}, {0, 0}, {220, 220});
  Label(empty.transform(), "Text",
        Local("quests_none_text", "No quests yet. Play on and look in again soon!"), {0.5f, 0},
        {0, 260}, {760, 220}, 56, kText);
  window.emptyGroup = &empty;
  Button& done = Clicks(GreenButton(p, N::QuestsContinue, "", {0.5f, 1}, {0, -60}, {560, 150}));
  FaceLabel(done, Local("continue_button_text", "Continue"), {20, 8, 20, 14}, 64);
  window.continueButton = &done;
  window.gameObject().SetActive(false);
  return window;
}

}  // namespace MainMenuParts

// Call it once the room and the windows controller exist. The controller receives the menu and the
// quests window directly, while the settings window is reached through the menu.
void BuildMainMenu(engine::Transform& room, Game::MainGame::MainGameWindowsController& windows) {
  using namespace MainMenuParts;
  GameObject& root = CreateStretched(room, "MainMenuWindow");
  // The menu's pieces are anchored to this root and not to the room, so that they follow the safe
  // area on screens with cut-outs.
  root.AddComponent<SafeArea>();
  auto& menu = root.AddComponent<UI::MenuWindow::MainMenuWindow>();
  menu.isAlphaFade = true;
  menu.showFadeDuration = 0.3f;
  menu.hideFadeDuration = 0.25f;
  Transform& m = root.transform();

  menu.settingsButton =
      &IconButton(m, N::Settings, GearSprite(), Local("menu_settings_text", "Settings"), {40, 60});
  // Placed 220 below the settings button (280 against 60): 140 for the button above and 80 for its
  // caption and some air.
  menu.dailyQuestButton =
      &IconButton(m, N::DailyQuests, QuestSprite(), Local("menu_quests_text", "Quests"), {40, 280});

  // The level and its place in the location, on dark glass so they read over sky and track.
  Image& top = CreatePanel(m, "LevelPanel", {0.5f, 0}, {0, 250}, {560, 230}, Theme::kDarkGlass, 40);
  // The plate takes no presses, as it is there only to be read; the hint plate further down is set
  // up the same way.
  top.shadow = false;
  top.raycastTarget = false;
  Text& level = Label(top.transform(), "LevelText", "", {0.5f, 0}, {0, 16}, {520, 120}, 96,
                      kText.In(Color::White()));
  level.shadow = true;
  menu.levelText = &level;
  auto& marks = CreateWidget(top.transform(), "LocationProgress", {0.5f, 0}, {0, 150}, {500, 60});
  auto& bar = marks.AddComponent<UI::HUD::ProgressItemBarController>();
  bar.itemsParent = &marks;
  bar.spacing = 70;
  // The bar makes its marks through this function, so their look is decided here and their number
  // is left to the bar. It captures nothing and can be kept after the build is over.
  bar.barItemTemplate = [](Transform& parent) -> UI::HUD::BarItem& { return LocationMark(parent); };
  menu.locationProgressBar = &bar;

  Image& hintBack =
      CreatePanel(m, "TapToPlay", {0.5f, 1}, {0, -420}, {680, 110}, Theme::kDarkGlass, 55);
  hintBack.shadow = false;
  hintBack.raycastTarget = false;
  Label(hintBack.transform(), "Text", Local("menu_tap_to_play_text", "Tap to jump!"), {0.5f, 0.5f},
        {0, 0}, {620, 90}, 64, kText.In(Color::White()))
      .wrap = false;

  BuildJumpBlock(m, menu);
  BuildShopButton(m, menu);
  // Hides the menu only: both windows are built under the room, not under this root, so they are
  // not tied to its visibility and set their own inactive state.
  root.SetActive(false);

  menu.settingsWindow = &BuildSettingsWindow(room);
  menu.dailyQuestsWindow = &BuildQuestsWindow(room);
  windows.mainMenuWindow = &menu;
  windows.dailyQuestsWindow = menu.dailyQuestsWindow;
}

// Separate from BuildMainMenu, so a scene can have the toast without the menu. Nothing is
// returned; the toast belongs to the room it is given.
void BuildToast(engine::Transform& room) {
  // In the middle of the room: clear of the menu's blocks and of the hint under it.
  LayoutKit::MakeToast(room, {0.5f, 0.5f}, {0, 0}, {860, 150}, 0.88f, 48, 24);
}

}  // namespace Game::Menus
