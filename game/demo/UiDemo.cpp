/*
 * Builds the demo screen in code and wires up its controls. BuildUiDemo makes the localization
 * object first, then the canvas that carries the UiDemo component, and stores each widget the demo
 * needs later in a handle on that component. The handlers subscribed at its end reach the window,
 * the bar and the texts through those handles. Start reads the same handles to fill the labels and
 * open the window, then starts the music. Most wording comes from a key on a TLocalizeMe
 * component, but the level and coin labels are written by RefreshTexts, which has to run again
 * after a language change.
 */
#include "game/demo/UiDemo.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Sprite.h"
#include "game/core/ButtonClickSound.h"
#include "game/core/Theme.h"
#include "game/core/TweenWidgets.h"
#include "game/localization/TLocalizeMe.h"
#include "game/sound/SoundManager.h"

namespace Game {

namespace {
using namespace engine::ui;

// "{0}" in a text becomes `value`.
std::string Fill(std::string text, const std::string& value) {
  // Only the first "{0}" is replaced, and a text without one comes back unchanged. The 3 is the
  // length of the marker, so "Level {0}" with "7" gives "Level 7".
  const size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, value);
  return text;
}

// The button is created with an empty caption, and the wording comes from the key given to
// TLocalizeMe on its label. The lookup relies on CreateButton naming that child "Label"; renaming
// it there breaks every button made here.
Button& DemoButton(engine::Transform& parent, const std::string& name, const std::string& key,
                   glm::vec2 offset, engine::Color top = Theme::kButton,
                   engine::Color bottom = Theme::kButtonBottom) {
  Button& b = CreateButton(parent, name, "", {0.5f, 0}, offset, {700, 140}, top, bottom);
  b.gameObject().AddComponent<UI::Common::ButtonClickSound>();
  b.gameObject().AddComponent<ButtonSqueezeTween>();
  auto* label = b.transform().Find("Label");
  label->gameObject().AddComponent<TTools::TLocalizeMe>().code = key;
  return b;
}

// The pivot at the left middle makes y the centre line of the row, so a control with a
// right-middle pivot and the same y lines up with it. Longer translations shrink from size 54 down
// to 30 on one line instead of wrapping into the next row.
Text& RowLabel(engine::Transform& parent, const std::string& name, const std::string& key,
               float y) {
  Text& t = CreateText(parent, name, "", {0, 0}, {70, y}, {440, 110}, 54);
  t.GetComponent<Rect>()->pivot = {0, 0.5f};
  t.horizontal = HorizontalAlign::Left;
  t.bestFit = true;
  t.minSize = 30;
  t.maxSize = 54;
  t.wrap = false;
  t.gameObject().AddComponent<TTools::TLocalizeMe>().code = key;
  return t;
}
}  // namespace

// The level text is a localized template filled with a number, so a key alone can't keep it
// current and the language button calls this again after switching. Without a text source neither
// label is touched, the coins included.
void UiDemo::RefreshTexts() {
  auto* source = texts.Get();
  if (!source) return;
  if (auto* l = levelLabel.Get())
    l->SetText(Fill(source->GetLocalText("level_value_text"), std::to_string(level)));
  if (auto* c = coinLabel.Get()) c->SetText(fmt::format("{}", coins));
}

// The controller starts out marked as not shown, so this first ShowWindow is not ignored and runs
// the fade that BuildUiDemo has set up.
void UiDemo::Start() {
  RefreshTexts();
  if (auto* w = window.Get()) w->ShowWindow();
  SoundManager::Instance().StartBackMusic("demo");
}

