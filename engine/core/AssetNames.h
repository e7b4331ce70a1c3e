#pragma once
// Names of packaged resources ("Localization", "ui_click") are file names inside one assets
// folder: letters, digits, '_', '-' and inner dots only, so no name can reach another folder.
#include <string_view>

namespace engine {

inline bool IsPlainAssetName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return name.find("..") == std::string_view::npos;
}

}  // namespace engine
