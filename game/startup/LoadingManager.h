#pragma once
// Every scene change after start-up goes through here. (The loading scene and its timed bar
// arrive with the scene flow; for now the manager carries its two events.)
#include "engine/core/Event.h"
#include "game/core/Singleton.h"

namespace Tallowmere::UI::Loading {

class LoadingManager : public Utilities::Singleton<LoadingManager> {
 public:
  static constexpr const char* LoadSceneName = "Load";

  engine::Event<> LoadLevelEvent;   // the background load of the next scene starts
  engine::Event<> LoadFinishEvent;  // the next scene has replaced the loading scene
};

}  // namespace Tallowmere::UI::Loading
