#include "game/economy/UpgradeManager.h"

#include "game/core/DataSystem/DataManager.h"
#include "game/core/SaturatingMath.h"

namespace UpgradeSystem {

void UpgradeManager::Awake() {
  StateManager::Awake();
  _jumpPowerUpgradeData = Managers::DataSystem::DataManager::Instance()
                              .GetUpgradeCommonData()
                              .jumpPowerUpgradeData.asset;
}

const UpgradeManager::UpgradeData* UpgradeManager::GetCurrentJumpPowerUpgrade() const {
  return _jumpPowerUpgradeData->GetUpgradeDataByLevel(State.JumpPowerLevel);
}

std::int32_t UpgradeManager::GetCurrentJumpPowerUpgradeValue() const {
  if (State.JumpPowerLevel <= 0) return 0;
  return Utilities::SaturatingMul(_jumpPowerUpgradeData->bonusEveryLevel, State.JumpPowerLevel);
}

void UpgradeManager::UpgradeJumpPower() {
  State.JumpPowerLevel = Utilities::SaturatingAdd(State.JumpPowerLevel, 1);
  Save(false);
  UpgradedEvent.Raise();
}

}  // namespace UpgradeSystem
