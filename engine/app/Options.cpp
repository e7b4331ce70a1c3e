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
  bool sawAt = false;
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
    } else if (arg == "--autoplay") {
      o.autoplay = true;
    } else if (arg == "--levels") {
      if (!value(v)) return std::nullopt;
      double n;
      if (!ParseDouble(v, n) || n < 1 || n != std::floor(n) || n > 100000) {
        error = "--levels needs a whole number of levels, got '" + v + "'";
        return std::nullopt;
      }
      o.levels = static_cast<int>(n);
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
    } else if (arg == "--screenshot") {
      if (!value(o.screenshotPath)) return std::nullopt;
      if (o.screenshotPath.empty()) {
        error = "--screenshot needs a file name";
        return std::nullopt;
      }
    } else if (arg == "--at") {
      if (!value(v)) return std::nullopt;
      if (!ParseDouble(v, o.screenshotAt) || o.screenshotAt < 0) {
        error = "--at needs a number of seconds, got '" + v + "'";
        return std::nullopt;
      }
      sawAt = true;
    } else if (arg == "--fps") {
      if (!value(v)) return std::nullopt;
      int fps = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), fps);
      if (ec != std::errc() || p != v.data() + v.size() || fps < 1 || fps > 1000) {
        error = "--fps needs a whole number from 1 to 1000, got '" + v + "'";
        return std::nullopt;
      }
      o.maxFps = fps;
    } else if (arg == "--no-vsync") {
      o.vsync = false;
    } else if (arg == "--gles") {
      o.gles = true;
    } else if (arg == "--virtual-clock") {
      o.virtualClock = true;
    } else if (arg == "--report") {
      if (!value(o.reportPath)) return std::nullopt;
      if (o.reportPath.empty()) {
        error = "--report needs a file name";
        return std::nullopt;
      }
    } else {
      error = "unknown flag '" + arg + "' (try --help)";
      return std::nullopt;
    }
  }
  if (sawAt && o.screenshotPath.empty()) {
    error = "--at only goes with --screenshot FILE";
    return std::nullopt;
  }
  if (!o.screenshotPath.empty() && o.headless) {
    error = "--screenshot needs rendering and cannot run with --headless";
    return std::nullopt;
  }
  return o;
}

std::string UsageText(const std::string& program) {
  return "Usage: " + program +
         " [flags]\n"
         "  --headless          run without a window, on a virtual clock, as fast as possible\n"
         "  --autoplay          a bot plays; one line per level (with --levels N)\n"
         "  --levels N          with --autoplay: play N levels, then exit\n"
         "  --seconds S         stop after S simulated seconds\n"
         "  --scene NAME        start in scene NAME instead of the first one\n"
         "  --data-dir DIR      keep saves, preferences and the log in DIR\n"
         "                      (also: HORSEGAME_DATA_DIR)\n"
         "  --seed N            seed the random source, for repeatable runs\n"
         "  --taps T1,T2,...    press (Space, a tap) at these simulated seconds\n"
         "  --fullscreen        start in fullscreen (F11 toggles)\n"
         "  --screenshot FILE   render on a simulated clock, write the frame at --at as PNG, exit\n"
         "                      (with no display, SDL's offscreen driver is used)\n"
         "  --at SECONDS        simulated time of the --screenshot frame (default 0)\n"
         "  --fps N             cap the frame rate at N (default: the game's, else 60)\n"
         "  --no-vsync          do not wait for the display's refresh\n"
         "  --gles              ask for OpenGL ES 3.0 before desktop OpenGL\n"
         "  --virtual-clock     windowed: simulated 1/60 s frames, each drawn, as fast as the\n"
         "                      machine allows (measurements; no vsync, no frame cap)\n"
         "  --report FILE       at exit, write the run's final state (scene, errors logged,\n"
         "                      the game's own figures) to FILE as JSON\n"
         "  --help              show this text\n"
         "Keys: Space, click, tap or the gamepad's south button press; F11 fullscreen;\n"
         "F12 screenshot (into your pictures folder or the data folder); Esc quits.\n";
}

}  // namespace engine
