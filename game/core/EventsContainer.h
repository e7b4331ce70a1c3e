#pragma once
#include "engine/core/Event.h"
#include "game/core/Singleton.h"

namespace Managers {

// The game-wide events: a level starts, is won or lost, and scene loads begin and end.
class EventsContainer : public Utilities::Singleton<EventsContainer> {
 public:
  engine::Event<> StartGameEvent;
  engine::Event<> GameVictoryEvent;
  engine::Event<> GameOverEvent;
  engine::Event<> LevelLoadEvent;
  engine::Event<> LevelLoadFinishEvent;

  void StartGame();
  // Reports the win to analytics (when awake) with the level just won, then raises the event.
  void GameWin();
  void GameOver();

  void Start() override;

 private:
  void OnLevelLoad();
  void OnLevelLoadFinish();
  void SendLevelEvent(const char* format);
};

}  // namespace Managers
