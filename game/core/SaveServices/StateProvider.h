#pragma once
// Loads the save document on first demand, hands out the records and rewrites the whole
// document on every save. The document lives for the whole run, so the provider keeps its
// object through scene changes.
#include <memory>
#include <string>

#include "game/core/SaveServices/IStateProvider.h"
#include "game/core/SaveServices/SaveData.h"
#include "game/core/SaveServices/StateTypeRegistry.h"
#include "game/core/Singleton.h"

namespace Tallowmere::SaveServices {

class StateProvider : public Utilities::Singleton<StateProvider>, public IStateProvider {
 public:
  void Awake() override;

  void RegisterState(const std::string& type, std::shared_ptr<IState> state) override;
  void Save(bool sendToServer) override;
  // Deletes the file; the records in memory stay.
  void DeleteSaves();

  // The record types this provider reads and writes (the game's, plus any a manager adds).
  StateTypeRegistry& types() { return _types; }
  // Null until the first demand.
  const SaveData* saveData() const { return _saveData.get(); }

 protected:
  bool TryGetRecord(const std::string& type, std::shared_ptr<IState>& state) override;

 private:
  void EnsureLoaded();

  std::unique_ptr<SaveData> _saveData;
  StateTypeRegistry _types = StateTypeRegistry::Known();
};

}  // namespace Tallowmere::SaveServices
