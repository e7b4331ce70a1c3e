#include "engine/app/App.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/animation/Animator.h"
#include "engine/app/FocusPause.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/input/InputScript.h"
#include "engine/input/SdlInput.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/PressScript.h"

namespace engine {
namespace {

std::atomic<bool> g_interrupted{false};

extern "C" void OnSignal(int) {
  g_interrupted = true;
}

constexpr double kVirtualFrame = 1.0 / 60.0;

// The error lines of a run, for --report: a test judges a run by them, not by its output alone.
class ErrorTally {
 public:
  ErrorTally()
      : sink_(Log::AddSink([this](const LogRecord& r) {
          if (r.level != LogLevel::Error) return;
          std::lock_guard lock(mutex_);
          ++count_;
          if (first_.size() < kKept) first_.push_back(r.message);
          last_.push_back(r.message);
          if (last_.size() > kKept) last_.erase(last_.begin());
        })) {}
  ~ErrorTally() { Log::RemoveSink(sink_); }
  ErrorTally(const ErrorTally&) = delete;
  ErrorTally& operator=(const ErrorTally&) = delete;

  void Into(nlohmann::json& report) {
    std::lock_guard lock(mutex_);
    report["errorLines"] = count_;
    report["firstErrors"] = first_;
    // How a run ended is often its last error ("nothing can be played"), after many others.
    report["lastErrors"] = last_;
  }

 private:
  static constexpr size_t kKept = 10;
  std::mutex mutex_;
  int count_ = 0;
  std::vector<std::string> first_, last_;
  int sink_;
};

// Every scene the run entered, with the simulated second it took over (game time, which stands
// still under a full-screen advert, and real time): a test judges the path a run took (the
// start's scenes, the loading scene between two levels), not only its end.
class SceneTrail {
 public:
  explicit SceneTrail(Engine& engine)
      : subscription_(engine.scenes().sceneLoaded, [this, &engine](const Scene& s) {
          trail_.push_back({{"name", s.name},
                            {"at", engine.time().time()},
                            {"realAt", engine.time().unscaledTime()}});
        }) {}
  const nlohmann::json& trail() const { return trail_; }

