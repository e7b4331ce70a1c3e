/*
 * Static entry points for logging; no state is kept, and colour travels as markup.
 */
#pragma once
#include <string_view>

#include "engine/core/Color.h"

namespace Utilities {

class DebugLogger {
 public:
  static void Log(std::string_view message);
  // "<color=#RRGGBB>message</color>"
  static void Log(std::string_view message, const engine::Color& messageColor);
};

}  // namespace Utilities
