/*
 * Counts the jump-power steps bought and turns that count into a bonus. The saved level also
 * selects the next step in the catalogue record, and a null answer from that lookup is what makes
 * UpgradeJumpPower refuse. The bonus is worked out from the level at each call, so the level is
 * all that is saved.
 */
#include "game/economy/UpgradeManager.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/core/DataSystem/DataManager.h"
#include "game/core/SaturatingMath.h"

namespace UpgradeSystem {

void UpgradeManager::Awake() {
  StateManager::Awake();
  if (State.JumpPowerLevel < 0) {
    if (auto* provider = _stateProvider.Get())
      provider->KeepBeforeReset(
          fmt::format("The saved jump-power level {} lies below 0; it starts again at 0",
                      State.JumpPowerLevel),
          engine::LogLevel::Error);
    // Reset only after the report, which prints the damaged level.
    State.JumpPowerLevel = 0;
    Save(false);
  }
  _jumpPowerUpgradeData = Managers::DataSystem::DataManager::Instance()
                              .GetUpgradeCommonData()
                              .jumpPowerUpgradeData.asset;
}

const UpgradeManager::UpgradeData* UpgradeManager::GetCurrentJumpPowerUpgrade() const {
  return _jumpPowerUpgradeData->GetUpgradeDataByLevel(State.JumpPowerLevel);
}

std::int32_t UpgradeManager::GetCurrentJumpPowerUpgradeValue() const {
  if (State.JumpPowerLevel <= 0) return 0;
  // With bonusEveryLevel at 5, level 3 gives 15; a product too large for the type stops at its
  // limit instead of wrapping.
  return Utilities::SaturatingMul(_jumpPowerUpgradeData->bonusEveryLevel, State.JumpPowerLevel);
}

bool UpgradeManager::UpgradeJumpPower() {
  if (!GetCurrentJumpPowerUpgrade()) {
    engine::Log::Warning(fmt::format(
        "[UpgradeManager] Every jump-power step is bought (level {} of {}); no further upgrade",
        State.JumpPowerLevel, _jumpPowerUpgradeData->UpgradesCount()));
    return false;
  }
  State.JumpPowerLevel = Utilities::SaturatingAdd(State.JumpPowerLevel, 1);
  Save(false);
  UpgradedEvent.Raise();
  return true;
}

}  // namespace UpgradeSystem
