/*
 * Reacts to the game's start, victory and game-over events by showing and hiding windows, and
 * feeds the level's progress to the in-level window. Init must come before Subscribe, because it
 * stores the progress source that Subscribe listens to. Victory and defeat may each wait for
 * another window to close first, through a callback set on that window. Both outcomes end by
 * dropping the subscriptions, so a continued game needs Subscribe again.
 */
#include "game/maingame/MainGameWindowsController.h"

#include "game/core/EventsContainer.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/LevelManager.h"
#include "game/economy/UniqueSkinManager.h"
#include "game/maingame/LevelWindows.h"
#include "game/maingame/MainGameProgress.h"
#include "game/menus/MainMenuWindow.h"
#include "game/menus/UniqueSkinWindow.h"
#include "game/sound/SoundManager.h"
#include "game/startup/Constants.h"

namespace Game::MainGame {

using Managers::ManagersContainer;

void MainGameWindowsController::Init(
    const Managers::DataSystem::Data::LevelInformationData& levelInformation,
    MainGameProgress* progress) {
  _progressSource = progress;
  if (auto* hud = hudWindow.Get()) hud->ForceShowWindow();
  if (auto* w = mainGameWindow.Get()) w->UpdateLevelText();
  auto& prefs = engine().prefs();
  // The very first level of an installation starts straight away.
  if (prefs.GetInt(Constants::PrefsKeys::FIRST_PLAY, 1) == 1) {
    // Cleared before the early return, so the next Init goes on to the menu. A missing key reads
    // as 1 and counts as a first play.
    prefs.SetInt(Constants::PrefsKeys::FIRST_PLAY, 0);
    return;
  }
  ShowMainMenu(levelInformation);
  auto* levels = ManagersContainer::Instance().levelManager.Get();
  // Level numbers start at 0, so 1 is the second level.
  if (levels && levels->State.CurrentLevel == 1) ShowUpgradeTutorial();
}

void MainGameWindowsController::ShowMainMenu(
    const Managers::DataSystem::Data::LevelInformationData& levelInformation) {
  // Comes before the window check: the music starts even when there is no menu window to show.
  SoundManager::Instance().StartBackMusic();
  auto* menu = mainMenuWindow.Get();
  if (!menu) return;
  menu->ForceShowWindow();
  menu->SetLocationProgress(levelInformation.GetLocationData().GetLevelsCount(),
                            levelInformation.GetIndexInLocation());
}

void MainGameWindowsController::ShowUpgradeTutorial() {
  auto* tutorial = tutorialUpgradeWindow.Get();
  if (!tutorial || engine().prefs().GetInt(Constants::PrefsKeys::TUTORIAL_UPGRADE, 1) != 1) return;
  if (tutorial->Init()) tutorial->ForceShowWindow();
}

void MainGameWindowsController::Subscribe() {
  // Every respawn lets go of the progress and takes it again.
  if (auto* progress = _progressSource.Get(); progress && !_progressSub.IsActive())
    _progressSub = engine::ScopedSubscription(progress->ProgressChangedEvent, *this,
                                              [this](float p) { OnProgressChange(p); });
  // The three hub subscriptions are taken and released together, so the first one stands for them
  // all. Without this check a second call would replace them needlessly.
  if (_startSub.IsActive()) return;
  auto& hub = Managers::EventsContainer::Instance();
  _startSub = engine::ScopedSubscription(hub.StartGameEvent, *this, [this] { OnGameStart(); });
  _victorySub =
      engine::ScopedSubscription(hub.GameVictoryEvent, *this, [this] { OnGameVictory(); });
  _overSub = engine::ScopedSubscription(hub.GameOverEvent, *this, [this] { OnGameOver(); });
}

void MainGameWindowsController::Unsubscribe() {
  _progressSub.Reset();
  _startSub.Reset();
  _victorySub.Reset();
  _overSub.Reset();
}

void MainGameWindowsController::OnGameStart() {
  if (auto* w = mainGameWindow.Get()) w->ShowWindow();
  if (auto* menu = mainMenuWindow.Get()) menu->HideWindow();
}

void MainGameWindowsController::OnProgressChange(float progress) {
  // The source does not cap its value: 1.02 is stored and shown as 1.
  _progress = progress < 1 ? progress : 1;
  if (auto* w = mainGameWindow.Get()) w->SetLevelProgress(_progress);
}

void MainGameWindowsController::OnGameVictory() {
  // Fills the bar whatever value arrived last.
  OnProgressChange(1);
  SoundManager::Instance().PlayOneShot(SoundType::Finish);
  if (!TryShowUniqueSkinWindow()) ShowVictoryWindow();
  Unsubscribe();
}

bool MainGameWindowsController::TryShowUniqueSkinWindow() {
  auto* unique = ManagersContainer::Instance().uniqueSkinManager.Get();
  auto* window = uniqueSkinWindow.Get();
  if (!unique || !window || !unique->IsReadyToAddProgress()) return false;
  // Progress is added before the window reads the previous and current values, so it can show the
  // step just gained.
  unique->AddProgress();
  unique->ResetCounter();
  Managers::ShopManager::Skin skin{};
  unique->TryGetNextSkin(skin);
  // The victory window has to wait until the skin window hides; the caller shows it directly only
  // when this method returns false.
  window->WindowHideDelegate = [this] { ShowVictoryWindow(); };
  window->ShowWindow(unique->PreviousProgressValue(), unique->CurrentProgressValue(), skin,
                     unique->IsReadyToUnlockSkin());
  return true;
}

void MainGameWindowsController::ShowVictoryWindow() {
  // Drops the callback so that hiding the skin window at some later time does not bring up the
  // victory window again.
  if (auto* window = uniqueSkinWindow.Get()) window->WindowHideDelegate = nullptr;
  if (auto* v = victoryWindow.Get()) v->ShowWindow();
}

void MainGameWindowsController::OnGameOver() {
  if (auto* extra = extraLifeWindow.Get()) {
    // Defeat is put off until the offer reports its closing; without an offer window it follows at
    // once.
    extra->CloseWindowDelegate = [this] { ShowDefeat(); };
    extra->ShowWindow();
  } else {
    ShowDefeat();
  }
  Unsubscribe();
}

void MainGameWindowsController::ShowDefeat() {
  SoundManager::Instance().PlayOneShot(SoundType::Defeat);
  if (auto* d = defeatWindow.Get()) d->ShowWindow();
  // Raised even if there is no defeat window, so listeners still learn that the level is lost.
  DefeatShownEvent.Raise();
}

}  // namespace Game::MainGame
