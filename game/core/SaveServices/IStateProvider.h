#pragma once
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "game/core/SaveServices/IState.h"

namespace Tallowmere::SaveServices {

// Hands out the saved records by the full type name of the manager that owns each.
class IStateProvider {
 public:
  virtual ~IStateProvider() = default;

  // The record under `type`, when the document holds one of type T. A record of another type
  // is logged and treated as absent, so its manager starts from its defaults.
  template <class T>
  bool TryGetState(const std::string& type, std::shared_ptr<T>& state) {
    std::shared_ptr<IState> found;
    state.reset();
    if (!TryGetRecord(type, found)) return false;
    state = std::dynamic_pointer_cast<T>(found);
    if (!state) {
      engine::Log::Error("[SaveSystem] The record saved for " + type + " is not a " +
                         engine::FullTypeName<T>() + "; the manager starts from its defaults");
      return false;
    }
    return true;
  }
  virtual void RegisterState(const std::string& type, std::shared_ptr<IState> state) = 0;
  // The document changed: it reaches the file when the frame ends (StateProvider).
  virtual void Save(bool sendToServer) = 0;

 protected:
  virtual bool TryGetRecord(const std::string& type, std::shared_ptr<IState>& state) = 0;
};

}  // namespace Tallowmere::SaveServices
