#pragma once
// Turns SDL's events into the engine's per-frame input: keys, mouse, touch and gamepads.
// Touch screens also send synthetic mouse events for each touch; those are dropped so a tap
// never counts twice. Pointer positions are given in game-view pixels (y down), mapped through
// the window when there is one.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Input.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine::input {

Key MapSdlKey(int sdlKeycode);
Key MapGamepadButton(int sdlButton);

class SdlInput {
 public:
  using ToGame = std::function<glm::vec2(glm::vec2 windowPoint)>;
  // windowSize: the window's size in points, for touch positions (given by SDL as fractions).
  using WindowSize = std::function<glm::vec2()>;

  SdlInput(ToGame toGame = {}, WindowSize windowSize = {});
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // True when the event was input and went into `input`.
  bool Handle(const SDL_Event& event, Input& input);
  int gamepadCount() const { return static_cast<int>(pads_.size()); }

 private:
  glm::vec2 Map(glm::vec2 windowPoint) const;

  ToGame toGame_;
  WindowSize windowSize_;
  std::vector<_SDL_GameController*> pads_;
  long long finger_ = -1;  // the touch that drives the pointer
};

}  // namespace engine::input
