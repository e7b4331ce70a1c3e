#pragma once
// The level's screens. For now a plain HUD: the level number, the progress along the track and
// the coins, and a short word at the end of the level; the full windows come with the menus.
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/core/DataSystem/Data/LevelsResources.h"

namespace Game::MainGame {

class MainGameProgress;

class MainGameWindowsController : public engine::Component {
 public:
  static constexpr double kPauseBeforeNextLoad = 1.5;  // real seconds after the level's end

  void Init(const Managers::DataSystem::Data::LevelInformationData& levelInformation,
            MainGameProgress* progress);
  void Subscribe();
  void Unsubscribe();

  // What the HUD shows.
  const std::string& levelText() const { return _levelText; }
  float progress() const { return _progress; }
  int coins() const;
  const std::string& resultText() const { return _resultText; }
  bool started() const { return _started; }

 private:
  void OnGameStart() { _started = true; }
  void OnGameVictory();
  void OnGameOver();
  engine::Routine LoadNextAfterPause();

  engine::Handle<MainGameProgress> _progressSource;
  std::string _levelText;
  std::string _resultText;
  float _progress = 0;
  bool _started = false;
  engine::ScopedSubscription _progressSub, _startSub, _victorySub, _overSub;
};

}  // namespace Game::MainGame
