#include "engine/app/App.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::atomic<bool> g_interrupted{false};

extern "C" void OnSignal(int) { g_interrupted = true; }

constexpr double kHeadlessFrame = 1.0 / 60.0;
constexpr double kDefaultHeadlessSeconds = 5.0;

Key MapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_RETURN: return Key::Enter;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_F11: return Key::F11;
    case SDLK_F12: return Key::F12;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_a: return Key::A;
    case SDLK_d: return Key::D;
    case SDLK_m: return Key::M;
    case SDLK_p: return Key::P;
    case SDLK_r: return Key::R;
    case SDLK_s: return Key::S;
    case SDLK_w: return Key::W;
    default: return Key::Unknown;
  }
}

// Presses the jump control at the scripted times, releasing it a frame later.
class TapScript {
 public:
  explicit TapScript(std::vector<double> at) : at_(std::move(at)) {}
  void Feed(Engine& e) {
    if (held_) {
      e.input().ReleaseKey(Key::Space);
      held_ = false;
    }
    if (next_ < at_.size() && e.time().time() >= at_[next_]) {
      e.input().PressKey(Key::Space);
      held_ = true;
      ++next_;
    }
  }

 private:
  std::vector<double> at_;
  size_t next_ = 0;
  bool held_ = false;
};

bool LoadFirstScene(Engine& engine, const AppOptions& o) {
  if (engine.scenes().sceneCountInBuildSettings() == 0) {
    Log::Error("No scenes are registered");
    return false;
  }
  return o.scene.empty() ? engine.scenes().LoadScene(0) : engine.scenes().LoadScene(o.scene);
}

int RunHeadless(Engine& engine, const AppOptions& o, const AppHooks& hooks) {
  const double seconds = o.seconds.value_or(kDefaultHeadlessSeconds);
  TapScript taps(o.tapsAt);
  // Scene changes apply at the end of a frame: run one to load the first scene.
  double simulated = 0;
  while (!g_interrupted && !engine.quitRequested() && simulated < seconds - 1e-9) {
    taps.Feed(engine);
    if (hooks.beforeFrame) hooks.beforeFrame(engine);
    engine.Frame(kHeadlessFrame);
    simulated += kHeadlessFrame;
  }
  return 0;
}

int RunWindowed(Engine& engine, const AppOptions& o, const AppHooks& hooks) {
  // Portrait 9:16, fitted to the display.
  int w = 720, h = 1280;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.h < h + 60) {
    h = static_cast<int>(usable.h * 0.92);
    w = h * 9 / 16;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow("Horse Game", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window) {
    Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
    return 1;
  }
  TapScript taps(o.tapsAt);
  Uint64 last = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  bool running = true;
  while (running && !g_interrupted && !engine.quitRequested()) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      switch (ev.type) {
        case SDL_QUIT:
          running = false;
          break;
        case SDL_KEYDOWN:
          if (ev.key.repeat) break;
          if (ev.key.keysym.sym == SDLK_ESCAPE) running = false;
          if (ev.key.keysym.sym == SDLK_F11) {
            const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          }
          engine.input().PressKey(MapKey(ev.key.keysym.sym));
          break;
        case SDL_KEYUP:
          engine.input().ReleaseKey(MapKey(ev.key.keysym.sym));
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (ev.button.which != SDL_TOUCH_MOUSEID)
            engine.input().PointerPress({ev.button.x, ev.button.y});
          break;
        case SDL_MOUSEBUTTONUP:
          if (ev.button.which != SDL_TOUCH_MOUSEID)
            engine.input().PointerRelease({ev.button.x, ev.button.y});
          break;
        case SDL_MOUSEMOTION:
          if (ev.motion.which != SDL_TOUCH_MOUSEID)
            engine.input().PointerMove({ev.motion.x, ev.motion.y});
          break;
        case SDL_WINDOWEVENT:
          if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.NotifyFocus(true);
          if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.NotifyFocus(false);
          if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) engine.NotifyPause(true);
          if (ev.window.event == SDL_WINDOWEVENT_RESTORED) engine.NotifyPause(false);
          break;
        default:
          break;
      }
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = static_cast<double>(now - last) / freq;
    last = now;
    taps.Feed(engine);
    if (hooks.beforeFrame) hooks.beforeFrame(engine);
    engine.Frame(dt);
    // Until the renderer draws, show a plain sky-coloured window.
    if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x8e, 0xc9, 0xf0));
      SDL_UpdateWindowSurface(window);
    }
    if (o.seconds && engine.time().time() >= *o.seconds) break;
    const int fps = engine.time().targetFrameRate() > 0 ? engine.time().targetFrameRate() : 60;
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
    const double wait = 1.0 / fps - spent;
    if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
  }
  SDL_DestroyWindow(window);
  return 0;
}

}  // namespace

bool NoDisplay() {
  auto set = [](const char* n) {
    const char* v = std::getenv(n);
    return v && *v;
  };
  return !set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER");
}

int RunApp(const AppOptions& o, const AppHooks& hooks) {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  bool headless = o.headless;
  AppOptions options = o;
  if (!headless && NoDisplay()) {
    std::printf("No display found: running headless for %g simulated seconds.\n",
                o.seconds.value_or(kDefaultHeadlessSeconds));
    std::fflush(stdout);
    headless = true;
  }
  bool videoUp = false;
  if (!headless) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
      std::printf("Cannot start video (%s): running headless.\n", SDL_GetError());
      headless = true;
    } else {
      videoUp = true;
    }
  }
  // Headless runs are logic only: sounds are tracked, never sent to a device.
  if (headless && !std::getenv("SDL_AUDIODRIVER")) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  int code = 0;
  {
    Engine engine(EngineConfig{options.dataDir, options.seed, true});
    if (hooks.setup) hooks.setup(engine);
    if (!LoadFirstScene(engine, options)) {
      code = 2;
    } else {
      code = headless ? RunHeadless(engine, options, hooks)
                      : RunWindowed(engine, options, hooks);
      engine.NotifyQuit();
    }
  }
  if (videoUp) SDL_Quit();
  return code;
}

}  // namespace engine
