#pragma once
// The program's command line as the tests write it: the arguments after the program's name.
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Options.h"

namespace testing_support {

inline std::optional<engine::AppOptions> ParseArgs(std::vector<const char*> args,
                                                   std::string& error,
                                                   const std::vector<std::string>& skins = {}) {
  args.insert(args.begin(), "horsegame");
  return engine::ParseOptions(static_cast<int>(args.size()), args.data(), error, skins);
}

}  // namespace testing_support
