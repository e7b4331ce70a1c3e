#pragma once
// The interface: a canvas laid out in a reference resolution (1080 x 1920 portrait) and scaled
// to the game view. Widgets are scene objects under the canvas object, each with a Rect
// (anchors and pivot in its parent's rectangle, y down, (0,0) the top left). The transform's
// local position is the anchored offset and its local scale scales the widget (and its
// children) about its pivot, so ordinary transform tweens move and pulse widgets. Later
// siblings draw on top of earlier ones and get the pointer first.
//
// Everything here works without GL: layout, pointer routing and widget logic run in the
// UiSystem subsystem; drawing happens only in the renderer's overlay hook (UiRenderer).
#include <glm/glm.hpp>
#include <memory>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/WidgetStyle.h"

namespace engine::render {
class Renderer;
}

namespace engine::ui {

class Canvas;
class FontAtlas;
class UiRenderer;
class Selectable;

// Where a widget sits in its parent. anchorMin == anchorMax pins a point; apart, the widget
// stretches between them and sizeDelta is added to that span.
class Rect final : public Component {
 public:
  glm::vec2 anchorMin{0.5f}, anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 sizeDelta{100.0f};

  glm::vec2 anchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 p);
  // Pinned to `anchor` of the parent at `offset`, `size` big, pivot at the same point.
  void Pin(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);
  // Fills the parent less the insets (left, top, right, bottom).
  void Stretch(glm::vec4 insets = glm::vec4(0));

  // The last layout: the rectangle in canvas units (scaled), and the unscaled size.
  glm::vec2 canvasMin{0}, canvasMax{0};
  glm::vec2 localSize{0};
  bool Contains(glm::vec2 canvasPoint) const {
    return canvasPoint.x >= canvasMin.x && canvasPoint.y >= canvasMin.y &&
           canvasPoint.x <= canvasMax.x && canvasPoint.y <= canvasMax.y;
  }
  // The object's Rect, added when missing.
  static Rect& Of(GameObject& object);
};

// Alpha, interactivity and pointer blocking of a whole subtree (a window fades through it).
class CanvasGroup final : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;  // false: the pointer passes through the subtree
};

// Keeps its object inside the screen's safe area (notches, rounded corners, home bars).
class SafeArea final : public Component {};

struct PointerEvent {
  glm::vec2 position{0};  // canvas units
  Canvas* canvas = nullptr;
};

// Components that take pointer events. Events go to the topmost object under the pointer that
// has a handler (its own or an ancestor's); every handler on that object receives them.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
};

// One laid-out widget of the last layout, in drawing order.
struct Node {
  GameObject* object = nullptr;
  Rect* rect = nullptr;
  glm::vec2 min{0}, max{0};  // canvas units
  glm::vec2 scale{1};        // canvas units per local unit
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

class Canvas : public Component {
 public:
  glm::vec2 referenceResolution{1080, 1920};
  int sortOrder = 0;  // higher canvases are drawn over lower ones and take the pointer first
  // The colours the widget shorthands (Factory.h) paint what they build under this canvas with.
  WidgetStyle style;

  // Game-view pixels; the UiSystem keeps it equal to the renderer's game view.
  void SetScreenSize(glm::vec2 pixels) { screen_ = pixels; }
  glm::vec2 screenSize() const { return screen_; }
  // Screen pixels per canvas unit: the reference resolution fits inside the screen.
  float scaleFactor() const;
  glm::vec2 size() const { return screen_ / scaleFactor(); }
  glm::vec2 ScreenToCanvas(glm::vec2 pixels) const { return pixels / scaleFactor(); }

  // Lays out every active widget; cheap enough to run every frame.
  void Layout();
  const std::vector<Node>& nodes() const { return nodes_; }
  const Node* NodeOf(const GameObject& object) const;
  // The topmost widget under `point` (canvas units) that catches the pointer, or null.
  GameObject* Raycast(glm::vec2 point) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Walk(GameObject& o, glm::vec2 pMin, glm::vec2 pMax, glm::vec2 offset, glm::vec2 scale,
            float alpha, bool interactable, bool blocks, glm::vec4 safe);
  glm::vec2 screen_{1080, 1920};
  std::vector<Node> nodes_;
};

// Frame work of the interface: lays out the canvases, routes the pointer and the keyboard /
// gamepad focus, and hands the canvases to the renderer's overlay hook when there is one. Runs
// before the frame's updates and marks in Input the presses it took (a pointer press on any
// widget, a confirm key on the focused control), so the game's press skips them.
class UiSystem : public Subsystem {
 public:
  UiSystem(Engine& engine);
  ~UiSystem() override;
  // The system of `engine`, added when missing. Register it before the first frame.
  static UiSystem& Of(Engine& engine);
  static UiSystem* Find(Engine& engine) { return engine.GetSubsystem<UiSystem>(); }

  // Safe-area insets in screen pixels (left, top, right, bottom). SDL has no call for them:
  // zero on desktop, HORSEGAME_SAFE_AREA="l,t,r,b" simulates a phone's.
  glm::vec4 safeAreaInsets{0};

  // Runs the pointer and keys of the frame through the canvases (BeginFrame does it).
  void RoutePointer();
  Selectable* focused() const;
  void SetFocus(Selectable* selectable);
  GameObject* pressed() const { return pressed_.Get(); }
  // The topmost widget at `screen` (game-view pixels) that catches the pointer, over every
  // canvas as last laid out; null over none. A press there goes to it or its nearest ancestor
  // with a pointer handler.
  GameObject* WidgetAt(glm::vec2 screen) const { return TopmostAt(screen, nullptr, nullptr); }

  FontAtlas& fonts();
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  std::vector<Canvas*> SortedCanvases() const;

  void BeginFrame() override;
  void Render(float interpolation) override;
  // Draws the canvases once a renderer runs (null before, and headless).
  const UiRenderer* uiRenderer() const { return renderer_.get(); }

 private:
  friend class Canvas;
  void MoveFocus(int step);
  // The topmost widget under a screen point over every canvas (of the last layout), or null.
  GameObject* TopmostAt(glm::vec2 screen, Canvas** canvas, glm::vec2* at) const;
  // Whether another widget lies over the middle of `object` (a window opened on top of it).
  bool Covered(const GameObject& object) const;
  Engine& engine_;
  std::vector<Canvas*> canvases_;
  Handle<GameObject> pressed_;
  Handle<Component> focused_;
  Handle<Canvas> pressedCanvas_;
  std::unique_ptr<FontAtlas> fonts_;
  std::unique_ptr<UiRenderer> renderer_;
  bool rendererTried_ = false;
};

// The pointer handlers of an object (enabled components only).
std::vector<PointerHandler*> HandlersOf(GameObject& object);

}  // namespace engine::ui
