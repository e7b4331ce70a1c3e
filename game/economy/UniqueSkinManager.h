#pragma once
// The unique-skin track: every few won levels the progress toward the next prize skin grows by a
// fixed step; at 100 % the prize can be taken (it is owned and equipped) or passed up (it goes to
// the end of the list). Every change is saved when it is made. A prize the horse catalogue lacks
// or has withdrawn is dropped from the list on creation, the others kept.
#include <cstdint>
#include <memory>

#include "engine/core/Event.h"
#include "game/core/DataSystem/Data/GameData.h"
#include "game/core/SaveServices/StateManager.h"
#include "game/economy/SkinsState.h"

namespace Managers::SkinSystem {

class SkinsManager;

class UniqueSkinManager : public Tallowmere::SaveServices::StateManager<UniqueSkinState> {
 public:
  using UniqueSkinData = DataSystem::Data::UniqueSkinData;

  // Takes the skins manager and the catalogue record, sets up the saved state, then checks it.
  void Awake() override;
  // Counts victories from here on.
  void Start() override;
  void CreateNewState() override { State = UniqueSkinState(_data->prizeSkinData); }

  std::int32_t CurrentProgressValue() const { return State.currentProgressInPercent; }
  // The progress before the last AddProgress (the bar animates from it).
  std::int32_t PreviousProgressValue() const { return _previousProgressValue; }

  // A next prize exists and enough levels were won since progress was last added.
  bool IsReadyToAddProgress() const;
  // One step of progress, at most to 100.
  void AddProgress();
  // A won level (on every victory).
  void AddLevelCounter();
  void ResetCounter();
  void ResetProgress();
  // The next prize goes to the end of the list (passed up).
  void SkipNextSkin();
  bool IsReadyToUnlockSkin() const { return State.currentProgressInPercent >= 100; }
  // False with Skin::Default when no prize is left.
  bool TryGetNextSkin(Skin& lockedSkin) const;
  // The next prize is owned and equipped (equipped only, when the player owns it already) and
  // leaves the list; progress and counter restart. False when no prize is left or it could not
  // be given.
  bool TryUnlockNextSkin(Skin& skinData);

  const UniqueSkinData& GetData() const { return *_data; }
  // Tests and tools may give the catalogue record directly.
  void SetData(std::shared_ptr<const UniqueSkinData> data) { _data = std::move(data); }

 private:
  void ValidateState();

  engine::Handle<SkinsManager> _skinsManager;
  std::shared_ptr<const UniqueSkinData> _data = std::make_shared<UniqueSkinData>();
  std::int32_t _previousProgressValue = 0;
  engine::ScopedSubscription _victorySubscription;
};

}  // namespace Managers::SkinSystem
