#pragma once
// The index of the level to play next. (Saving arrives with the save system.)
#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace Managers::LevelsSystem {

struct LevelManagerState {
  int CurrentLevel = 0;  // zero-based; the player sees CurrentLevel + 1
};

class LevelManager : public engine::Component {
 public:
  LevelManagerState State;
  engine::Event<> LevelUpdatedEven;
};

}  // namespace Managers::LevelsSystem
