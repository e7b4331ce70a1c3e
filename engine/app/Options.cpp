#include "engine/app/Options.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace engine {
namespace {

bool ParseDouble(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

}  // namespace

std::optional<AppOptions> ParseOptions(int argc, const char* const* argv, std::string& error) {
  AppOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--seconds") {
      double s;
      if (!value(v)) return std::nullopt;
      if (!ParseDouble(v, s) || s < 0) {
        error = "--seconds needs a number of seconds, got '" + v + "'";
        return std::nullopt;
      }
      o.seconds = s;
    } else if (arg == "--scene") {
      if (!value(o.scene)) return std::nullopt;
    } else if (arg == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (arg == "--seed") {
      if (!value(v)) return std::nullopt;
      std::uint64_t seed = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
      if (ec != std::errc() || p != v.data() + v.size()) {
        error = "--seed needs a whole number, got '" + v + "'";
        return std::nullopt;
      }
      o.seed = seed;
    } else if (arg == "--taps" || arg == "--tap") {
      if (!value(v)) return std::nullopt;
      std::stringstream ss(v);
      std::string part;
      while (std::getline(ss, part, ',')) {
        double t;
        if (!ParseDouble(part, t) || t < 0) {
          error = arg + " needs seconds separated by commas, got '" + v + "'";
          return std::nullopt;
        }
        o.tapsAt.push_back(t);
      }
    } else {
      error = "unknown flag '" + arg + "' (try --help)";
      return std::nullopt;
    }
  }
  return o;
}

std::string UsageText(const std::string& program) {
  return "Usage: " + program +
         " [flags]\n"
         "  --headless          run without a window, on a virtual clock, as fast as possible\n"
         "  --seconds S         stop after S simulated seconds\n"
         "  --scene NAME        start in scene NAME instead of the first one\n"
         "  --data-dir DIR      keep saves, preferences and the log in DIR\n"
         "                      (also: HORSEGAME_DATA_DIR)\n"
         "  --seed N            seed the random source, for repeatable runs\n"
         "  --taps T1,T2,...    press the jump control at these simulated seconds\n"
         "  --fullscreen        start in fullscreen (F11 toggles)\n"
         "  --help              show this text\n";
}

}  // namespace engine
