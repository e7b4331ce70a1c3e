#pragma once
// The hidden GL window of the benchmarks that draw.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/Window.h"

namespace bench {

// A hidden window without vsync, on SDL's offscreen driver unless SDL_VIDEODRIVER names another.
// None, with the benchmark skipped and SDL ended, when there is no video or no GL; otherwise the
// caller ends SDL once the window is gone.
inline std::unique_ptr<engine::render::Window> OpenHiddenWindow(benchmark::State& state) {
  if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no video (SDL offscreen driver)");
    return nullptr;
  }
  engine::render::WindowConfig wc;
  wc.hidden = true;
  wc.vsync = false;
  std::string error;
  std::unique_ptr<engine::render::Window> window = engine::render::Window::Create(wc, error);
  if (!window) {
    SDL_Quit();
    state.SkipWithError("no GL context (SDL offscreen driver)");
  }
  return window;
}

}  // namespace bench