 private:
  nlohmann::json trail_ = nlohmann::json::array();
  ScopedSubscription subscription_;
};

// The scripted presses of named controls of a run (--press), fed with the taps before each frame.
struct Script {
  explicit Script(const AppOptions& o) : taps(input::InputScript::Taps(o.tapsAt)) {
    for (const NamedPress& p : o.presses) presses.Add(p.name, p.at);
  }
  void Feed(Engine& engine) {
    const double now = engine.time().time();
    taps.Feed(engine.input(), now);
    presses.Feed(engine, now);
  }
  input::InputScript taps;
  ui::PressScript presses;
};

void WriteReport(Engine& engine, const AppOptions& o, const AppConfig& app, int code,
                 ErrorTally& errors, const Script& script, const SceneTrail& scenes) {
  nlohmann::json report;
  report["exitCode"] = code;
  report["scene"] = engine.scenes().activeScene().name;
  report["scenes"] = scenes.trail();
  report["simulatedSeconds"] = engine.time().time();
  report["frames"] = engine.time().frameCount();
  report["interrupted"] = g_interrupted.load();
  errors.Into(report);
  // What each --press did: a test judges the path a script took, not only where it ended.
  report["presses"] = nlohmann::json::array();
  for (const auto& p : script.presses.outcomes())
    report["presses"].push_back({{"name", p.name},
                                 {"at", p.at},
                                 {"pressedAt", p.pressedAt},
                                 {"pressed", p.pressed},
                                 {"note", p.note}});
  // Web pages the run asked to open (recorded in place of a browser in headless runs).
  report["openedAddresses"] = nlohmann::json::array();
  for (const OpenedAddress& a : engine.platform().openedAddresses())
    report["openedAddresses"].push_back(
        {{"address", a.address}, {"result", OpenAddressResultName(a.result)}});
  if (app.report) app.report(engine, report);
  const std::string error = WriteFileAtomically(o.reportPath, report.dump(2) + "\n");
  if (!error.empty()) Log::Error("Cannot write the report " + o.reportPath + ": " + error);
}
constexpr double kDefaultHeadlessSeconds = 5.0;

bool LoadFirstScene(Engine& engine, const AppOptions& o) {
  if (engine.scenes().sceneCountInBuildSettings() == 0) {
    Log::Error("No scenes are registered");
    return false;
  }
  return o.scene.empty() ? engine.scenes().LoadScene(0) : engine.scenes().LoadScene(o.scene);
}

// The services that draw and animate exist in every run, so game code finds them headless too.
void AddFrameServices(Engine& engine) {
  render::RenderWorld::Of(engine);
  animation::AnimationSystem::Of(engine);
}

int RunHeadless(Engine& engine, const AppOptions& o, const AppConfig& app, Script& script) {
  // A bot ends the run itself; a plain headless run stops after a few seconds.
  const double seconds = o.seconds.value_or(o.autoplay ? 1e12 : kDefaultHeadlessSeconds);
  double simulated = 0;
  while (!g_interrupted && !engine.quitRequested() && simulated < seconds - 1e-9) {
    script.Feed(engine);
    if (app.beforeFrame) app.beforeFrame(engine);
    engine.Frame(kVirtualFrame);
    simulated += kVirtualFrame;
  }
  return engine.quitCode();
}

std::string ScreenshotName(const std::string& program) {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "-%Y%m%d-%H%M%S.png", &tm);
  return program + buf;
}

bool SaveScreen(render::Renderer& renderer, const std::string& path) {
  const std::string failed = renderer.ReadScreen().WritePng(path);
  if (!failed.empty()) {
    Log::Error(fmt::format("[Screenshot] Cannot write {}: {}", path, failed));
    return false;
  }
  Log::Info("[Screenshot] Saved " + path);
  return true;
}

// Renders on a virtual clock of 1/60 s frames and writes the frame at `screenshotAt`. Frames
// before it are simulated but not drawn: nothing drawn carries over between frames.
int RunScreenshot(Engine& engine, render::Window& window, render::Renderer& renderer,
                  const AppOptions& o, const AppConfig& app, Script& script) {
  double simulated = 0;
  renderer.SetEnabled(false);
  do {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
    }
    script.Feed(engine);
    if (app.beforeFrame) app.beforeFrame(engine);
    const bool last = simulated + kVirtualFrame >= o.screenshotAt - 1e-9;
    renderer.SetEnabled(last);
    engine.Frame(kVirtualFrame);
    simulated += kVirtualFrame;
    if (last) break;
  } while (!g_interrupted && !engine.quitRequested());
  if (g_interrupted) return 130;
  // The program gave up before the picture's moment; its reason is in the log.
  if (engine.quitCode() != 0) return engine.quitCode();
  const bool saved = SaveScreen(renderer, o.screenshotPath);
  window.Swap();
  return saved ? 0 : 1;
}

int RunWindowed(Engine& engine, render::Window& window, render::Renderer& renderer,
                const AppOptions& o, const AppConfig& app, Script& script) {
  input::SdlInput sdlInput([&window](glm::vec2 p) { return window.WindowToGame(p); },
                           [&window] {
                             int w = 0, h = 0;
                             SDL_GetWindowSize(window.sdl(), &w, &h);
                             return glm::vec2(static_cast<float>(w), static_cast<float>(h));
                           });
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  FocusPause focus(engine);
  bool running = true, screenshotWanted = false;
  while (running && !g_interrupted && !engine.quitRequested()) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      if (ev.type == SDL_QUIT) running = false;
      if (ev.type == SDL_KEYDOWN && !ev.key.repeat) {
        if (ev.key.keysym.sym == SDLK_ESCAPE) running = false;
        if (ev.key.keysym.sym == SDLK_F11) window.ToggleFullscreen();
        if (ev.key.keysym.sym == SDLK_F12) screenshotWanted = true;
      }
      if (ev.type == SDL_WINDOWEVENT) {
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            window.Apply(renderer);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            focus.FocusLost();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
            focus.FocusGained();
            break;
          default:
            break;
        }
      }
      sdlInput.Handle(ev, engine.input());
    }
    if (focus.paused()) {
      // The game stands still without focus; the clock restarts on return so no time jumps.
      SDL_WaitEventTimeout(nullptr, 100);
      last = SDL_GetPerformanceCounter();
      continue;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = o.virtualClock ? kVirtualFrame : static_cast<double>(now - last) / freq;
    last = now;
    script.Feed(engine);
    if (app.beforeFrame) app.beforeFrame(engine);
    engine.Frame(dt);
    if (screenshotWanted) {
      screenshotWanted = false;
      SaveScreen(renderer, render::ScreenshotFolder(engine.platform().persistentDataPath()) + "/" +
                               ScreenshotName(app.name));
    }
    window.Swap();
    if (o.seconds && engine.time().time() >= *o.seconds) break;
    if (o.virtualClock) continue;
    const int target = engine.time().targetFrameRate();
    const int fps = o.maxFps > 0 ? o.maxFps : (target > 0 ? target : 60);
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
    const double wait = 1.0 / fps - spent;
    if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
  }
  // A player started the program from a menu, not a console: say why it stops.
  if (engine.quitCode() != 0 && !engine.quitMessage().empty() &&
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, app.title.c_str(),
                               engine.quitMessage().c_str(), window.sdl()) != 0)
    Log::Warning(
        fmt::format("Cannot show the message \"{}\": {}", engine.quitMessage(), SDL_GetError()));
  return engine.quitCode();
}

}  // namespace

