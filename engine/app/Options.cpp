#include "engine/app/Options.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

#include <CLI/CLI.hpp>

#include "engine/app/DataFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A day of simulated time: a longer run or picture is a typing mistake, not a wish, and would
// not end in any time a player waits.
constexpr double kMaxSeconds = 24 * 60 * 60;
constexpr std::uint64_t kMaxLevels = 100000;
constexpr std::uint64_t kMaxFps = 1000;

// Whole numbers are plain decimal digits. CLI11's own conversion (strtoull, base 0) would read
// "0x2" as 2, "010" as 8 and "-1" as 2^64 - 1.
std::optional<std::uint64_t> WholeNumber(std::string_view s, std::uint64_t min, std::uint64_t max) {
  if (s.empty() || s.find_first_not_of("0123456789") != std::string_view::npos) return {};
  std::uint64_t n = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || end != s.data() + s.size() || n < min || n > max) return {};
  return n;
}

// Seconds are digits with at most one decimal point: no sign, exponent, hex, inf or nan.
std::optional<double> Seconds(std::string_view s) {
  const bool digits = s.find_first_of("0123456789") != std::string_view::npos;
  if (!digits || s.find_first_not_of("0123456789.") != std::string_view::npos ||
      s.find('.') != s.rfind('.'))
    return {};
  double t = 0;
  const auto [end, ec] =
      std::from_chars(s.data(), s.data() + s.size(), t, std::chars_format::fixed);
  if (ec != std::errc() || end != s.data() + s.size() || t > kMaxSeconds) return {};
  return t;
}

// NAME@SECONDS: a name of visible characters other than '@' and ',' (object names may hold
// spaces inside), then the seconds.
std::optional<NamedPress> Press(std::string_view s) {
  const size_t at = s.rfind('@');
  if (at == std::string_view::npos || at == 0) return {};
  const std::string_view name = s.substr(0, at);
  if (name.find('@') != std::string_view::npos || name.front() == ' ' || name.back() == ' ' ||
      name.front() == '-')
    return {};
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return {};
  const auto t = Seconds(s.substr(at + 1));
  if (!t) return {};
  return NamedPress{std::string(name), *t};
}

// A file the run writes: a name, not a flag taken for one, in a folder that exists.
bool FileInExistingFolder(const std::string& path) {
  if (path.empty() || path.front() == '-') return false;
  std::error_code ec;
  if (fs::is_directory(path, ec)) return false;
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() || fs::is_directory(parent, ec);
}

// A name given as a value: "--scene --headless" forgot the scene, it did not name one.
bool PlainName(const std::string& s) {
  return !s.empty() && s.front() != '-';
}

