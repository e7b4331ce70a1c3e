#include "game/maingame/LevelHud.h"

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Sprite.h"
#include "game/core/Theme.h"
#include "game/localization/TLocalizationManager.h"
#include "game/maingame/MainGameWindowsController.h"

namespace Game::MainGame {

using namespace engine::ui;

void LevelHud::LateUpdate() {
  auto* w = windows.Get();
  if (!w) return;
  if (auto* l = levelLabel.Get(); l && l->text() != w->levelText()) l->SetText(w->levelText());
  if (auto* bar = progressBar.Get()) bar->SetProgressForce(w->progress());
  const std::string coins = std::to_string(w->coins());
  if (auto* c = coinLabel.Get(); c && c->text() != coins) c->SetText(coins);
  if (auto* r = resultLabel.Get(); r && r->text() != w->resultText()) {
    r->SetText(w->resultText());
    r->gameObject().SetActive(!w->resultText().empty());
  }
}

LevelHud& BuildLevelHud(engine::Engine& e, MainGameWindowsController& windows) {
  Canvas& canvas = CreateCanvas(e, "HudCanvas", 0, Theme::Style());
  auto& safe = e.CreateObject("Safe", &canvas.transform());
  safe.AddComponent<SafeArea>();
  engine::Transform& hud = safe.transform();
  auto& view = canvas.gameObject().AddComponent<LevelHud>();
  view.windows = &windows;

  Text& level = CreateText(hud, "level_value_text", "", {0.5f, 0}, {0, 90}, {700, 100}, 68,
                           engine::Color::White());
  level.bold = true;
  level.shadow = true;
  level.raycastTarget = false;
  view.levelLabel = &level;

  Image& fill = CreateBar(hud, "LevelProgress", {0.5f, 0}, {0, 190}, {680, 60});
  auto& bar = fill.transform().parent()->gameObject().AddComponent<UI::Common::ProgressBar>();
  bar.progressLine = &fill;
  view.progressBar = &bar;

  Image& pill = CreatePanel(hud, "Coins", {1, 0}, {-40, 60}, {300, 96}, Theme::kDarkGlass, 48);
  pill.GetComponent<Rect>()->pivot = {1, 0};
  pill.shadow = false;
  pill.raycastTarget = false;
  auto& icon = CreateWidget(pill.transform(), "CoinIcon", {0, 0.5f}, {14, 0}, {84, 84});
  auto& iconImage = icon.AddComponent<Image>();
  iconImage.sprite = Theme::CoinSprite(128);
  iconImage.raycastTarget = false;
  Text& coins = CreateText(pill.transform(), "CoinText", "", {0, 0.5f}, {112, 0}, {180, 80}, 52,
                           engine::Color::White());
  coins.GetComponent<Rect>()->pivot = {0, 0.5f};
  coins.bold = true;
  coins.horizontal = HorizontalAlign::Left;
  coins.raycastTarget = false;
  view.coinLabel = &coins;

  Text& result =
      CreateText(hud, "Result", "", {0.5f, 0.4f}, {0, 0}, {1000, 200}, 120, engine::Color::White());
  result.bold = true;
  result.shadow = true;
  result.raycastTarget = false;
  result.gameObject().SetActive(false);
  view.resultLabel = &result;
  return view;
}

}  // namespace Game::MainGame
