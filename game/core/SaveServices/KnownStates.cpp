// The saved records of the game. A record type missing here cannot be read back from the file.
#include "game/core/GameSettings/GameSettingsState.h"
#include "game/core/SaveServices/StateTypeRegistry.h"
#include "game/economy/BonusGameState.h"
#include "game/economy/CurrencyManagerState.h"
#include "game/economy/LevelManagerState.h"
#include "game/economy/ScreenshotState.h"
#include "game/economy/SkinsState.h"
#include "game/economy/UpgradeState.h"
#include "game/quests/DailyQuestState.h"

namespace Tallowmere::SaveServices {

// Built on the first call: C++ initialises a function-local static once, even with concurrent
// callers, and later calls return the same const object. Saving depends on this list as well,
// since WriteSaveDocument leaves out a record whose type it cannot find in the registry it is
// given.
const StateTypeRegistry& StateTypeRegistry::Known() {
  static const StateTypeRegistry known = [] {
    StateTypeRegistry r;
    // The order of records in the file comes from SaveData, not from this list.
    r.Add<Managers::GameSettingsSystem::GameSettingsState>();
    r.Add<Managers::CurrencySystem::CurrencyManagerState>();
    r.Add<::Managers::LevelsSystem::LevelManagerState>();
    r.Add<::Managers::SkinSystem::SkinsState>();
    r.Add<::Managers::SkinSystem::UniqueSkinState>();
    r.Add<::UpgradeSystem::UpgradeState>();
    r.Add<::Managers::BonusGame::BonusGameState>();
    r.Add<::Managers::ScreenshotsSystem::ScreenshotState>();
    r.Add<::Managers::DailyQuestSystem::DailyQuestState>();
    return r;
  }();
  return known;
}

}  // namespace Tallowmere::SaveServices
