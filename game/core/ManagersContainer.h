/*
 * Gives game code one global access point to the managers: each public handle is assigned from
 * outside, and a getter resolves it to a raw pointer at the moment of the call. The managers are
 * only forward-declared, which keeps their headers out of this one, so a caller that uses a
 * returned pointer must include that manager's own header. Nothing here creates a manager or
 * checks that its handle was set.
 */
#pragma once
// Hands out the eight saved managers. The references are set where the container is built
// (the start-up scene); the container keeps its object through scene changes.
#include "engine/core/Object.h"
#include "game/core/Singleton.h"

namespace Managers::LevelsSystem {
class LevelManager;
}
namespace Managers::SkinSystem {
class SkinsManager;
class UniqueSkinManager;
}  // namespace Managers::SkinSystem
namespace Tallowmere::Managers::CurrencySystem {
// Sits in Tallowmere::Managers, not in the global Managers of its neighbours.
class CurrencyManager;
}
namespace Managers::BonusGame {
class BonusGameManager;
}
namespace Managers::ScreenshotsSystem {
class ScreenshotManager;
}
namespace Managers::DailyQuestSystem {
class DailyQuestsManager;
}
namespace UpgradeSystem {
class UpgradeManager;
}

namespace Managers {

class ManagersContainer : public Utilities::Singleton<ManagersContainer> {
 public:
  engine::Handle<LevelsSystem::LevelManager> levelManager;
  engine::Handle<SkinSystem::SkinsManager> skinsManager;
  engine::Handle<::Tallowmere::Managers::CurrencySystem::CurrencyManager> currencyManager;
  engine::Handle<BonusGame::BonusGameManager> bonusGameManager;
  engine::Handle<ScreenshotsSystem::ScreenshotManager> screenshotManager;
  engine::Handle<DailyQuestSystem::DailyQuestsManager> dailyQuestsManager;
  engine::Handle<::UpgradeSystem::UpgradeManager> upgradeManager;
  engine::Handle<SkinSystem::UniqueSkinManager> uniqueSkinManager;

  LevelsSystem::LevelManager* GetLevelManager() const { return levelManager.Get(); }
  SkinSystem::SkinsManager* GetSkinsManager() const { return skinsManager.Get(); }
  ::Tallowmere::Managers::CurrencySystem::CurrencyManager* GetCurrencyManager() const {
    return currencyManager.Get();
  }
  BonusGame::BonusGameManager* GetBonusGameManager() const { return bonusGameManager.Get(); }
  ScreenshotsSystem::ScreenshotManager* GetScreenshotManager() const {
    return screenshotManager.Get();
  }
  // Singular in the getter, plural in the field: a search for one name misses the other.
  DailyQuestSystem::DailyQuestsManager* GetDailyQuestManager() const {
    return dailyQuestsManager.Get();
  }
  ::UpgradeSystem::UpgradeManager* GetUpgradeManager() const { return upgradeManager.Get(); }
  SkinSystem::UniqueSkinManager* GetUniqueSkinManager() const { return uniqueSkinManager.Get(); }

  // Replaces the base hook, so the definition has to call Singleton::OnEnable() itself.
  void OnEnable() override;
};

}  // namespace Managers
