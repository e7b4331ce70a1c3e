#pragma once
#include <memory>
#include <string>

#include "engine/core/TypeName.h"
#include "game/core/SaveServices/IState.h"

namespace Tallowmere::SaveServices {

// Hands out the saved records by the full type name of the manager that owns each.
class IStateProvider {
 public:
  virtual ~IStateProvider() = default;

  // The record under `type`, when the document holds one of type T. A record of another type
  // is damage: the file is kept aside, the record treated as absent, so its manager starts from
  // its defaults.
  template <class T>
  bool TryGetState(const std::string& type, std::shared_ptr<T>& state) {
    std::shared_ptr<IState> found;
    state.reset();
    if (!TryGetRecord(type, found)) return false;
    state = std::dynamic_pointer_cast<T>(found);
    if (!state) {
      RecordOfAnotherType(type, engine::FullTypeName<T>());
      return false;
    }
    return true;
  }
  virtual void RegisterState(const std::string& type, std::shared_ptr<IState> state) = 0;
  // The document changed: it reaches the file when the frame ends (StateProvider).
  virtual void Save(bool sendToServer) = 0;

 protected:
  virtual bool TryGetRecord(const std::string& type, std::shared_ptr<IState>& state) = 0;
  // Logs the damage and keeps the file aside before the record under `type` is replaced.
  virtual void RecordOfAnotherType(const std::string& type, const std::string& expected) = 0;
};

}  // namespace Tallowmere::SaveServices
