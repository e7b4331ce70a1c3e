#pragma once
// Holds the last photo of the horse for the victory window. Its record has no fields; it exists
// so the manager has its entry in the save file. (The photo itself arrives with the camera.)
#include "game/core/SaveServices/StateManager.h"
#include "game/economy/ScreenshotState.h"

namespace Managers::ScreenshotsSystem {

class ScreenshotManager : public Tallowmere::SaveServices::StateManager<ScreenshotState> {
 public:
  void CreateNewState() override { State = ScreenshotState{}; }
};

}  // namespace Managers::ScreenshotsSystem
