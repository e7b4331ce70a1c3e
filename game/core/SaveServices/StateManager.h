#pragma once
// Base of every manager with saved data. On creation it takes its record from the save document
// (keyed by the manager's full type name) or builds a new one, registers it and saves. The
// document refers to the manager's own record, so every write carries its current values; the
// saves of a frame are written together when it ends (StateProvider).
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/SaveServices/StateProvider.h"

namespace Tallowmere::SaveServices {

// "Managers.LevelsSystem.LevelManager" for the dynamic type of an object.
std::string RuntimeTypeName(const std::type_info& type);

template <class T>
class StateManager : public engine::Component {
  // Declared first: State refers to it.
  std::shared_ptr<T> _stateRecord = std::make_shared<T>();

 public:
  StateManager() : State(*_stateRecord) {}

  T& State;

  // The on-creation step; overriders call it first.
  void Awake() override {
    _stateProvider = &StateProvider::Instance();
    Setup();
  }

  // The manager builds its default record into State.
  virtual void CreateNewState() = 0;

  void Save(bool sendToServer = false) {
    if (!_stateProvider) {
      // The provider went away (its object was destroyed): a new one loads the file, which
      // holds everything saved so far, and takes this record again.
      engine::Log::Error("[SaveSystem] The state provider is gone; reconnecting " + TypeKey());
      _stateProvider = &StateProvider::Instance();
      _stateProvider->RegisterState(TypeKey(), _stateRecord);
    }
    _stateProvider->Save(sendToServer);
  }

  const std::string& TypeKey() const {
    if (_typeKey.empty()) _typeKey = RuntimeTypeName(typeid(*this));
    return _typeKey;
  }

 protected:
  void Setup() {
    _stateProvider->types().template Add<T>();
    std::shared_ptr<T> loaded;
    _stateWasLoaded = _stateProvider->TryGetState<T>(TypeKey(), loaded);
    if (_stateWasLoaded)
      State = *loaded;
    else
      CreateNewState();
    // Put this record in the document in place of any other object with the same key.
    RegisterOwnState();
    Save(false);
  }
  void RegisterOwnState() { _stateProvider->RegisterState(TypeKey(), _stateRecord); }
  // Whether State came from the save file (false: CreateNewState built it). What was read may
  // be damage, and the old file is kept aside before a manager mends it.
  bool StateWasLoaded() const { return _stateWasLoaded; }

  engine::Handle<StateProvider> _stateProvider;

 private:
  mutable std::string _typeKey;
  bool _stateWasLoaded = false;
};

}  // namespace Tallowmere::SaveServices