// The flags, described once for parsing and for --help. Each value flag says what it needs in
// words that its every error message (missing, malformed, out of range) repeats.
class CommandLine {
 public:
  CommandLine(const std::string& program, AppOptions& o, const std::vector<std::string>& skins)
      : app_("", program) {
    // Our own help flag (below): CLI11's answers "-headless" (read as -h) and "--help --bogus"
    // with the help text, where a mistyped flag deserves an error.
    app_.set_help_flag();
    app_.option_defaults()->group("Flags");
    // A repeat is refused after the parse, with a message of ours.
    app_.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app_.get_formatter()->label("OPTIONS", "flags");
    app_.get_formatter()->column_width(22);
    app_.footer(
        "Keys: Space, click, tap or the gamepad's south button press; F11 fullscreen;\n"
        "F12 screenshot (into your pictures folder or the data folder); Esc quits.");

    Switch("--headless", o.headless,
           "run without a window, on a virtual clock, as fast as possible");
    Switch("--autoplay", o.autoplay, "a bot plays; one line per level (with --levels N)");
    Value("--levels", "N", "with --autoplay: play N levels, then exit",
          "a whole number of levels from 1 to " + std::to_string(kMaxLevels),
          [&o](const std::string& v) {
            const auto n = WholeNumber(v, 1, kMaxLevels);
            if (n) o.levels = static_cast<int>(*n);
            return n.has_value();
          });
    Value("--seconds", "S", "stop after S simulated seconds", SecondsNeed(),
          [&o](const std::string& v) {
            o.seconds = Seconds(v);
            return o.seconds.has_value();
          });
    Value("--scene", "NAME", "start in scene NAME instead of the first one", "a scene name",
          [&o](const std::string& v) {
            o.scene = v;
            return PlainName(v);
          });
    dataDir_ = Value("--data-dir", "DIR",
                     "keep saves, preferences and the log in DIR\n(also: HORSEGAME_DATA_DIR)",
                     "a folder name", [&o](const std::string& v) {
                       o.dataDir = v;
                       return PlainName(v);
                     });
    Value("--seed", "N", "seed the random source, for repeatable runs",
          "a whole number from 0 to 18446744073709551615", [&o](const std::string& v) {
            o.seed = WholeNumber(v, 0, UINT64_MAX);
            return o.seed.has_value();
          });
    Value("--taps", "T1,T2,...", "press (Space, a tap) at these simulated seconds",
          "simulated seconds from 0 to " + Number(kMaxSeconds) + " separated by commas",
          [&o](const std::string& v) {
            o.tapsAt.clear();
            for (size_t from = 0;;) {
              const size_t comma = std::min(v.find(',', from), v.size());
              const auto t = Seconds(std::string_view(v).substr(from, comma - from));
              if (!t) return false;
              o.tapsAt.push_back(*t);
              if (comma == v.size()) return true;
              from = comma + 1;
            }
          });
    Value("--press", "NAME@S,...",
          "press the interface control named NAME at S simulated seconds\n"
          "(as a tap on it; one not on screen then is logged)",
          "presses as NAME@SECONDS separated by commas (like Play@1.5,Claim@12), each at most " +
              Number(kMaxSeconds) + " seconds",
          [&o](const std::string& v) {
            o.presses.clear();
            for (size_t from = 0;;) {
              const size_t comma = std::min(v.find(',', from), v.size());
              const auto press = Press(std::string_view(v).substr(from, comma - from));
              if (!press) return false;
              o.presses.push_back(*press);
              if (comma == v.size()) return true;
              from = comma + 1;
            }
          });
    Switch("--fullscreen", o.fullscreen, "start in fullscreen (F11 toggles)");
    screenshot_ = Value("--screenshot", "FILE",
                        "render on a simulated clock, write the frame at --at as PNG, exit\n"
                        "(with no display, SDL's offscreen driver is used)",
                        "a PNG file name in an existing folder", [&o](const std::string& v) {
                          o.screenshotPath = v;
                          return FileInExistingFolder(v);
                        });
    at_ = Value("--at", "SECONDS", "simulated time of the --screenshot frame (default 0)",
                SecondsNeed(), [&o](const std::string& v) {
                  const auto t = Seconds(v);
                  if (t) o.screenshotAt = *t;
                  return t.has_value();
                });
    Value("--fps", "N", "cap the frame rate at N (default: the game's, else 60)",
          "a whole number from 1 to " + std::to_string(kMaxFps), [&o](const std::string& v) {
            const auto n = WholeNumber(v, 1, kMaxFps);
            if (n) o.maxFps = static_cast<int>(*n);
            return n.has_value();
          });
    app_.add_flag_callback(
            "--no-vsync", [&o] { o.vsync = false; }, "do not wait for the display's refresh")
        ->disable_flag_override();
    Switch("--gles", o.gles, "ask for OpenGL ES 3.0 before desktop OpenGL");
    Switch("--virtual-clock", o.virtualClock,
           "windowed: simulated 1/60 s frames, each drawn, as fast as the\n"
           "machine allows (measurements; no vsync, no frame cap)");
    Value("--report", "FILE",
          "at exit, write the run's final state (scene, errors logged,\n"
          "the game's own figures) to FILE as JSON",
          "a file name in an existing folder", [&o](const std::string& v) {
            o.reportPath = v;
            return FileInExistingFolder(v);
          });
    Value("--skin", "NAME", "wear skin NAME for this run (the save keeps its own)", SkinNeed(skins),
          [&o, skins](const std::string& v) {
            o.skin = v;
            if (skins.empty()) return PlainName(v);
            return std::find(skins.begin(), skins.end(), v) != skins.end();
          });
    Switch("-h,--help", o.help, "show this text");
  }

  CLI::App& app() { return app_; }
  // The message for a CLI11 error, in the words of the flag it is about.
  std::string Explain(const CLI::ParseError& e, int argc, const char* const* argv) const;
  // After a parse: a flag given twice, flags that do not go together.
  std::string Misuse(const AppOptions& o) const;
  bool dataDirGiven() const { return dataDir_->count() > 0; }

