#pragma once
// Data files a player can edit (configuration records, level maps) are outside input: each is read
// with the bounds of a data file (a regular file of at most engine::kMaxDataFileBytes), checked
// for nesting before any parser sees it, and parsed so that an error says where in the file it is.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Platform.h"

namespace Managers::DataSystem {

// "line 3, column 14": where byte `offset` of `text` stands (both from 1; columns count bytes).
std::string TextPosition(std::string_view text, size_t offset);

// Reads the data file at `path` into `text`. Returns the read's outcome; `why` (when not Ok) says
// what went wrong without naming the file: "not a regular file", "holds more than 16 MiB", ...
engine::ReadResult ReadDataFile(const std::string& path, std::string& text, std::string& why);

// Parses `text` into `doc`: "" on success, else a located reason, e.g.
// "nested deeper than 64 arrays and objects at line 1, column 65" or
// "not valid JSON at line 2, column 5: number overflow parsing '1e400'". Never throws; `doc` is
// null on failure.
std::string ParseDataText(std::string_view text, nlohmann::json& doc, bool allowComments = false);
std::string ParseDataText(std::string_view text, nlohmann::ordered_json& doc,
                          bool allowComments = false);

}  // namespace Managers::DataSystem
