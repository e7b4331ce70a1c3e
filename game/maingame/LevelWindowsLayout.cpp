/*
 * Builds the widget trees of the level's windows in code and hands each finished window component
 * to the windows controller. BuildLevelWindows makes one canvas and one room above the banner,
 * then passes that room to a builder for each window. A builder creates its widgets, stores
 * pointers to them in the window component's fields, and ends by switching the window off, so the
 * windows built here stay inactive until other code shows them. Texts and pictures that depend on
 * the run are left empty or at zero for the window components to fill. Vertical offsets grow
 * downwards from the top of the parent.
 */
#include "game/maingame/LevelWindowsLayout.h"

#include <string>

#include <fmt/format.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Sprite.h"
#include "game/core/LayoutKit.h"
#include "game/core/Theme.h"
#include "game/maingame/LevelWindows.h"
#include "game/maingame/MainGameController.h"
#include "game/maingame/MainGameInputController.h"
#include "game/maingame/MainGameWindowsController.h"
#include "game/menus/MainMenuLayout.h"
#include "game/menus/UniqueSkinWindow.h"

namespace Game::MainGame {

using namespace engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Transform;

namespace {

using LayoutKit::Clicks;
using LayoutKit::GreenButton;
using LayoutKit::Icon;
using LayoutKit::Label;
using LayoutKit::Local;
using LayoutKit::MakeWindow;
using LayoutKit::PlainButton;
using Theme::KeySprite;

// The level's windows fade in slowly. Their backdrop is the window's root, so a press anywhere on
// the window, the panel too, reaches a handler there (the prize skin's window closes on one).
constexpr LayoutKit::WindowLook kWindow{LayoutKit::Backdrop::OnRoot, 0.5f, 0.2f};
// The quiet buttons' brown on the cream panels.
constexpr Color kQuietInk{0.45f, 0.32f, 0.22f, 1};

// Draws a house on a 96 by 96 sprite. The roof's base at y 48 overlaps the top of the walls at y
// 44, so no gap shows between the two white shapes.
std::shared_ptr<Sprite> HomeSprite() {
  auto s = std::make_shared<Sprite>("home", 96, 96);
  s->FillPolygon({{48, 10}, {90, 48}, {6, 48}}, Color::White());
  s->FillRoundRect({20, 44}, {76, 88}, 4, Color::White());
  // The door has to come last: it is painted over the white walls in a button colour, so that it
  // reads as an opening.
  s->FillRoundRect({40, 60}, {56, 88}, 2, Theme::kButtonBottom);
  return s;
}

// Draws a triangle that points down. Its tip is at x 32, the middle of the 64-pixel width, so the
// needle's x position is also the x its tip points at.
std::shared_ptr<Sprite> NeedleSprite() {
  auto s = std::make_shared<Sprite>("needle", 64, 96);
  s->FillPolygon({{6, 4}, {58, 4}, {32, 92}}, Theme::kInk);
  return s;
}

// Builds the coin counter and the key bar inside the safe area. The HUD component only gets
// pointers to the parts, so a part that is added here must also be bound here.
void BuildHud(Transform& room, MainGameWindowsController& windows) {
  GameObject& root = CreateStretched(room, "HUDWindow");
  root.AddComponent<SafeArea>();
  auto& hud = root.AddComponent<UI::HUD::HUDWindow>();
  windows.hudWindow = &hud;

  // The flying coins start near the middle of the screen and end on the counter's icon.
  LayoutKit::CoinCounter coins =
      LayoutKit::MakeCoinCounter(root.transform(), {.offset = {-40, 60},
                                                    .size = {300, 96},
                                                    .pivotRight = true,
                                                    .textOffset = {202, 0},
                                                    .textSize = {180, 80},
                                                    .flightStart = {-200, 800},
                                                    .flyingCoinPixels = 96});
  // Quicker than the shop's count: a level's pick-ups come one after another.
  coins.amount.maxAnimationDuration = 0.5f;
  hud.currencyText = &coins.amount;
  hud.coinsPickUpController = &coins.flight;

  // The bonus game's keys, under the coins.
  auto& keys = CreateWidget(root.transform(), "Keys", {1, 0}, {-40, 164}, {260, 80});
  auto& bar = keys.AddComponent<UI::HUD::ItemBarController>();
  // Both key pictures are made once and passed to all three slots.
  const auto on = KeySprite(Theme::kGold), off = KeySprite(Theme::kGreyedOut);
  // The slots go in from left to right at x 5, 90 and 175, so barItems has the same order as the
  // screen. A step of 85 for slots of 80 leaves 5 between neighbours.
  for (int i = 0; i < 3; ++i)
    bar.barItems.emplace_back(
        &LayoutKit::KeySlot(keys.transform(), {0, 0.5f}, {5 + 85.0f * i, 0}, 80, on, off));
  hud.itemBarController = &bar;
  root.SetActive(false);
}

// Builds what is seen during the ride: the level's name, the progress bar and the home button.
// This window is not made by MakeWindow, so kWindow does not apply to it and its fade is switched
// on by hand.
void BuildMainGameWindow(Transform& room, MainGameWindowsController& windows) {
  GameObject& root = CreateStretched(room, "MainGameWindow");
  root.AddComponent<SafeArea>();
  auto& window = root.AddComponent<UI::GameWindow::MainGameWindow>();
  window.isAlphaFade = true;
  Text& level = CreateText(root.transform(), "LevelText", "", {0.5f, 0}, {0, 90}, {600, 100}, 68,
                           Color::White());
  level.bold = true;
  level.shadow = true;
  // Lets a long text shrink to stay inside its 600 by 100 box, while maxSize keeps a short one
  // from growing past 68.
  level.bestFit = true;
  level.maxSize = 68;
  window.levelText = &level;
  Image& fill = CreateBar(root.transform(), "LevelProgress", {0.5f, 0}, {0, 190}, {460, 56});
  // CreateBar returns the inner fill, not the bar. The ProgressBar component goes on the fill's
  // parent and drives the fill through progressLine, so the fill has to remain a direct child of
  // the bar. The other windows with a bar use the same pattern.
  auto& bar = fill.transform().parent()->gameObject().AddComponent<UI::Common::ProgressBar>();
  bar.progressLine = &fill;
  window.levelProgressBar = &bar;
  Button& home =
      CreateButton(root.transform(), ControlNames::Home, "", {0, 0}, {110, 110}, {120, 120});
  Icon(home.transform(), "Icon", HomeSprite(), {0.5f, 0.5f}, {0, -4}, {70, 70});
  window.homeButton = &Clicks(home);
  windows.mainGameWindow = &window;
  root.SetActive(false);
}

// Builds the win window from top to bottom: coins collected, photo, multiplier roulette,
// multiplied reward, and the claim and decline buttons. The window component sits on the root,
// while the content hangs under the panel that MakeWindow returns through its last argument.
void BuildVictoryWindow(Transform& room, MainGameWindowsController& windows) {
  Image* panel = nullptr;
  auto& window = MakeWindow<UI::VictoryWindow::VictoryWindow>(room, "VictoryWindow", {940, 1320},
                                                              kWindow, panel);
  Transform& p = panel->transform();
  Label(p, "Title", Local("victory_text", "Victory!"), {0.5f, 0}, {0, 100}, {820, 130}, 110,
        {Theme::kButtonBottom});
  Label(p, "CoinsTitle", Local("victory_coins_text", "Coins collected"), {0.5f, 0}, {0, 210},
        {820, 70}, 48);
  Icon(p, "CoinIcon", Theme::CoinSprite(96), {0.5f, 0}, {-60, 300}, {80, 80});
  Text& count = Label(p, "CoinCount", "0", {0.5f, 0}, {120, 300}, {240, 90}, 72);
  // Left alignment keeps the first digit beside the coin picture, however many digits the count
  // has.
  count.horizontal = HorizontalAlign::Left;
  window.coinCountText = &count;

  // The photo of the run, when one was taken.
  auto& photoGroup = CreateWidget(p, "Photo", {0.5f, 0}, {0, 520}, {560, 320});
  auto& frame = photoGroup.AddComponent<Image>();
  frame.color = Color::White();
  frame.cornerRadius = 16;
  frame.shadow = true;
  // The photo is only decoration, so neither the frame nor the picture takes presses.
  frame.raycastTarget = false;
  // The inset of 12 on each side leaves a white border of the frame visible: the picture measures
  // 536 by 296 inside the 560 by 320 group.
  auto& photo = CreateStretched(photoGroup.transform(), "Picture", {12, 12, 12, 12});
  auto& photoImage = photo.AddComponent<Image>();
  photoImage.raycastTarget = false;
  // The window gets the whole group as well as the picture, so frame and photo can be shown or
  // hidden together.
  window.captureImageGroup = &photoGroup;
  window.capturedPhoto = &photoImage;

  // The multiplier roulette: the needle swings over the scale.
  auto& offer = CreateWidget(p, "AdditionalReward", {0.5f, 0}, {0, 800}, {800, 120});
  // The reward and the roulette are two components on the same object. They do not find each other
  // by themselves; the pointers set further down connect them.
  auto& reward = offer.AddComponent<UI::VictoryWindow::AdditionalRewardController>();
  auto& roulette = offer.AddComponent<UI::VictoryWindow::RouletteController>();
  const int multipliers[] = {2, 3, 4, 5, 4, 3, 2};
  // One colour for each multiplier from 2 to 5, picked with multiplier - 2, so x2 takes the first
  // and x5 the last. A multiplier outside that range needs a new colour here, or the index leaves
  // the array.
  const Color shades[] = {{0.98f, 0.75f, 0.30f, 1},
                          {0.99f, 0.62f, 0.22f, 1},
                          {0.95f, 0.46f, 0.18f, 1},
                          {0.86f, 0.28f, 0.16f, 1}};
  // 800 is the width of the offer widget and 7 the number of multipliers, which gives about 114.3
  // per segment. The width, the array and the loop's bound have to change together.
  const float segment = 800.0f / 7;
  // Lays the cells side by side around the widget's middle. For i = 3, x is -400 + 342.9 = -57.1,
  // so the x5 cell is centred on 0 and its range runs from -57.1 to 57.1.
  for (int i = 0; i < 7; ++i) {
    const float x = -400 + segment * i;
    Image& cell = CreatePanel(offer.transform(), "Segment", {0.5f, 0.5f}, {x + segment * 0.5f, 10},
                              {segment - 6, 96}, shades[multipliers[i] - 2], 18);
    cell.shadow = false;
    cell.raycastTarget = false;
    Text& t = CreateText(cell.transform(), "Multiplier", fmt::format("x{}", multipliers[i]),
                         {0.5f, 0.5f}, {0, 0}, {segment - 10, 90}, 50, Color::White());
    t.bold = true;
    t.shadow = true;
    // The range takes the full segment width although the drawn cell is 6 narrower. Neighbouring
    // ranges therefore meet, and a needle that stops over a visible gap still has a multiplier.
    roulette.segments.push_back({x, x + segment, multipliers[i]});
  }
  Image& needle =
      Icon(offer.transform(), "Needle", NeedleSprite(), {0.5f, 0.5f}, {0, -70}, {48, 72});
  roulette.picker = &needle.gameObject();
  // The limits use the same centred coordinates as the segments, because the needle is anchored to
  // the middle of the same widget. They end 10 short of the scale's edges at -400 and 400, so both
  // ends of the swing still lie within a segment.
  roulette.minPositionX = -390;
  roulette.maxPositionX = 390;
  roulette.speed = 520;
  // The reward component is the hub of the offer: it receives the roulette, the window, the reward
  // text and both buttons.
  reward.rouletteController = &roulette;
  reward.victoryWindowController = &window;

  Icon(p, "RewardIcon", Theme::CoinSprite(96), {0.5f, 0}, {-60, 950}, {80, 80});
  Text& rewardText =
      Label(p, "RewardCount", "0", {0.5f, 0}, {120, 950}, {240, 90}, 72, {Theme::kGreenRim});
  rewardText.horizontal = HorizontalAlign::Left;
  reward.rewardCountText = &rewardText;
  Button& claim = GreenButton(p, ControlNames::Claim, Local("victory_claim_text", "Claim"),
                              {0.5f, 0}, {0, 1090}, {600, 140}, true);
  reward.claimButton = &claim;
  Button& miss = PlainButton(p, ControlNames::Miss, Local("victory_miss_text", "No, thanks"),
                             {0.5f, 0}, {0, 1230}, {500, 80}, kQuietInk, false);
  reward.missButton = &miss;
  window.additionalReward = &reward;
  // The claim button and the reward number are children of the panel, not of the offer widget, so
  // they must be listed beside it to be handled as one group.
  window.adsElements = {&claim.gameObject(), &offer, &rewardText.gameObject()};

  // The fireworks go off over the whole window.
  auto& sky = CreateStretched(window.transform(), "Fireworks");
  window.fireworksController = &sky.AddComponent<UI::VictoryWindow::FireworksController>();
  windows.victoryWindow = &window;
  window.gameObject().SetActive(false);
}

// Builds the offer to go on after a fall, with a countdown bar above its two buttons. The window
// is given the game controller because ExtraLife there is what respawns the horse.
void BuildExtraLifeWindow(Transform& room, MainGameWindowsController& windows,
                          MainGameController& controller) {
  Image* panel = nullptr;
  auto& window = MakeWindow<UI::ExtraLifeWindow::ExtraLifeWindow>(room, "ExtraLifeWindow",
                                                                  {900, 820}, kWindow, panel);
  Transform& p = panel->transform();
  Label(p, "Title", Local("extra_life_title_text", "Second chance!"), {0.5f, 0}, {0, 110},
        {800, 130}, 92, {Theme::kButtonBottom});
  Label(p, "Body", Local("extra_life_body_text", "Watch a video and ride on from here"), {0.5f, 0},
        {0, 250}, {780, 120}, 50);
  Image& fill = CreateBar(p, "Countdown", {0.5f, 0}, {0, 390}, {700, 60});
  auto& bar = fill.transform().parent()->gameObject().AddComponent<UI::Common::ProgressBar>();
  bar.progressLine = &fill;
  window.progressBar = &bar;
  window.continueButton =
      &GreenButton(p, ControlNames::Continue, Local("extra_life_continue_text", "Continue"),
                   {0.5f, 0}, {0, 560}, {600, 150}, true);
  // The decline text uses the same key as the victory and prize skin windows, so a change to that
  // translation shows in all three.
  window.noThanksButton =
      &PlainButton(p, ControlNames::NoThanks, Local("victory_miss_text", "No, thanks"), {0.5f, 0},
                   {0, 720}, {500, 80}, kQuietInk, false);
  Clicks(*window.continueButton);
  Clicks(*window.noThanksButton);
  window.mainGameController = &controller;
  window.continueTimerSec = 5;
  // Counted from the same moment, this time runs out 3 seconds before the 5-second countdown does.
  window.noThanksTextTimerSec = 2;
  windows.extraLifeWindow = &window;
  window.gameObject().SetActive(false);
}

// Builds the plainest of the windows: a title and one retry button, with no gameplay controller
// attached.
void BuildDefeatWindow(Transform& room, MainGameWindowsController& windows) {
  Image* panel = nullptr;
  auto& window =
      MakeWindow<UI::Defeat::DefeatWindow>(room, "DefeatWindow", {900, 620}, kWindow, panel);
  Transform& p = panel->transform();
  Label(p, "Title", Local("defeat_text", "Ouch! Try again"), {0.5f, 0}, {0, 150}, {800, 180}, 88,
        {Theme::kButtonBottom});
  window.retryButton = &CreateButton(p, ControlNames::Retry, Local("defeat_retry_text", "Retry"),
                                     {0.5f, 0}, {0, 420}, {560, 150});
  Clicks(*window.retryButton);
  windows.defeatWindow = &window;
  window.gameObject().SetActive(false);
}

// Builds the window that offers the first upgrade. It receives the input controller, whose
// EnableInput can hold back jump requests while the window is in use.
void BuildUpgradeTutorial(Transform& room, MainGameWindowsController& windows,
                          MainGameInputController& input) {
  Image* panel = nullptr;
  auto& window = MakeWindow<UI::UpgradeTutorialWindow>(room, "UpgradeTutorialWindow", {920, 900},
                                                       kWindow, panel);
  Transform& p = panel->transform();
  Label(p, "Title", Local("upgrade_tutorial_title_text", "Upgrade your jump!"), {0.5f, 0}, {0, 110},
        {820, 130}, 84, {Theme::kButtonBottom});
  Label(p, "Body",
        Local("upgrade_tutorial_body_text", "A stronger jump carries your horse further."),
        {0.5f, 0}, {0, 270}, {780, 160}, 50);
  Icon(p, "Arrow", Sprite::Star(128, Theme::kGold, Theme::kButtonRim), {0.5f, 0}, {0, 430},
       {120, 120});
  // The label starts empty because the price is known only at run time; it is written through
  // priceText.
  Button& buy = GreenButton(p, ControlNames::Upgrade, "", {0.5f, 0}, {0, 620}, {640, 150}, false);
  window.upgradeButton = &buy;
  // The price goes into the button's own label, which is looked up by the child name "Label". If
  // no child has that name, priceText is left as it was, so renaming the child in the button's
  // builder would cut this link without an error.
  if (auto* label = buy.transform().Find("Label"))
    window.priceText = label->gameObject().GetComponent<Text>();
  window.laterButton =
      &PlainButton(p, ControlNames::Later, Local("upgrade_tutorial_later_text", "Later"), {0.5f, 0},
                   {0, 790}, {500, 80}, kQuietInk, false);
  Clicks(buy);
  Clicks(*window.laterButton);
  window.mainGameInputController = &input;
  windows.tutorialUpgradeWindow = &window;
  window.gameObject().SetActive(false);
}

// Builds the prize skin window, which shows progress towards a skin as a partly revealed picture,
// a bar and a percentage. The hint and the group of unlock buttons take the same area of the
// panel, at y 1000 and 990, so they are meant to be shown in turn, not together.
void BuildUniqueSkinWindow(Transform& room, MainGameWindowsController& windows) {
  Image* panel = nullptr;
  auto& window = MakeWindow<UI::UniqueSkin::UniqueSkinWindow>(room, "UniqueSkinWindow", {900, 1260},
                                                              kWindow, panel);
  // The backdrop closes the window once it may.
  window.closeBackPanelButton = &window.gameObject().AddComponent<Button>();
  // The backdrop button starts disabled, so an early press cannot close the window. The white
  // disabled tint keeps the backdrop's look unchanged while it is disabled.
  window.closeBackPanelButton->interactable = false;
  window.closeBackPanelButton->disabledTint = Color::White();
  Transform& p = panel->transform();
  Label(p, "Title", Local("unique_skin_title_text", "Prize skin"), {0.5f, 0}, {0, 70}, {800, 120},
        84, {Theme::kButtonBottom});
  // The skin's picture rises over its silhouette with the progress.
  Image& glow = CreatePanel(p, "IconBack", {0.5f, 0}, {0, 210}, {440, 440},
                            Color{1.0f, 0.90f, 0.62f, 1}, 220);
  // The corner radius of 220 is half the panel's side of 440, which makes the panel a full circle.
  glow.shadow = false;
  glow.raycastTarget = false;
  // Both pictures start without a sprite and share one position and size. They must stay equal, or
  // the revealed part would not line up with the silhouette.
  Image& hidden = Icon(p, "SkinIconHidden", nullptr, {0.5f, 0}, {0, 220}, {420, 420});
  Image& icon = Icon(p, "SkinIcon", nullptr, {0.5f, 0}, {0, 220}, {420, 420});
  // A vertically filled image draws only a share of its height, which is how the skin is uncovered
  // step by step over the silhouette.
  icon.type = ImageType::Filled;
  icon.fillMethod = FillMethod::Vertical;
  window.skinIconHidden = &hidden;
  window.skinIcon = &icon;
  window.skinName = &Label(p, "SkinName", "", {0.5f, 0}, {0, 670}, {800, 80}, 56);
  Image& fill = CreateBar(p, "Progress", {0.5f, 0}, {0, 780}, {700, 64});
  auto& bar = fill.transform().parent()->gameObject().AddComponent<UI::Common::ProgressBar>();
  bar.progressLine = &fill;
  window.progressBar = &bar;
  Text& percent = Label(p, "Percent", "0%", {0.5f, 0}, {0, 860}, {300, 80}, 60);
  // The animated amount sits on the percent text itself and writes to it, so the window changes
  // the number through this component.
  auto& amount = percent.gameObject().AddComponent<UI::HUD::TextAmountAnimated>();
  amount.text = &percent;
  window.progressText = &amount;
  window.progressHint =
      &Label(p, "Hint", Local("unique_skin_hint_text", "Win more levels to get it!"), {0.5f, 0},
             {0, 1000}, {800, 140}, 50, {Theme::kPanelRim})
           .gameObject();
  // Both buttons are children of one group, so a single switch shows or hides the whole unlock
  // choice.
  auto& group = CreateWidget(p, "Unlock", {0.5f, 0}, {0, 990}, {900, 260});
  window.adsReceiveButton =
      &GreenButton(group.transform(), ControlNames::SkinTake,
                   Local("unique_skin_take_text", "Get it"), {0.5f, 0}, {0, 0}, {600, 150}, true);
  window.missButton = &PlainButton(group.transform(), ControlNames::SkinMiss,
                                   Local("victory_miss_text", "No, thanks"), {0.5f, 0}, {0, 160},
                                   {500, 80}, kQuietInk, false);
  Clicks(*window.adsReceiveButton);
  Clicks(*window.missButton);
  window.unlockSkinGroup = &group;
  windows.uniqueSkinWindow = &window;
  window.gameObject().SetActive(false);
}

}  // namespace

// The one entry point of this layout. Only the extra life and tutorial windows need gameplay
// controllers; the other builders get by with the room and the windows controller.
void BuildLevelWindows(engine::Engine& e, MainGameWindowsController& windows,
                       MainGameController& controller, MainGameInputController& input) {
  Canvas& canvas = CreateCanvas(e, "LevelWindows", 10, Theme::Style());
  // Everything ends above the banner zone.
  GameObject& room = LayoutKit::AddRoomAboveBanner(canvas.transform());
  Transform& r = room.transform();
  // All builders share this room, so each window keeps clear of the banner without its own margin.
  // The toast is created last.
  BuildHud(r, windows);
  BuildMainGameWindow(r, windows);
  Menus::BuildMainMenu(r, windows);
  BuildUniqueSkinWindow(r, windows);
  BuildVictoryWindow(r, windows);
  BuildExtraLifeWindow(r, windows, controller);
  BuildDefeatWindow(r, windows);
  BuildUpgradeTutorial(r, windows, input);
  Menus::BuildToast(r);
}

}  // namespace Game::MainGame