 private:
  static std::string Number(double x) { return std::to_string(static_cast<long long>(x)); }
  // Every name is listed: a typo is mended from the message alone.
  static std::string SkinNeed(const std::vector<std::string>& skins) {
    if (skins.empty()) return "a skin name";
    std::string need = "a skin name (";
    for (size_t i = 0; i < skins.size(); ++i) {
      if (i > 0) need += ", ";
      need += skins[i];
    }
    return need + ")";
  }
  static std::string SecondsNeed() {
    return "a number of seconds from 0 to " + Number(kMaxSeconds) + " (like 2 or 0.5)";
  }

  CLI::Option* Switch(const std::string& names, bool& target, const std::string& help) {
    return app_.add_flag(names, target, help)->disable_flag_override();
  }

  CLI::Option* Value(const std::string& flag, const std::string& type, const std::string& help,
                     const std::string& need, std::function<bool(const std::string&)> take) {
    CLI::Option* opt = app_.add_option_function<std::string>(
        flag,
        [flag, need, take = std::move(take)](const std::string& v) {
          if (!take(v)) throw CLI::ValidationError(flag + " needs " + need + ", got '" + v + "'");
        },
        help);
    opt->type_name(type);
    needs_[flag] = need;
    return opt;
  }

  CLI::App app_;
  std::map<std::string, std::string> needs_;  // flag -> what its value must be
  CLI::Option* dataDir_ = nullptr;
  CLI::Option* screenshot_ = nullptr;
  CLI::Option* at_ = nullptr;
};

std::string CommandLine::Explain(const CLI::ParseError& e, int argc,
                                 const char* const* argv) const {
  const std::string what = e.what();
  if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
    std::string arg;
    bool afterMark = false;  // everything after "--" is a plain argument
    for (const std::string& left : app_.remaining()) {
      if (left != "--") {
        arg = left;
        break;
      }
      afterMark = true;
    }
    if (arg.empty()) return what;
    // "-headless" reaches CLI11 as "-h" and "-eadless": name what was typed.
    for (int i = 1; i < argc; ++i) {
      const std::string typed = argv[i];
      if (arg[0] == '-' && typed.size() > arg.size() && typed.starts_with("-h") &&
          typed.ends_with(arg.substr(1))) {
        arg = typed;
        break;
      }
    }
    if (afterMark || arg.front() != '-') return "unexpected argument '" + arg + "' (try --help)";
    return "unknown flag '" + arg + "' (try --help)";
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
    // "--levels: 1 required N missing": the flag came last or before another flag.
    for (const auto& [flag, need] : needs_)
      if (what.starts_with(flag + ":")) return flag + " needs " + need;
    // "headless was given a disallowed flag override": --headless=0 and the like.
    if (const size_t space = what.find(' '); what.ends_with("flag override"))
      return "--" + what.substr(0, space) + " takes no value";
  }
  return what;
}

std::string CommandLine::Misuse(const AppOptions& o) const {
  for (const CLI::Option* opt : app_.get_options())
    if (opt->count() > 1) return opt->get_name() + " is given more than once";
  if (at_->count() > 0 && o.screenshotPath.empty()) return "--at only goes with --screenshot FILE";
  if (screenshot_->count() > 0 && o.headless)
    return "--screenshot needs rendering and cannot run with --headless";
  return "";
}

}  // namespace

std::optional<AppOptions> ParseOptions(int argc, const char* const* argv, std::string& error,
                                       const std::vector<std::string>& skins) {
  AppOptions o;
  CommandLine line(argc > 0 ? argv[0] : "", o, skins);
  try {
    line.app().parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    error = line.Explain(e, argc, argv);
    return std::nullopt;
  }
  error = line.Misuse(o);
  if (!error.empty()) return std::nullopt;
  if (o.help) return o;
  // The data folder is checked last and only for a run: making it is the first thing a run does.
  std::string source = "--data-dir";
  std::string dir = o.dataDir;
  if (!line.dataDirGiven()) {
    const char* env = std::getenv("HORSEGAME_DATA_DIR");
    source = "HORSEGAME_DATA_DIR";
    dir = env ? env : "";
  }
  if (!dir.empty()) {
    if (const std::string problem = PrepareDataFolder(dir); !problem.empty()) {
      error = source + " '" + dir + "' " + problem;
      return std::nullopt;
    }
  }
  return o;
}

std::string UsageText(const std::string& program) {
  AppOptions unused;
  CommandLine line(program, unused, {});
  return line.app().help();
}

}  // namespace engine
