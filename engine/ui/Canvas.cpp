/*
 * Lays out trees of widgets into flat lists of rectangles and routes pointer and key input through
 * them. BeginFrame passes on the screen size when there is a renderer, runs Layout on the canvases
 * and then RoutePointer. Layout pushes a parent's node before its children's; that is the paint
 * order, so hit tests read the list backwards. TopmostAt and Covered work on the last layout, so
 * callers that need current rectangles lay out first.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/Widgets.h"

namespace engine::ui {

glm::vec2 Rect::anchoredPosition() const {
  const glm::vec3& p = transform().localPosition();
  return {p.x, p.y};
}

void Rect::SetAnchoredPosition(glm::vec2 p) {
  transform().SetLocalPosition({p.x, p.y, transform().localPosition().z});
}

// The anchor doubles as the pivot, so the offset runs from the parent's anchor point to the same
// point of the widget. In a 1080 wide parent, anchor x 1, offset -20 and width 100 give 960 to
// 1060.
void Rect::Pin(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
  anchorMin = anchorMax = pivot = anchor;
  sizeDelta = size;
  SetAnchoredPosition(offset);
}

void Rect::Stretch(glm::vec4 insets) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  // With left 10 and right 30 the width delta is -40 and the offset -10: in a 1080 wide parent the
  // centre lands at 530 and the edges at 10 and 1050.
  sizeDelta = {-(insets.x + insets.z), -(insets.y + insets.w)};
  SetAnchoredPosition({(insets.x - insets.z) * 0.5f, (insets.y - insets.w) * 0.5f});
}

Rect& Rect::Of(GameObject& object) {
  if (auto* r = object.GetComponent<Rect>()) return *r;
  return object.AddComponent<Rect>();
}

std::vector<PointerHandler*> HandlersOf(GameObject& object) {
  std::vector<PointerHandler*> out;
  for (const auto& c : object.components())
    if (c->IsAlive() && c->enabled())
      if (auto* h = dynamic_cast<PointerHandler*>(c.get())) out.push_back(h);
  return out;
}

// The smaller ratio wins: a 540 x 1200 screen gives min(0.5, 0.625) = 0.5 and so a canvas of 1080
// x 2400 units. A screen without area falls back to 1, so nothing divides by zero.
float Canvas::scaleFactor() const {
  const float s = std::min(screen_.x / referenceResolution.x, screen_.y / referenceResolution.y);
  return s > 0 ? s : 1.0f;
}

// Rebuilds the list from scratch, so a pointer from NodeOf must not be kept past the next call. An
// inactive root leaves the list empty.
void Canvas::Layout() {
  nodes_.clear();
  const float k = scaleFactor();
  glm::vec4 safe(0);
  if (auto* sys = UiSystem::Find(engine())) safe = sys->safeAreaInsets / k;
  const glm::vec2 full = size();
  // The canvas object itself is the root rectangle; its own graphic (a backdrop) draws first.
  GameObject& root = gameObject();
  if (!root.activeInHierarchy()) return;
  float alpha = 1;
  bool interactable = true, blocks = true;
  if (auto* g = root.GetComponent<CanvasGroup>(); g && g->enabled()) {
    alpha = g->alpha;
    interactable = g->interactable;
    blocks = g->blocksRaycasts;
  }
  Rect* rootRect = root.GetComponent<Rect>();
  if (rootRect) {
    rootRect->canvasMin = {0, 0};
    rootRect->canvasMax = full;
    rootRect->localSize = full;
  }
  nodes_.push_back({&root, rootRect, {0, 0}, full, {1, 1}, alpha, interactable, blocks});
  for (const auto& child : root.children())
    Walk(*child, {0, 0}, full, {0, 0}, {1, 1}, alpha, interactable, blocks, safe);
}

// pMin and pMax are the parent's rectangle before scaling; offset and scale carry such a point to
// canvas units as offset + scale * point. Alpha multiplies down the tree, while a flag once false
// stays false for the whole subtree.
void Canvas::Walk(GameObject& o, glm::vec2 pMin, glm::vec2 pMax, glm::vec2 offset, glm::vec2 scale,
                  float alpha, bool interactable, bool blocks, glm::vec4 safe) {
  if (!o.activeInHierarchy() || o.destroyRequested()) return;
  Rect* r = o.GetComponent<Rect>();
  glm::vec2 min = pMin, max = pMax, pivot(0.5f);
  // The marker takes precedence over a Rect's anchors and insets the parent's rectangle; the pivot
  // stays at the middle.
  if (o.GetComponent<SafeArea>()) {
    min = pMin + glm::vec2(safe.x, safe.y);
    max = pMax - glm::vec2(safe.z, safe.w);
  } else if (r) {
    const glm::vec2 span = pMax - pMin;
    const glm::vec2 a0 = pMin + span * r->anchorMin, a1 = pMin + span * r->anchorMax;
    const glm::vec2 size = (a1 - a0) + r->sizeDelta;
    const glm::vec2 at = a0 + (a1 - a0) * r->pivot + r->anchoredPosition();
    min = at - size * r->pivot;
    max = min + size;
    pivot = r->pivot;
  }
  const glm::vec3& ls = o.transform().localScale();
  const glm::vec2 own(ls.x, ls.y);
  const glm::vec2 pivotPoint = min + (max - min) * pivot;
  // Scaling about the pivot is x * own + pivotPoint * (1 - own), folded into the parent's mapping.
  // Under an unscaled parent, a widget from 100 to 300 with pivot point 200 and scale 2 gets
  // offset -200 and spans 0 to 400.
  const glm::vec2 childOffset = offset + scale * (pivotPoint * (glm::vec2(1) - own));
  const glm::vec2 childScale = scale * own;
  if (auto* g = o.GetComponent<CanvasGroup>(); g && g->enabled()) {
    alpha *= g->alpha;
    interactable = interactable && g->interactable;
    blocks = blocks && g->blocksRaycasts;
  }
  Node n{&o,
         r,
         childOffset + childScale * min,
         childOffset + childScale * max,
         childScale,
         alpha,
         interactable,
         blocks};
  // A negative scale mirrors the rectangle; keep min below max.
  n.min = glm::min(n.min, n.max);
  // Worked out from both corners again, because n.min may just have been overwritten.
  n.max = glm::max(childOffset + childScale * min, childOffset + childScale * max);
  if (r) {
    r->canvasMin = n.min;
    r->canvasMax = n.max;
    r->localSize = max - min;
  }
  nodes_.push_back(n);
  for (const auto& child : o.children())
    Walk(*child, min, max, childOffset, childScale, alpha, interactable, blocks, safe);
}

const Node* Canvas::NodeOf(const GameObject& object) const {
  for (const Node& n : nodes_)
    if (n.object == &object) return &n;
  return nullptr;
}

// The first match from the back is the widget painted last. Edges count as inside, and alpha plays
// no part: a faded widget still catches the pointer unless its group or raycastTarget turns that
// off.
GameObject* Canvas::Raycast(glm::vec2 p) const {
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    const Node& n = *it;
    if (!n.blocksRaycasts) continue;
    if (p.x < n.min.x || p.y < n.min.y || p.x > n.max.x || p.y > n.max.y) continue;
    auto* g = n.object->GetComponent<Graphic>();
    if (g && g->enabled() && g->raycastTarget) return n.object;
  }
  return nullptr;
}

void Canvas::OnEnable() {
  if (auto* sys = UiSystem::Find(engine())) {
    if (std::find(sys->canvases_.begin(), sys->canvases_.end(), this) == sys->canvases_.end())
      sys->canvases_.push_back(this);
  } else {
    Log::Warning("[UI] A canvas without the UiSystem: it lays out on request only");
  }
}

void Canvas::OnDisable() {
  if (auto* sys = UiSystem::Find(engine())) std::erase(sys->canvases_, this);
}

// ---- UiSystem ------------------------------------------------------------------------------

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  if (const char* env = std::getenv("HORSEGAME_SAFE_AREA")) {
    glm::vec4 v(0);
    if (std::sscanf(env, "%f,%f,%f,%f", &v.x, &v.y, &v.z, &v.w) == 4) safeAreaInsets = v;
  }
}

UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Of(Engine& engine) {
  if (auto* s = engine.GetSubsystem<UiSystem>()) return *s;
  return engine.AddSubsystem<UiSystem>(engine);
}

FontAtlas& UiSystem::fonts() {
  if (!fonts_) fonts_ = std::make_unique<FontAtlas>();
  return *fonts_;
}

std::vector<Canvas*> UiSystem::SortedCanvases() const {
  std::vector<Canvas*> sorted = canvases_;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return sorted;
}

// An inactive control reads as no focus, but the handle is kept, so the focus can return when the
// object is active again.
Selectable* UiSystem::focused() const {
  auto* s = dynamic_cast<Selectable*>(focused_.Get());
  return s && s->gameObject().activeInHierarchy() ? s : nullptr;
}

void UiSystem::SetFocus(Selectable* selectable) {
  focused_ = selectable;
}

void UiSystem::BeginFrame() {
  if (auto* r = engine_.GetSubsystem<render::Renderer>()) {
    const auto& v = r->gameView();
    for (Canvas* c : canvases_) c->SetScreenSize({v.width, v.height});
  }
  // Code of the frame reads where widgets are (a HUD placing a marker, tests aiming a tap).
  for (Canvas* c : canvases_) c->Layout();
  RoutePointer();
}

GameObject* UiSystem::TopmostAt(glm::vec2 screen, Canvas** canvas, glm::vec2* at) const {
  auto sorted = SortedCanvases();
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
    const glm::vec2 p = (*it)->ScreenToCanvas(screen);
    if (GameObject* hit = (*it)->Raycast(p)) {
      if (canvas) *canvas = *it;
      if (at) *at = p;
      return hit;
    }
  }
  return nullptr;
}

// Tests one point, the middle of the object's node, turned back into screen pixels. A hit on the
// object or a descendant, such as a button's label, counts as uncovered; so does no hit, or an
// object without a node.
bool UiSystem::Covered(const GameObject& object) const {
  for (Canvas* c : canvases_) {
    const Node* n = c->NodeOf(object);
    if (!n) continue;
    GameObject* hit = TopmostAt((n->min + n->max) * 0.5f * c->scaleFactor(), nullptr, nullptr);
    for (GameObject* o = hit; o; o = o->parent())
      if (o == &object) return false;
    return hit != nullptr;
  }
  return false;
}

void UiSystem::MoveFocus(int step) {
  std::vector<Selectable*> order;
  for (Canvas* c : SortedCanvases()) c->Layout();
  // A control another widget covers (a window opened over it) is out of the keys' reach too.
  for (Canvas* c : SortedCanvases())
    for (const Node& n : c->nodes())
      if (n.interactable)
        if (auto* s = n.object->GetComponent<Selectable>();
            s && s->enabled() && s->interactable && !Covered(*n.object))
          order.push_back(s);
  if (order.empty()) return;
  auto it = std::find(order.begin(), order.end(), focused());
  // With no focus, a step of 1 goes from -1 to the first control; a step of -1 goes from 0 to -1,
  // which wraps to the last, index 2 of 3.
  int index = it == order.end() ? (step > 0 ? -1 : 0) : static_cast<int>(it - order.begin());
  const int n = static_cast<int>(order.size());
  index = ((index + step) % n + n) % n;
  SetFocus(order[static_cast<size_t>(index)]);
}

void UiSystem::RoutePointer() {
  Input& in = engine_.input();
  // Keyboard and gamepad: move the focus, confirm on the focused control.
  if (in.GetKeyDown(Key::Tab) || in.GetKeyDown(Key::Down) || in.GetKeyDown(Key::Right))
    MoveFocus(1);
  if (in.GetKeyDown(Key::Up) || in.GetKeyDown(Key::Left)) MoveFocus(-1);
  // Confirm keys go to the focused control unless a window has come over it; the control takes
  // the press, so it confirms nothing beneath. Space is never a confirm key (it stays the game's).
  for (Key k : {Key::Enter, Key::GamepadSouth}) {
    if (!in.GetKeyDown(k)) continue;
    Selectable* s = focused();
    if (!s || !s->IsInteractable()) continue;
    // Earlier keys or submits of this frame may have changed the tree, and Covered reads only the
    // last layout.
    for (Canvas* c : canvases_) c->Layout();
    if (Covered(s->gameObject())) continue;
    in.TakeKeyPress(k);
    s->OnSubmit();
  }

  if (!in.GetPointerDown() && !in.GetPointerUp() && !in.GetPointerHeld()) return;
  // The topmost canvas with a widget under the pointer takes it.
  for (Canvas* c : canvases_) c->Layout();
  Canvas* hitCanvas = nullptr;
  glm::vec2 at(0);
  GameObject* hit = TopmostAt(in.pointerPosition(), &hitCanvas, &at);
  // The handler is the hit object or its nearest ancestor with one.
  GameObject* target = hit;
  while (target && HandlersOf(*target).empty()) target = target->parent();
  if (in.GetPointerDown()) {
    // Stored even when null, so a press on nothing can't leave an older object to be dragged or
    // clicked.
    pressed_ = target;
    pressedCanvas_ = hitCanvas;
    // A press on any widget is the interface's, handled or not; one on nothing is the game's
    // and hands the keys back to it.
    if (hit)
      in.TakePointerPress();
    else
      focused_.Reset();
    if (target) {
      if (auto* s = target->GetComponent<Selectable>()) focused_ = s;
      for (PointerHandler* h : HandlersOf(*target)) h->OnPointerDown({at, hitCanvas});
    }
  }
  GameObject* down = pressed_.Get();
  Canvas* downCanvas = pressedCanvas_.Get();
  // Positions stay in the units of the canvas that took the press, even when the pointer is now
  // over another one with a different scale.
  const glm::vec2 p = downCanvas ? downCanvas->ScreenToCanvas(in.pointerPosition()) : at;
  if (down && in.GetPointerHeld() && !in.GetPointerDown())
    for (PointerHandler* h : HandlersOf(*down)) h->OnDrag({p, downCanvas});
  if (in.GetPointerUp()) {
    pressed_.Reset();
    if (down) {
      for (PointerHandler* h : HandlersOf(*down)) h->OnPointerUp({p, downCanvas});
      // The up event goes out wherever the release happens, but a click needs it to resolve to the
      // same object that took the press.
      if (down == target)
        for (PointerHandler* h : HandlersOf(*down)) h->OnPointerClick({p, downCanvas});
    }
  }
}

void UiSystem::Render(float) {
  // The flag is set only once a renderer reports ok, so the attempt repeats on each call until
  // then and UiRenderer is built once.
  if (!rendererTried_) {
    if (auto* r = engine_.GetSubsystem<render::Renderer>(); r && r->ok()) {
      rendererTried_ = true;
      renderer_ = std::make_unique<UiRenderer>(*this, *r);
    }
  }
}

}  // namespace engine::ui
