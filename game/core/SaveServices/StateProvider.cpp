/*
 * Holds the one save document in memory and hands its records out by type name. The first lookup
 * or registration loads it through LocalSaveProvider, or starts an empty one when the load gives
 * none. Save only sets _unsaved; the frame's end and the Flush calls lead to Write, which alone
 * stores the document and clears the mark or turns it into WriteFailed.
 */
#include "game/core/SaveServices/StateProvider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/SaveServices/LocalSaveProvider.h"

namespace Tallowmere::SaveServices {

void StateProvider::Awake() {
  if (!gameObject().parent()) engine().DontDestroyOnLoad(gameObject());
  engine().frameEnded.Subscribe(*this, [this] {
    if (_unsaved == Unsaved::Changes) Write();
  });
}

void StateProvider::OnDestroy() {
  Flush();
}

void StateProvider::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) Flush();
}

void StateProvider::OnApplicationPause(bool paused) {
  if (paused) Flush();
}

void StateProvider::OnApplicationQuit() {
  Flush();
  // The base call clears the cached instance, so the flush comes before it.
  Singleton::OnApplicationQuit();
}

void StateProvider::EnsureLoaded() {
  if (_saveData) return;
  // The load reads with _types, so a manager adds its record type before it asks for its record.
  _saveData = LocalSaveProvider::LoadSave(_types, &_damageKeptAs);
  if (!_saveData) {
    _saveData = std::make_unique<SaveData>();
    Save(false);
  }
}

bool StateProvider::TryGetRecord(const std::string& type, std::shared_ptr<IState>& state) {
  EnsureLoaded();
  state = _saveData->States.Find(type);
  return state != nullptr;
}

void StateProvider::RecordOfAnotherType(const std::string& type, const std::string& expected) {
  // Until its manager registers its own record the document holds this one, so the file on
  // disk (read at the start, or written since) still has it.
  KeepBeforeReset("The record saved for " + type + " is not a " + expected +
                      "; the manager starts from its defaults",
                  engine::LogLevel::Error);
}

void StateProvider::KeepBeforeReset(const std::string& why, engine::LogLevel level) {
  // An empty name means no copy is known, so a call that yields no name lets the next one try
  // again.
  if (_damageKeptAs.empty())
    _damageKeptAs = LocalSaveProvider::KeepDamagedCopy(why, level);
  else
    engine::Log::Write(level,
                       "[SaveSystem] " + why + " (the old file is kept as " + _damageKeptAs + ")");
}

void StateProvider::RegisterState(const std::string& type, std::shared_ptr<IState> state) {
  if (!state) {
    engine::Log::Warning("Save was not created. State name: ," + type);
    return;
  }
  // Loading first keeps the file's other records in the document; the next write replaces the
  // whole file.
  EnsureLoaded();
  _saveData->States.Set(type, std::move(state));
}

void StateProvider::Save(bool /*sendToServer: no remote store exists*/) {
  if (!_saveData) _saveData = std::make_unique<SaveData>();
  _unsaved = Unsaved::Changes;
}

bool StateProvider::Flush() {
  return _unsaved == Unsaved::None || Write();
}

bool StateProvider::Write() {
  // The document exists here: both callers need _unsaved set, and Save makes a document before
  // setting it.
  const bool written = LocalSaveProvider::SaveObjectToJson(*_saveData, _types);
  _unsaved = written ? Unsaved::None : Unsaved::WriteFailed;
  return written;
}

void StateProvider::DeleteSaves() {
  LocalSaveProvider::RemoveSaves();
  // Without this, the frame's end or a Flush would write the deleted file again.
  _unsaved = Unsaved::None;
}

}  // namespace Tallowmere::SaveServices
