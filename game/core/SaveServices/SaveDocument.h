#pragma once
// The save file's text and the document in memory, both ways, without touching the disk.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/SaveServices/SaveData.h"
#include "game/core/SaveServices/StateTypeRegistry.h"

namespace Tallowmere::SaveServices {

// The module name that follows the type name in "$type".
inline constexpr std::string_view kModuleName = "Maneworks";

struct ParsedSave {
  // Null when nothing could be read: not JSON, or no "States" object.
  std::unique_ptr<SaveData> data;
  std::string failure;                // why there is no document
  std::vector<std::string> problems;  // located problems with single values and entries
  size_t droppedEntries = 0;          // records lost (unknown type, not an object, null)
};

ParsedSave ParseSaveDocument(std::string_view text, const StateTypeRegistry& types,
                             const std::string& sourceName = "SavesJson.json");
// Two-space indented, members in order, no trailing newline. Records of a type the registry
// does not know are left out and named in `problems`.
std::string WriteSaveDocument(const SaveData& data, const StateTypeRegistry& types,
                              std::vector<std::string>* problems = nullptr);

// Files of an earlier version named the skins records differently; true when `text` changed.
bool ApplyLegacyRenames(std::string& text);

}  // namespace Tallowmere::SaveServices
