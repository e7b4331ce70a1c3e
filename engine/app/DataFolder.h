#pragma once
// The check a data folder given on the command line passes before the game runs in it.
#include <string>

namespace engine {

// Makes `dir` (and its parents) if it is missing and proves that it takes files by creating and
// removing one. Returns "" when the game can keep its files there, else what is wrong, worded to
// follow the folder's name ("is not a folder", "cannot be created: ...").
std::string PrepareDataFolder(const std::string& dir);

}  // namespace engine
