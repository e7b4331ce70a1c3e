#pragma once
// Loads the save document on first demand, hands out the records and rewrites the whole
// document when it changed. A save marks the document changed; it is written once, when the
// frame ends, however many changes the frame made, so no frame pays for more than one flushed
// write and a crash loses at most the frame in progress. Losing focus, pausing, quitting and the
// provider's destruction write what is still unsaved at once; code that runs outside a frame
// (tools, tests) calls Flush. The document lives for the whole run, so the provider keeps its
// object through scene changes.
#include <memory>
#include <string>

#include "engine/core/Log.h"

#include "game/core/SaveServices/IStateProvider.h"
#include "game/core/SaveServices/SaveData.h"
#include "game/core/SaveServices/StateTypeRegistry.h"
#include "game/core/Singleton.h"

namespace Tallowmere::SaveServices {

class StateProvider : public Utilities::Singleton<StateProvider>, public IStateProvider {
 public:
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void RegisterState(const std::string& type, std::shared_ptr<IState> state) override;
  // Marks the document changed: it is written when the frame ends.
  void Save(bool sendToServer) override;
  // Writes the document now if anything is unsaved (a change, or a write that failed); true
  // when the file holds the document.
  bool Flush();
  bool HasUnsavedChanges() const { return _unsaved != Unsaved::None; }
  // Deletes the file; the records in memory stay, and changes not yet written are dropped.
  void DeleteSaves();

  // A manager found its loaded record unusable and is about to reset it: the file as it is on
  // disk is kept aside first (once per load) and `why` logged at `level`.
  void KeepBeforeReset(const std::string& why, engine::LogLevel level = engine::LogLevel::Warning);

  // The record types this provider reads and writes (the game's, plus any a manager adds).
  StateTypeRegistry& types() { return _types; }
  // Null until the first demand.
  const SaveData* saveData() const { return _saveData.get(); }

 protected:
  bool TryGetRecord(const std::string& type, std::shared_ptr<IState>& state) override;
  void RecordOfAnotherType(const std::string& type, const std::string& expected) override;

 private:
  // A failed write is retried with the next change or the next Flush, not every frame: the
  // disk that refused it would refuse it again, and each refusal is logged.
  enum class Unsaved { None, Changes, WriteFailed };

  void EnsureLoaded();
  bool Write();

  std::unique_ptr<SaveData> _saveData;
  // Where the loaded file's damage was kept ("" while none was found): one copy per load.
  std::string _damageKeptAs;
  StateTypeRegistry _types = StateTypeRegistry::Known();
  Unsaved _unsaved = Unsaved::None;
};

}  // namespace Tallowmere::SaveServices
