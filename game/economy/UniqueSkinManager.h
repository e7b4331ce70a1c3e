#pragma once
// The unique-skin track: every few won levels the progress toward the next prize skin grows.
// So far only the saved record and its fresh state (the catalogue's prize list); the progress
// steps, the prize and the victory count arrive with the skins work.
#include <memory>

#include "game/core/DataSystem/Data/GameData.h"
#include "game/core/SaveServices/StateManager.h"
#include "game/economy/SkinsState.h"

namespace Managers::SkinSystem {

class UniqueSkinManager : public Tallowmere::SaveServices::StateManager<UniqueSkinState> {
 public:
  // Takes the catalogue record before the saved state is set up.
  void Awake() override;
  void CreateNewState() override { State = UniqueSkinState(_data->prizeSkinData); }

 private:
  std::shared_ptr<const DataSystem::Data::UniqueSkinData> _data =
      std::make_shared<DataSystem::Data::UniqueSkinData>();
};

}  // namespace Managers::SkinSystem
