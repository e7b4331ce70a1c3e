/*
 * Relays game-wide moments to subscribers: scene-load events arrive through the subscriptions made
 * in Start, while StartGame, GameWin and GameOver are called directly. A win or defeat is reported
 * to analytics before its event is raised, so a handler that moves on to another level cannot
 * change the number sent.
 */
#include "game/core/EventsContainer.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/core/ManagersContainer.h"
#include "game/device/TLFirebaseAnalytics.h"
#include "game/economy/LevelManager.h"
#include "game/startup/LoadingManager.h"

namespace Managers {

void EventsContainer::Start() {
  // Both objects outlive scene changes; the subscription lasts as long as this hub.
  auto& loading = Tallowmere::UI::Loading::LoadingManager::Instance();
  loading.LoadLevelEvent.Subscribe(*this, [this] { OnLevelLoad(); });
  loading.LoadFinishEvent.Subscribe(*this, [this] { OnLevelLoadFinish(); });
}

void EventsContainer::StartGame() {
  if (StartGameEvent.HasSubscribers()) StartGameEvent.Raise();
}

// `format` is checked only at run time and takes the current level as {0}: at level 7,
// "Defeat_{0}" is sent as Defeat_7.
void EventsContainer::SendLevelEvent(const char* format) {
  if (!Utilities::Singleton<TLFirebaseAnalytics>::IsAwake()) return;
  auto* levels = ManagersContainer::Instance().levelManager.Get();
  // Only the report is dropped here; the caller still raises its event.
  if (!levels) {
    engine::Log::Error("[EventsContainer] No level manager: the level event is not sent");
    return;
  }
  TLFirebaseAnalytics::Instance().SendLogString(
      fmt::format(fmt::runtime(format), levels->State.CurrentLevel));
}

void EventsContainer::GameWin() {
  SendLevelEvent("CompleteLevel_{0}");
  if (GameVictoryEvent.HasSubscribers()) GameVictoryEvent.Raise();
}

void EventsContainer::GameOver() {
  SendLevelEvent("Defeat_{0}");
  if (GameOverEvent.HasSubscribers()) GameOverEvent.Raise();
}

void EventsContainer::OnLevelLoad() {
  if (LevelLoadEvent.HasSubscribers()) LevelLoadEvent.Raise();
}

void EventsContainer::OnLevelLoadFinish() {
  if (LevelLoadFinishEvent.HasSubscribers()) LevelLoadFinishEvent.Raise();
}

}  // namespace Managers
