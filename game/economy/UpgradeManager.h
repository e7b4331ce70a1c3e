#pragma once
// Jump-power steps bought, and the jump-power bonus they give.
#include <cstdint>
#include <memory>

#include "engine/core/Event.h"
#include "game/core/DataSystem/Data/Upgrades.h"
#include "game/core/SaveServices/StateManager.h"
#include "game/economy/UpgradeState.h"

namespace UpgradeSystem {

class UpgradeManager : public Tallowmere::SaveServices::StateManager<UpgradeState> {
 public:
  using JumpPowerUpgradeData = Managers::DataSystem::Data::Upgrades::JumpPowerUpgradeData;
  using UpgradeData = Managers::DataSystem::Data::Upgrades::UpgradeData;

  engine::Event<> UpgradedEvent;

  // The saved state is set up (a level below 0 is damage: the file is kept aside and the level
  // starts again at 0), then the catalogue record is taken.
  void Awake() override;
  void CreateNewState() override { State = UpgradeState{}; }

  std::int32_t GetJumpPowerLevel() const { return State.JumpPowerLevel; }
  const JumpPowerUpgradeData& GetJumpPowerUpgradeData() const { return *_jumpPowerUpgradeData; }
  // The next step, or null when every step is bought.
  const UpgradeData* GetCurrentJumpPowerUpgrade() const;
  // bonusEveryLevel for every step bought; 0 at level 0 or below.
  std::int32_t GetCurrentJumpPowerUpgradeValue() const;
  // One step on, saved and announced; the caller has taken the payment. Refused (false, a
  // warning) when every step is bought, so a payment that lands twice cannot pass the last step.
  bool UpgradeJumpPower();

  // Tests and tools may give the steps directly.
  void SetJumpPowerUpgradeData(std::shared_ptr<const JumpPowerUpgradeData> data) {
    _jumpPowerUpgradeData = std::move(data);
  }

 private:
  std::shared_ptr<const JumpPowerUpgradeData> _jumpPowerUpgradeData =
      std::make_shared<JumpPowerUpgradeData>();
};

}  // namespace UpgradeSystem
