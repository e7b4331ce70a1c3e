/*
 * Opens an SDL window with an OpenGL context, and turns its size into the game view that drawing
 * and pointer input share. Create tries one GL flavour and then the other, and leaves the context
 * current on the calling thread. Sizes are read from SDL on each call and not cached, so
 * GameViewport and WindowToGame follow a resize at once, while the renderer learns of it only
 * through Apply.
 */
#include "engine/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"

namespace engine::render {

std::unique_ptr<Window> Window::Create(const WindowConfig& config, std::string& error) {
  std::unique_ptr<Window> w(new Window());
  // A zero or negative aspect falls back to 9:16, which also keeps FitAspect from dividing by
  // zero.
  w->aspect_ = config.aspect > 0 ? config.aspect : 9.0f / 16.0f;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (config.hidden) flags |= SDL_WINDOW_HIDDEN;

  // SDL reads these attributes when the window is created, so each attempt sets them first and
  // then builds a new window, dropping one left by a failed attempt.
  auto attempt = [&](bool es) -> bool {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    if (w->window_) SDL_DestroyWindow(w->window_);
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
    if (!w->window_) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
      error = fmt::format("cannot make an OpenGL {} context: {}", es ? "ES 3.0" : "3.3",
                          SDL_GetError());
      return false;
    }
    w->gles_ = es;
    return true;
  };
  // The second flavour is tried only if the first fails; if both fail, `error` holds the second
  // one's message. window_ is cleared after the destroy because w's destructor runs on return and
  // would destroy it again.
  if (!attempt(config.preferGles) && !attempt(!config.preferGles)) {
    if (w->window_) SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
    return nullptr;
  }
  // A failed first attempt may have left its message here even though the second one worked.
  error.clear();
  // The swap interval and the glGetString calls below act on the current context, so this has to
  // come first.
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // Adaptive vsync where offered, else plain vsync; off on request.
  if (!config.vsync)
    SDL_GL_SetSwapInterval(0);
  else if (SDL_GL_SetSwapInterval(-1) != 0)
    SDL_GL_SetSwapInterval(1);
  w->description_ = fmt::format("{} {} ({})", w->gles_ ? "OpenGL ES" : "OpenGL",
                                reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return w;
}

// The context goes before the window it was made for. Either may be null when Create gave up
// halfway.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

void Window::Swap() {
  SDL_GL_SwapWindow(window_);
}

bool Window::fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::ToggleFullscreen() {
  SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// At least 1 x 1, so that aspect and scale sums never meet a zero size.
glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {std::max(1, w), std::max(1, h)};
}

// Compares the framebuffer's aspect with the wanted one to see which side limits the view. For
// 9:16, 1920 x 1080 is too wide: the view is 608 x 1080 with x = 656. 720 x 1600 is too tall: the
// view is 720 x 1280 with y = 160.
Viewport FitAspect(int width, int height, float aspect) {
  width = std::max(1, width);
  height = std::max(1, height);
  Viewport v;
  if (static_cast<float>(width) / static_cast<float>(height) > aspect) {
    v.height = height;
    v.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * aspect)));
  } else {
    v.width = width;
    v.height = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) / aspect)));
  }
  v.x = (width - v.width) / 2;
  v.y = (height - v.height) / 2;
  return v;
}

Viewport Window::GameViewport() const {
  const glm::ivec2 d = drawableSize();
  return FitAspect(d.x, d.y, aspect_);
}

// Scales window units to pixels, then subtracts the left and top bars. With a 400 x 800 window on
// an 800 x 1600 framebuffer at 9:16, the view is 800 x 1422 with 89-pixel bars, so (200, 400)
// becomes (400, 711). Points on the bars come out negative or past the view's size.
glm::vec2 Window::WindowToGame(glm::vec2 p) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const glm::ivec2 d = drawableSize();
  const float sx = ww > 0 ? static_cast<float>(d.x) / static_cast<float>(ww) : 1.0f;
  const float sy = wh > 0 ? static_cast<float>(d.y) / static_cast<float>(wh) : 1.0f;
  const Viewport v = GameViewport();
  // Viewport y counts from the bottom; the bars above and below are equal.
  return {p.x * sx - static_cast<float>(v.x), p.y * sy - static_cast<float>(d.y - v.y - v.height)};
}

void Window::Apply(Renderer& renderer) const {
  const glm::ivec2 d = drawableSize();
  const Viewport v = GameViewport();
  renderer.SetScreen(d.x, d.y, v);
  if (Engine* e = Engine::TryGet()) {
    RenderWorld& world = RenderWorld::Of(*e);
    // The world gets the game view's size, not the framebuffer's, so the bars don't count as
    // screen.
    world.screenWidth = v.width;
    world.screenHeight = v.height;
  }
}

std::string ScreenshotFolder(const std::string& dataFolder) {
  namespace fs = std::filesystem;
  // With an error_code, a failed check counts as "not a directory" instead of throwing, and the
  // next choice is tried.
  std::error_code ec;
  if (const char* x = std::getenv("XDG_PICTURES_DIR"); x && *x && fs::is_directory(x, ec)) return x;
  if (const char* home = std::getenv("HOME"); home && *home) {
    const fs::path pictures = fs::path(home) / "Pictures";
    if (fs::is_directory(pictures, ec)) return pictures.string();
  }
  return dataFolder;
}

}  // namespace engine::render