// The references below are local to the build; whatever is needed after it returns goes into a
// handle on demo.
void BuildUiDemo(engine::Engine& e) {
  auto& textsObject = e.CreateObject("Localization");
  auto& texts = textsObject.AddComponent<TTools::TLocalizationManager>();
  texts.resource = TTools::TLocalizationManager::kDefaultResource;
  texts.runtimeLanguageDefinition = false;  // the demo switches languages itself
  texts.language = "EN";

  Canvas& canvas = CreateCanvas(e, "DemoCanvas", 0, Theme::Style());
  auto& demo = canvas.gameObject().AddComponent<UiDemo>();
  demo.canvas = &canvas;
  demo.texts = &texts;
  engine::Transform& root = canvas.transform();

  // A sky behind everything.
  auto& sky = CreateStretched(root, "Sky").AddComponent<Image>();
  sky.color = {0.38f, 0.70f, 0.96f, 1};
  sky.gradient = true;
  sky.gradientBottom = {0.99f, 0.88f, 0.66f, 1};
  sky.raycastTarget = false;
  // The sky hangs from the canvas root and fills all of it, while the rest of the interface goes
  // under this safe-area object.
  auto& safe = e.CreateObject("Safe", &root);
  safe.AddComponent<SafeArea>();
  engine::Transform& hud = safe.transform();

  // HUD: level, progress, coins.
  Text& level = CreateText(hud, "level_value_text", "", {0.5f, 0}, {0, 90}, {700, 100}, 68,
                           engine::Color::White());
  level.bold = true;
  level.shadow = true;
  demo.levelLabel = &level;
  Image& fill = CreateBar(hud, "LevelProgress", {0.5f, 0}, {0, 190}, {680, 60});
  // The fill image is a child of the bar, so the ProgressBar component goes on the parent and is
  // pointed at the fill it has to change.
  auto& bar = fill.transform().parent()->gameObject().AddComponent<UI::Common::ProgressBar>();
  bar.progressLine = &fill;
  bar.SetProgressForce(0.15f);
  demo.progress = &bar;
  Image& coinPill = CreatePanel(hud, "Coins", {1, 0}, {-40, 60}, {300, 96}, Theme::kDarkGlass, 48);
  // With anchor and pivot both at the right edge, the offset of -40 is the gap between the pill
  // and that edge, whatever the pill's width.
  coinPill.GetComponent<Rect>()->pivot = {1, 0};
  coinPill.shadow = false;
  coinPill.raycastTarget = false;
  auto& coinIcon = CreateWidget(coinPill.transform(), "CoinIcon", {0, 0.5f}, {14, 0}, {84, 84});
  coinIcon.AddComponent<Image>().sprite = Theme::CoinSprite(128);
  Text& coins = CreateText(coinPill.transform(), "CoinText", "", {0, 0.5f}, {112, 0}, {180, 80}, 52,
                           engine::Color::White());
  coins.GetComponent<Rect>()->pivot = {0, 0.5f};
  coins.bold = true;
  coins.horizontal = HorizontalAlign::Left;
  demo.coinLabel = &coins;

  // A coin rendered from 3D into a picture, spinning in a rounded frame at the top left.
  auto target = std::make_shared<engine::render::RenderTarget>(256, 256);
  auto& stage = e.CreateObject("CoinStage");
  // The stage sits 200 units down, away from anything placed near the world origin. The coin and
  // its camera are children of the stage, so they move with it.
  stage.transform().SetPosition({0, -200, 0});
  auto& coin3d = e.CreateObject("Coin3D", &stage.transform());
  coin3d.AddComponent<engine::render::MeshRenderer>(
      engine::render::Meshes::Cylinder(0.9f, 0.22f, 40),
      engine::render::Material::Lit({0.85f, 0.58f, 0.1f, 1}));
  coin3d.transform().SetLocalEulerAngles({90, 0, 0});
  auto& spin = e.CreateObject("Spin", &stage.transform());
  // The tilt stays on the coin and the turning is done by its parent, so the tween on Spin never
  // overwrites the tilt. Passing false keeps the coin's local rotation as it was set.
  coin3d.transform().SetParent(&spin.transform(), false);
  // A whole turn in 2.4 seconds is 150 degrees a second. Linear easing keeps the speed even, and
  // since 360 degrees looks the same as 0, each restart passes without a visible jump.
  engine::DOLocalRotate(spin.transform(), {0, 360, 0}, 2.4f, engine::RotateMode::FastBeyond360)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Restart);
  auto& camObject = e.CreateObject("CoinCamera", &stage.transform());
  camObject.transform().SetLocalPosition({0, 0.4f, -3.2f});
  // The view direction is the camera's local offset negated, so it looks straight at the stage's
  // origin, where the coin turns. Change the two together.
  camObject.transform().SetRotation(engine::render::LookRotation({0, -0.4f, 3.2f}));
  auto& cam = camObject.AddComponent<engine::render::Camera>();
  cam.targetTexture = target;
  cam.clearFlags = engine::render::ClearFlags::SolidColor;
  cam.backgroundColor = {0.98f, 0.93f, 0.80f, 1};
  cam.fieldOfView = 40;
  auto& sun = e.CreateObject("Sun");
  sun.AddComponent<engine::render::DirectionalLight>();
  // The light travels down and towards +z, the way the camera looks, so it falls on the side of
  // the coin that the camera sees.
  sun.transform().SetRotation(engine::render::LookRotation({-0.4f, -1.0f, 0.6f}));
  Image& frame = CreatePanel(hud, "CoinView", {0, 0}, {40, 40}, {150, 150}, Theme::kPanel, 36);
  // This is the same target the coin camera draws into, which is how the 3D picture reaches the
  // interface.
  frame.renderTarget = target;
  frame.raycastTarget = false;

  // The window.
  Image& panel = CreatePanel(hud, "DemoWindow", {0.5f, 0.5f}, {0, 60}, {940, 1240});
  panel.outlineWidth = 8;
  panel.outlineColor = Theme::kPanelRim;
  auto& win = panel.gameObject().AddComponent<UI::Common::WindowController>();
  // With the fade on, ShowWindow starts from alpha 0 and takes half a second to reach 1, and
  // HideWindow deactivates the panel only when its 0.3 second fade completes.
  win.isAlphaFade = true;
  win.showFadeDuration = 0.5f;
  win.hideFadeDuration = 0.3f;
  demo.window = &win;
  engine::Transform& w = panel.transform();
  auto& ribbon = CreatePanel(w, "TitleRibbon", {0.5f, 0}, {0, -50}, {760, 150}, Theme::kButton, 40);
  ribbon.gradient = true;
  ribbon.gradientBottom = Theme::kButtonBottom;
  ribbon.outlineWidth = 6;
  ribbon.outlineColor = Theme::kButtonRim;
  ribbon.raycastTarget = false;
  Text& title = CreateText(ribbon.transform(), "Title", "", {0.5f, 0.5f}, {0, -4}, {620, 110}, 64,
                           engine::Color::White());
  title.bold = true;
  title.shadow = true;
  title.bestFit = true;
  title.minSize = 36;
  title.maxSize = 64;
  title.wrap = false;
  title.gameObject().AddComponent<TTools::TLocalizeMe>().code = "ui_demo_title";
  auto& star = CreateWidget(w, "Star", {0, 0}, {10, -50}, {170, 170});
  star.AddComponent<Image>().sprite =
      Sprite::Star(192, {1.0f, 0.84f, 0.2f, 1}, {0.75f, 0.42f, 0.05f, 1});
  star.GetComponent<Image>()->raycastTarget = false;
  auto& pulse = star.AddComponent<PulseTween>();
  pulse.scale = 1.18f;
  pulse.duration = 0.7f;
  demo.icon = &star;
  // The caption is a plain "X" with no localization key, so it stays the same in both languages
  // and DemoButton is not used.
  Button& close =
      CreateButton(w, "Close", "X", {1, 0}, {30, -30}, {110, 110},
                   engine::Color{0.93f, 0.33f, 0.27f, 1}, engine::Color{0.75f, 0.17f, 0.14f, 1});
  close.gameObject().AddComponent<UI::Common::ButtonClickSound>();
  close.gameObject().AddComponent<ButtonSqueezeTween>();
  demo.closeButton = &close;

  RowLabel(w, "SoundLabel", "settings_sound_text", 250);
  Toggle& toggle = CreateToggle(w, "SoundToggle", {1, 0}, {-70, 250}, true);
  // The right-middle pivot puts the toggle on the centre line of its label, which has the same y
  // of 250. The slider below pairs with its label at 390 in the same way.
  toggle.GetComponent<Rect>()->pivot = {1, 0.5f};
  demo.soundToggle = &toggle;
  RowLabel(w, "MusicLabel", "settings_music_text", 390);
  Slider& slider = CreateSlider(w, "MusicSlider", {1, 0}, {-90, 390}, {420, 110}, 1);
  slider.GetComponent<Rect>()->pivot = {1, 0.5f};
  demo.musicSlider = &slider;

  Button& lang = DemoButton(w, "LanguageButton", "language_button_text", {0, 540});
  demo.languageButton = &lang;
  Button& more = DemoButton(w, "ProgressButton", "progress_button_text", {0, 720}, Theme::kGreen,
                            Theme::kGreenBottom);
  demo.progressButton = &more;
  Button& toastButton = DemoButton(w, "ToastButton", "toast_button_text", {0, 900},
                                   {0.36f, 0.62f, 0.96f, 1}, {0.2f, 0.42f, 0.85f, 1});
  demo.toastButton = &toastButton;
  auto& tip = CreateWidget(w, "Tip", {0.5f, 1}, {0, -110}, {820, 120});
  tip.AddComponent<RichText>().fontSize = 40;
  tip.GetComponent<RichText>()->color = Theme::kInk;
  tip.AddComponent<TTools::TLocalizeMe>().code = "ui_demo_tip";

  // Shown again from the corner once closed.
  Button& open = CreateButton(hud, "OpenButton", "", {0.5f, 1}, {0, -80}, {520, 130});
  // This button hangs from hud and not from the window's panel, because hiding the window
  // deactivates the panel and everything under it. Pressing it while the window is open does
  // nothing, since ShowWindow returns early.
  open.transform().Find("Label")->gameObject().AddComponent<TTools::TLocalizeMe>().code =
      "ui_demo_open_text";
  open.gameObject().AddComponent<UI::Common::ButtonClickSound>();
  open.gameObject().AddComponent<ButtonSqueezeTween>();
  demo.openButton = &open;

  // The toast, over everything.
  Image& toastPanel = CreatePanel(hud, "Toast", {0.5f, 1}, {0, -260}, {860, 150},
                                  engine::Color{0.12f, 0.09f, 0.07f, 0.88f}, 40);
  toastPanel.raycastTarget = false;
  auto& group = toastPanel.gameObject().AddComponent<CanvasGroup>();
  // Together with the raycast flag above, this lets presses go through the toast to whatever lies
  // beneath it.
  group.blocksRaycasts = false;
  Text& toastText = CreateText(toastPanel.transform(), "Text", "", {0.5f, 0.5f}, {0, 0}, {800, 120},
                               48, engine::Color::White());
  auto& toast = toastPanel.gameObject().AddComponent<CustomToast>();
  toast.canvasGroup = &group;
  toast.text = &toastText;
  demo.toast = &toast;

  // What the controls do.
  engine::Handle<UiDemo> d(&demo);
  // Any language other than "RU" switches to "RU", and "RU" switches to "EN". RefreshTexts must
  // come after the change, or the level label would keep its old wording.
  lang.OnClick.Subscribe(demo, [d] {
    auto* source = d->texts.Get();
    if (!source) return;
    source->ChangeLanguage(source->language == "RU" ? "EN" : "RU");
    d->RefreshTexts();
  });
  // Each press adds a quarter and stops at full, and a full bar starts over. From 0.15, with each
  // move finished before the next press, the targets are 0.40, 0.65, 0.90, 1 (1.15 cut down) and
  // then 0. The 0.99 threshold lets a fill that rounding left just short of 1 count as full.
  more.OnClick.Subscribe(demo, [d] {
    auto* p = d->progress.Get();
    if (!p) return;
    const float next = p->fillAmount() >= 0.99f ? 0.0f : std::min(1.0f, p->fillAmount() + 0.25f);
    p->SetProgressSmooth(next, 0.6f);
  });
  // The text is looked up at the moment of the press, so it follows the current language without a
  // refresh.
  toastButton.OnClick.Subscribe(demo, [d] {
    if (auto* source = d->texts.Get())
      ToastMessage::ShowCustom(source->GetLocalText("not_enough_money_text"));
  });
  // HideWindow clears the active flag at once, so a second press during the fade is ignored, while
  // the open button can already bring the window back and cancel the fade.
  close.OnClick.Subscribe(demo, [d] {
    if (auto* win = d->window.Get()) win->HideWindow();
  });
  open.OnClick.Subscribe(demo, [d] {
    if (auto* win = d->window.Get()) win->ShowWindow();
  });
  // The toggle sets the listener's volume and the slider below only the music source's, so the two
  // settings don't overwrite each other. The engine is captured by reference and must outlive this
  // subscription.
  toggle.onValueChanged.Subscribe(demo, [&e](bool on) {
    if (auto* audio = e.GetSubsystem<engine::AudioSystem>()) audio->SetListenerVolume(on ? 1 : 0);
  });
  // The slider value is passed on as the volume unchanged; with no background music source the
  // change is dropped.
  slider.onValueChanged.Subscribe(demo, [](float v) {
    if (auto* music = SoundManager::Instance().SourceOf(SoundType::BackMusic)) music->SetVolume(v);
  });
}

}  // namespace Game