bool NoDisplay() {
  auto set = [](const char* n) {
    const char* v = std::getenv(n);
    return v && *v;
  };
  return !set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER");
}

int RunApp(const AppOptions& o, const AppConfig& app) {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  const bool screenshot = !o.screenshotPath.empty();
  bool headless = o.headless;
  if (screenshot && NoDisplay()) {
    // Pictures without a display: EGL through SDL's offscreen driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  } else if (!headless && NoDisplay()) {
    if (o.autoplay)
      std::printf("No display found: the bot plays %d level%s headless.\n", o.levels,
                  o.levels == 1 ? "" : "s");
    else
      std::printf("No display found: running headless for %g simulated seconds.\n",
                  o.seconds.value_or(kDefaultHeadlessSeconds));
    std::fflush(stdout);
    headless = true;
  }
  bool videoUp = false;
  std::unique_ptr<render::Window> window;
  if (!headless) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
      if (screenshot) {
        std::fprintf(stderr, "%s: cannot start video for --screenshot: %s\n", app.name.c_str(),
                     SDL_GetError());
        return 1;
      }
      std::printf("Cannot start video (%s): running headless.\n", SDL_GetError());
      headless = true;
    } else {
      videoUp = true;
      render::WindowConfig wc;
      wc.title = app.title;
      wc.fullscreen = o.fullscreen && !screenshot;
      wc.hidden = screenshot;
      wc.vsync = o.vsync && !screenshot && !o.virtualClock;
      wc.preferGles = o.gles;
      // Fit the portrait window to a small display; a screenshot is always full size.
      SDL_Rect usable;
      if (!screenshot && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 &&
          usable.h < wc.height + 60) {
        wc.height = static_cast<int>(usable.h * 0.92);
        wc.width = wc.height * 9 / 16;
      }
      std::string error;
      window = render::Window::Create(wc, error);
      if (!window) {
        if (screenshot) {
          std::fprintf(stderr, "%s: %s\n", app.name.c_str(), error.c_str());
          SDL_Quit();
          return 1;
        }
        std::printf("Cannot draw (%s): running headless.\n", error.c_str());
        headless = true;
      }
    }
  }
  // Headless runs are logic only: sounds are tracked, never sent to a device.
  if ((headless || screenshot) && !std::getenv("SDL_AUDIODRIVER"))
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  int code = 0;
  {
    std::optional<ErrorTally> errors;
    if (!o.reportPath.empty()) errors.emplace();
    // The engine (and with it the renderer's GPU objects) goes before the window's context.
    Engine engine(EngineConfig{o.dataDir, o.seed, true, app.physics});
    AddFrameServices(engine);
    // Only a player's window opens pages in the browser; headless and picture runs record them.
    if (!headless && !screenshot) engine.platform().SetAddressLauncher("xdg-open");
    if (app.setup) app.setup(engine);
    // Last of the subsystems, so it draws what the others (physics) have placed this frame.
    render::Renderer* renderer = nullptr;
    if (window) {
      renderer = &engine.AddSubsystem<render::Renderer>(engine, window->gles());
      window->Apply(*renderer);
      Log::Info("[Renderer] " + window->description());
      if (!renderer->ok() && screenshot) code = 1;
    }
    Script script(o);
    SceneTrail scenes(engine);
    if (code != 0) {
      // The shaders did not build; the reason is in the log.
    } else if (!LoadFirstScene(engine, o)) {
      code = 2;
    } else {
      if (headless)
        code = RunHeadless(engine, o, app, script);
      else if (screenshot)
        code = RunScreenshot(engine, *window, *renderer, o, app, script);
      else
        code = RunWindowed(engine, *window, *renderer, o, app, script);
      engine.NotifyQuit();
    }
    if (errors) WriteReport(engine, o, app, code, *errors, script, scenes);
  }
  window.reset();
  if (videoUp) SDL_Quit();
  return code;
}

}  // namespace engine
