#pragma once
// A hidden window with a real GL context for tests that draw: SDL's offscreen driver (EGL on
// Mesa) unless SDL_VIDEODRIVER names another. Make it before the engine and let it go after, so
// the engine's GPU objects are freed while the context lives.
#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace testing_support {

class GlContext {
 public:
  GlContext(int width, int height) {
    const char* set = std::getenv("SDL_VIDEODRIVER");
    if (!set || !*set) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      error_ = SDL_GetError();
      return;
    }
    sdlUp_ = true;
    engine::render::WindowConfig wc;
    wc.width = width;
    wc.height = height;
    wc.aspect = static_cast<float>(width) / static_cast<float>(height);
    wc.hidden = true;
    wc.vsync = false;
    window_ = engine::render::Window::Create(wc, error_);
  }
  ~GlContext() {
    window_.reset();
    if (sdlUp_) SDL_Quit();
  }
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  bool ok() const { return window_ != nullptr; }
  const std::string& error() const { return error_; }
  engine::render::Window& window() { return *window_; }

  // Adds the renderer to `engine` (last, as the program does) with the window's sizes.
  engine::render::Renderer& AddRenderer(engine::Engine& engine) {
    auto& r = engine.AddSubsystem<engine::render::Renderer>(engine, window_->gles());
    window_->Apply(r);
    return r;
  }

 private:
  bool sdlUp_ = false;
  std::unique_ptr<engine::render::Window> window_;
  std::string error_;
};

}  // namespace testing_support
