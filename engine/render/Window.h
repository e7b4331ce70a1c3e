#pragma once
// The program's window and its GL context: portrait 9:16 by default, resizable (the game view
// keeps its aspect with bars), high-DPI aware, fullscreen toggle, vsync (adaptive where the
// driver offers it). Asks for OpenGL 3.3 core and falls back to OpenGL ES 3.0.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

struct SDL_Window;

namespace engine::render {

struct WindowConfig {
  std::string title;
  int width = 720;
  int height = 1280;
  bool fullscreen = false;
  bool hidden = false;      // tests and tools that only read pixels back
  bool preferGles = false;  // start with OpenGL ES 3.0 instead of desktop GL
  bool vsync = true;
  float aspect = 9.0f / 16.0f;  // width / height of the game view
};

class Window {
 public:
  // Null (and `error` set) when no window or context could be made. SDL video must be up.
  static std::unique_ptr<Window> Create(const WindowConfig& config, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdl() const { return window_; }
  bool gles() const { return gles_; }
  // "OpenGL 4.5 (Core Profile) Mesa ..." and the like, for the log.
  const std::string& description() const { return description_; }

  void Swap();
  void ToggleFullscreen();
  bool fullscreen() const;

  // Pixels of the framebuffer, and the game view fitted inside it.
  glm::ivec2 drawableSize() const;
  Viewport GameViewport() const;
  // A point in window coordinates (as SDL reports the pointer) -> game view pixels, y down.
  glm::vec2 WindowToGame(glm::vec2 windowPoint) const;
  // Tells the renderer (and the render world) the current sizes; call after a resize.
  void Apply(Renderer& renderer) const;

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
  float aspect_ = 9.0f / 16.0f;
  std::string description_;
};

// The largest rectangle of the given aspect (width / height) centred in a w x h framebuffer.
Viewport FitAspect(int width, int height, float aspect);

// Where screenshots go: $XDG_PICTURES_DIR, ~/Pictures when it exists, else the data folder.
std::string ScreenshotFolder(const std::string& dataFolder);

}  // namespace engine::render
