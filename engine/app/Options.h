#pragma once
// Command-line flags of the program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// --press NAME@S: the interface control whose object is named NAME, pressed at S simulated
// seconds as a tap on it would.
struct NamedPress {
  std::string name;
  double at = 0;
};

struct AppOptions {
  bool headless = false;
  std::optional<double> seconds;  // stop after this much simulated time
  std::string scene;              // first scene; empty: the first of the build order
  std::string dataDir;
  std::optional<std::uint64_t> seed;
  bool help = false;
  bool fullscreen = false;
  std::vector<double> tapsAt;       // scripted presses, in simulated seconds
  std::vector<NamedPress> presses;  // scripted presses of named controls
  std::string screenshotPath;       // render the frame at `screenshotAt` into this PNG and exit
  double screenshotAt = 0;
  int maxFps = 0;  // frame-rate cap; 0: the game's target frame rate, else 60
  bool vsync = true;
  bool gles = false;          // ask for OpenGL ES 3.0 first
  bool virtualClock = false;  // windowed: 1/60 s frames, every one drawn, no waiting
  bool autoplay = false;      // a bot plays, level after level
  int levels = 1;             // with autoplay: how many levels to play before exiting
  std::string reportPath;     // at exit, the run's final state as JSON (for tests and tools)
  std::string skin;           // a look the program wears for this run only; empty: none
};

// Parses argv; on a bad flag or value returns nullopt and sets `error` to what the flag needs.
// `skins` are the names --skin takes (the program's to define); empty: any plain name.
// Unless --help was asked for, also makes the data folder (--data-dir, else $HORSEGAME_DATA_DIR)
// and refuses one that cannot take files.
std::optional<AppOptions> ParseOptions(int argc, const char* const* argv, std::string& error,
                                       const std::vector<std::string>& skins = {});
// The --help text: every flag, then the keys.
std::string UsageText(const std::string& program);

}  // namespace engine
