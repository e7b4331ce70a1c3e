/*
 * Builds the bonus game scene and runs its screen, where each opened chest pays out a skin or
 * coins. The builder lays out the canvas and hands the screen its chests, texts and continue
 * button, and Start then hooks the taps up. The key count lives in the bonus game manager, so
 * every opening ends by reading it again to update the text and decide whether the way on is
 * shown. Leaving tells that manager, asks for an interstitial and loads the main scene.
 */
#include "game/maingame/BonusGameScene.h"

#include <fmt/format.h>

#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Factory.h"
#include "game/ads/AdsService.h"
#include "game/ads/BannerPlacement.h"
#include "game/core/ManagersContainer.h"
#include "game/core/Theme.h"
#include "game/economy/BonusGameManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/horse/SkinNames.h"
#include "game/localization/TLocalizationManager.h"
#include "game/sound/SoundManager.h"
#include "game/startup/Constants.h"
#include "game/startup/LoadingManager.h"

namespace Game::MainGame {

using namespace engine::ui;
using Managers::ManagersContainer;

namespace {

// An empty lookup result counts as missing, so the fallback is shown instead of a blank label.
std::string Local(const std::string& key, const char* fallback) {
  std::string t = TTools::TLocalizationManager::Instance().GetLocalText(key);
  return t.empty() ? std::string(fallback) : t;
}

// The pattern comes from the text table, so it is parsed at run time and may be malformed. "Keys:
// {0}" with 2 gives "Keys: 2", while "Keys: {1}" throws and leaves just "2".
std::string Format(const std::string& format, std::int64_t value) {
  try {
    return fmt::format(fmt::runtime(format), value);
  } catch (const fmt::format_error&) {
    return std::to_string(value);
  }
}

}  // namespace

void BonusGameScreen::Start() {
  // The index is captured by value, so each button keeps its own position in chests.
  for (std::size_t i = 0; i < chests.size(); ++i)
    if (auto* b = chests[i].Get())
      b->OnClick.Subscribe(*this, [this, i] { OnChest(static_cast<int>(i)); });
  if (auto* b = continueButton.Get()) b->OnClick.Subscribe(*this, [this] { OnContinue(); });
  Refresh();
}

void BonusGameScreen::Refresh() {
  auto* bonus = ManagersContainer::Instance().bonusGameManager.Get();
  // Without a manager the count is 0, which shows the continue button, so the player can still
  // leave.
  const int keys = bonus ? bonus->GetKeysCount() : 0;
  if (auto* t = keysText.Get())
    t->SetText(Format(Local("bonus_game_keys_text", "Keys: {0}"), keys));
  if (auto* b = continueButton.Get()) b->gameObject().SetActive(keys <= 0);
}

// The index must lie within chests, as it is used before any check.
void BonusGameScreen::OnChest(int index) {
  auto* bonus = ManagersContainer::Instance().bonusGameManager.Get();
  auto* chest = chests[index].Get();
  if (!bonus || !chest || !chest->interactable || bonus->GetKeysCount() <= 0) return;
  // Turned off before the prize is worked out, so a second tap on this chest stops at the check
  // above and pays nothing.
  chest->interactable = false;
  ++_opened;
  bonus->BonusGameChestOpen();
  std::string prize;
  const ::Managers::DataSystem::Data::HorseInfoData* skin = nullptr;
  // The unlock is tried only when the next prize is a skin; if it yields none, the chest pays
  // coins instead.
  if (bonus->GetNextPrizeType() == Managers::BonusGame::BonusGamePrizeType::Skin &&
      bonus->TryUnlockNextSkin(skin) && skin) {
    SoundManager::Instance().PlayOneShot(SoundType::Chest_Skin);
    prize = Local(Horse::SkinNameKey(skin->skin), "");
  } else {
    // Drawn once and kept, so the sum credited and the sum shown are the same.
    const std::int32_t coins = bonus->GetRandomCurrencyCount();
    SoundManager::Instance().PlayOneShot(SoundType::Chest_Money);
    if (auto* currency = ManagersContainer::Instance().currencyManager.Get())
      currency->AddCurrency(coins);
    prize = fmt::format("+{}", coins);
  }
  if (auto* label = chest->transform().Find("Label"))
    if (auto* t = label->gameObject().GetComponent<Text>()) t->SetText(prize);
  if (auto* t = prizeText.Get()) t->SetText(prize);
  Refresh();
}

void BonusGameScreen::OnContinue() {
  // The flag is never cleared, so repeated taps cannot start a second load.
  if (_leaving) return;
  _leaving = true;
  if (auto* bonus = ManagersContainer::Instance().bonusGameManager.Get()) bonus->OnGameStarted();
  Ads::InterstitialLauncher::RequireInterstitialOnStart();
  Tallowmere::UI::Loading::LoadingManager::Instance().Load(Constants::SceneKeys::MainSceneName);
}

void BuildBonusGameScene(engine::Engine& e) {
  engine::render::RenderWorld::Of(e).settings = engine::render::RenderSettings{};
  engine::GameObject& cameraObject = e.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.AddComponent<engine::render::Camera>();
  Canvas& canvas = CreateCanvas(e, "BonusGameCanvas", 0, Theme::Style());
  auto& sky = CreateStretched(canvas.transform(), "Sky").AddComponent<Image>();
  sky.color = {0.30f, 0.22f, 0.50f, 1};
  sky.gradient = true;
  sky.gradientBottom = {0.95f, 0.62f, 0.38f, 1};
  sky.raycastTarget = false;
  auto& room = CreateStretched(canvas.transform(), "Room");
  room.GetComponent<Rect>()->pivot = {0.5f, 0};
  // The banner offset sits on Room, so Sky, its sibling, still fills the whole canvas.
  room.AddComponent<AdsSystem::AdsBannerOffset>();
  auto& screen = room.AddComponent<BonusGameScreen>();
  engine::Transform& r = room.transform();
  Text& title = CreateText(r, "Title", Local("bonus_game_title_text", "Bonus game"), {0.5f, 0.15f},
                           {0, 0}, {900, 160}, 110, engine::Color::White());
  title.bold = true;
  title.shadow = true;
  title.bestFit = true;
  title.maxSize = 110;
  Text& keys =
      CreateText(r, "Keys", "", {0.5f, 0.25f}, {0, 0}, {700, 90}, 64, engine::Color::White());
  keys.bold = true;
  keys.shadow = true;
  // Start reaches the widgets through these handles, so they must be filled before it runs.
  screen.keysText = &keys;
  // Names count from 1 while indices count from 0. The centres fall at x -320, 0 and 320, which
  // leaves gaps of 40 between chests 280 wide.
  for (int i = 0; i < 3; ++i) {
    Button& chest =
        CreateButton(r, fmt::format("{}{}", BonusGameScreen::kChestPrefix, i + 1),
                     Local("bonus_game_chest_text", "Open"), {0.5f, 0.45f},
                     {-320.0f + 320.0f * i, 0}, {280, 280}, Theme::kButton, Theme::kButtonBottom);
    if (auto* face = chest.GetComponent<Image>()) face->cornerRadius = 36;
    screen.chests.emplace_back(&chest);
  }
  Text& prize =
      CreateText(r, "Prize", "", {0.5f, 0.62f}, {0, 0}, {900, 110}, 80, engine::Color::White());
  prize.bold = true;
  prize.shadow = true;
  prize.bestFit = true;
  prize.maxSize = 80;
  screen.prizeText = &prize;
  screen.continueButton =
      &CreateButton(r, BonusGameScreen::kContinue, Local("bonus_game_continue_text", "Continue"),
                    {0.5f, 0.8f}, {0, 0}, {600, 150}, Theme::kGreen, Theme::kGreenBottom);
}

}  // namespace Game::MainGame
