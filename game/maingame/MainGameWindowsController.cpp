#include "game/maingame/MainGameWindowsController.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/ads/AdsService.h"
#include "game/core/EventsContainer.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/LevelManager.h"
#include "game/localization/TLocalizationManager.h"
#include "game/maingame/MainGameProgress.h"
#include "game/startup/Constants.h"
#include "game/startup/LoadingManager.h"

namespace Game::MainGame {

using Managers::ManagersContainer;

void MainGameWindowsController::Init(
    const Managers::DataSystem::Data::LevelInformationData& /*levelInformation*/,
    MainGameProgress* progress) {
  _progressSource = progress;
  auto* levels = ManagersContainer::Instance().levelManager.Get();
  const std::int64_t shown =
      levels ? Managers::LevelsSystem::LevelManager::ShownNumber(levels->State.CurrentLevel) : 1;
  std::string format = TTools::TLocalizationManager::Instance().GetLocalText("level_value_text");
  if (format.empty()) format = "{0}";
  try {
    _levelText = fmt::format(fmt::runtime(format), shown);
  } catch (const fmt::format_error&) {
    _levelText = std::to_string(shown);
  }
}

int MainGameWindowsController::coins() const {
  auto* currency = ManagersContainer::Instance().currencyManager.Get();
  return currency ? currency->CurrencyCount() : 0;
}

void MainGameWindowsController::Subscribe() {
  // Every respawn lets go of the progress and takes it again.
  if (auto* progress = _progressSource.Get(); progress && !_progressSub.IsActive())
    _progressSub = engine::ScopedSubscription(progress->ProgressChangedEvent, *this,
                                              [this](float p) { _progress = p < 1 ? p : 1; });
  if (_startSub.IsActive()) return;
  auto& hub = Managers::EventsContainer::Instance();
  _startSub = engine::ScopedSubscription(hub.StartGameEvent, *this, [this] { OnGameStart(); });
  _victorySub =
      engine::ScopedSubscription(hub.GameVictoryEvent, *this, [this] { OnGameVictory(); });
  _overSub = engine::ScopedSubscription(hub.GameOverEvent, *this, [this] { OnGameOver(); });
}

void MainGameWindowsController::Unsubscribe() {
  // The level's end is still shown after the controller lets go of the horse, so only the
  // progress is released here; the hub's events end with this controller.
  _progressSub.Reset();
}

void MainGameWindowsController::OnGameVictory() {
  if (!_resultText.empty()) return;
  _progress = 1;
  _resultText = TTools::TLocalizationManager::Instance().GetLocalText("victory_text");
  if (_resultText.empty()) _resultText = "Victory!";
  StartCoroutine(LoadNextAfterPause());
}

void MainGameWindowsController::OnGameOver() {
  if (!_resultText.empty()) return;
  _resultText = TTools::TLocalizationManager::Instance().GetLocalText("defeat_text");
  if (_resultText.empty()) _resultText = "Defeat";
  StartCoroutine(LoadNextAfterPause());
}

engine::Routine MainGameWindowsController::LoadNextAfterPause() {
  co_await engine::WaitForSecondsRealtime(kPauseBeforeNextLoad);
  // The level manager has already moved on after a victory; a defeat replays the same level.
  // Between two levels an interstitial may show, as the pacing allows.
  Ads::InterstitialLauncher::RequireInterstitialOnStart();
  Tallowmere::UI::Loading::LoadingManager::Instance().Load(Constants::SceneKeys::MainSceneName);
}

}  // namespace Game::MainGame
