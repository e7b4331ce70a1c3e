/*
 * Reads the advert settings from a JSON file as untrusted input. A file that cannot be read or
 * parsed, or is not an object, gives the defaults; past that point a bad value costs only itself,
 * and each refusal is logged as a warning.
 */
#include "game/ads/AdsConfigs.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/core/DataSystem/DataText.h"

namespace AdsSystem {

AdsFileSettings LoadAdsFileSettings(const std::string& path) {
  // Starts out holding the defaults; fields change only when a value is accepted, so every early
  // return is a usable result.
  AdsFileSettings out;
  std::string text, why;
  const auto read = Managers::DataSystem::ReadDataFile(path, text, why);
  if (!read.ok()) {
    engine::Log::Warning(fmt::format("[AdsSystem] {}: {}; the defaults are used", path, why));
    return out;
  }
  nlohmann::json doc;
  // An empty string from the parser means success.
  if (std::string error = Managers::DataSystem::ParseDataText(text, doc); !error.empty()) {
    engine::Log::Warning(fmt::format("[AdsSystem] {}: {}; the defaults are used", path, error));
    return out;
  }
  if (!doc.is_object()) {
    engine::Log::Warning(fmt::format("[AdsSystem] {}: not an object; the defaults are used", path));
    return out;
  }
  for (const auto& [key, value] : doc.items()) {
    if (key == "testDevices") {
      if (!value.is_array()) {
        engine::Log::Warning(fmt::format("[AdsSystem] {}: testDevices is not a list", path));
        continue;
      }
      // Entries are judged one by one: if the second of three is a number, the first and third are
      // still kept.
      for (const auto& id : value) {
        if (id.is_string() && id.get<std::string>().size() == 32)
          out.testDevices.push_back(id.get<std::string>());
        else
          engine::Log::Warning(fmt::format(
              "[AdsSystem] {}: a test device is not 32 hexadecimal characters; skipped", path));
      }
    } else if (key == "privacyPolicyUrl") {
      // An empty string is refused like a wrong type, so the default stays.
      if (value.is_string() && !value.get<std::string>().empty())
        out.privacyPolicyUrl = value.get<std::string>();
      else
        engine::Log::Warning(
            fmt::format("[AdsSystem] {}: privacyPolicyUrl is not an address", path));
    } else {
      engine::Log::Warning(fmt::format("[AdsSystem] {}: unknown key {}; ignored", path, key));
    }
  }
  return out;
}

}  // namespace AdsSystem
