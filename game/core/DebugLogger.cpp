/*
 * Sends messages to the engine log as information lines, which disappear while the settings
 * manager has that level disabled.
 */
#include "game/core/DebugLogger.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Utilities {

void DebugLogger::Log(std::string_view message) {
  engine::Log::Info(message);
}

void DebugLogger::Log(std::string_view message, const engine::Color& c) {
  engine::Log::Info(fmt::format("<color=#{0}>{1}</color>", engine::ToHexRGB(c), message));
}

}  // namespace Utilities
