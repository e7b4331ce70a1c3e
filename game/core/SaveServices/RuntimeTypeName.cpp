/*
 * Turns a std::type_info into a dotted type name, demangling it first and falling back to the raw
 * name when that fails.
 */
#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/TypeName.h"
#include "game/core/SaveServices/StateManager.h"

namespace Tallowmere::SaveServices {

std::string RuntimeTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns malloc'd memory, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return engine::DottedName(status == 0 && demangled ? demangled.get() : type.name());
}

}  // namespace Tallowmere::SaveServices
