/*
 * Exercises the interface from layout and fonts to pointer routing, keyboard focus and the
 * vertices handed to the renderer. Most tests share a fixture with one engine, its interface
 * system and one canvas; the routing and style tests build their own engines. Layout is expressed
 * in canvas units while the pointer speaks screen pixels, so points are multiplied by the scale
 * factor on the way in. Input is queued first and takes effect in the frame run after it, and
 * widget rectangles are read only after a layout or a frame has filled them.
 */
#include <gtest/gtest.h>

#include "engine/input/Press.h"
#include "engine/ui/Batch.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Text.h"
#include "support/TestEngine.h"

using namespace engine::ui;
using engine::GameObject;
using testing_support::TestEngine;

namespace {

// Other files of a batch may bring engine::render's names of the same spelling.
using engine::ui::Batch;
using engine::ui::Image;

// Counts the game's presses as a level's jump control does: in Update, after the interface.
class PressProbe : public engine::Component {
 public:
  int presses = 0;
  void Update() override {
    // A press that a widget took does not count here, so an unchanged total after a click means
    // the interface consumed it.
    if (engine::input::PressDown(engine().input())) ++presses;
  }
};

class UiTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so e must stay above system: the reference
  // is taken from an engine that already exists. Taking it here also creates the interface system
  // before the first canvas.
  UiTest() : system(UiSystem::Of(*e)) {
    canvas = &CreateCanvas(*e, "Canvas");
    // Both sides give the same ratio, 720/1080 and 1280/1920, so the canvas measures exactly 1080
    // by 1920 units and its centre is (540, 960).
    canvas->SetScreenSize({720, 1280});  // two thirds of the reference
  }
  // A press and release at a point of the canvas, through screen pixels.
  void Click(glm::vec2 canvasPoint) { Click(canvasPoint, canvasPoint); }
  // Takes canvas units and feeds pixels: with a scale of 2/3 the centre (540, 960) is pressed at
  // (360, 640). The press and the release each get a frame of their own, so the interface sees
  // them as two events, and different points make a drag.
  void Click(glm::vec2 downAt, glm::vec2 upAt) {
    const float k = canvas->scaleFactor();
    e->input().PointerPress(downAt * k);
    e.Frames(1);
    e->input().PointerRelease(upAt * k);
    e.Frames(1);
  }
  // The middle of the widget in canvas units, ready for Click. The rectangle comes from the last
  // layout, so a frame or a Layout call must come between creating the widget and asking for its
  // centre.
  static glm::vec2 Centre(const engine::Component& c) {
    auto* r = c.GetComponent<Rect>();
    return (r->canvasMin + r->canvasMax) * 0.5f;
  }
  // A 400 by 200 button placed from the centre of its parent, the canvas by default; y grows
  // downwards, so a negative offset lies higher. The counter is kept by pointer and must outlive
  // every frame that can click the button.
  Button& MakeButton(const std::string& name, glm::vec2 offset, int* clicks,
                     engine::Transform* parent = nullptr) {
    Button& b = CreateButton(parent ? *parent : canvas->transform(), name, name, {0.5f, 0.5f},
                             offset, {400, 200});
    b.OnClick.Subscribe([clicks] { ++*clicks; });
    return b;
  }
  TestEngine e;
  UiSystem& system;
  Canvas* canvas = nullptr;
};

TEST_F(UiTest, AnchorsPivotsStretchAndScaleLayOutInCanvasUnits) {
  // The anchor serves as the pivot too: the panel's top right corner lands at (1080 - 40, 60), and
  // the 300 by 100 box extends left and down from there.
  auto& panel = CreateWidget(canvas->transform(), "panel", {1, 0}, {-40, 60}, {300, 100});
  // The four insets are left, top, right and bottom. Inside the panel's (740, 60) to (1040, 160)
  // they leave (750, 80) to (1010, 120).
  auto& inner = CreateStretched(panel.transform(), "inner", {10, 20, 30, 40});
  auto& scaled = CreateWidget(canvas->transform(), "scaled", {0.5f, 0.5f}, {0, 0}, {200, 100});
  // Scaling turns 200 by 100 into 400 by 50 around the unmoved centre (540, 960).
  scaled.transform().SetLocalScale({2, 0.5f, 1});
  // The child's 20 by 20 box inherits the parent's scale and becomes 40 by 10, starting at the
  // parent's scaled corner (340, 935).
  auto& child = CreateWidget(scaled.transform(), "child", {0, 0}, {0, 0}, {20, 20});
  canvas->Layout();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 720.0f / 1080.0f);
  auto* p = panel.GetComponent<Rect>();
  EXPECT_EQ(p->canvasMin, glm::vec2(1080 - 40 - 300, 60));  // pivot at the top right
  EXPECT_EQ(p->canvasMax, glm::vec2(1080 - 40, 160));
  auto* i = inner.GetComponent<Rect>();
  EXPECT_EQ(i->canvasMin, glm::vec2(750, 80));
  EXPECT_EQ(i->canvasMax, glm::vec2(1010, 120));
  // Scaled about its centre, and its child with it.
  auto* s = scaled.GetComponent<Rect>();
  EXPECT_EQ(s->canvasMin, glm::vec2(540 - 200, 960 - 25));
  EXPECT_EQ(s->canvasMax, glm::vec2(540 + 200, 960 + 25));
  auto* c = child.GetComponent<Rect>();
  EXPECT_EQ(c->canvasMin, glm::vec2(340, 935));
  EXPECT_EQ(c->canvasMax, glm::vec2(380, 945));
}

TEST_F(UiTest, AWiderScreenKeepsTheReferenceHeightAndTheSafeAreaInsetsScreens) {
  // The width alone would give a scale of 1440/1080 and the height gives 1920/1920. The height
  // decides, so the canvas keeps 1920 units upwards and gains width, 1440 instead of 1080.
  canvas->SetScreenSize({1440, 1920});  // 3:4, wider than the reference
  // Same order as the stretch insets: 120 at the top and 60 at the bottom. The widget anchored to
  // the top of the safe area therefore starts at y = 120, not 0.
  system.safeAreaInsets = {0, 120, 0, 60};
  auto& safe = e->CreateObject("safe", &canvas->transform());
  safe.AddComponent<SafeArea>();
  auto& top = CreateWidget(safe.transform(), "top", {0.5f, 0}, {0, 0}, {100, 50});
  canvas->Layout();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
  EXPECT_EQ(canvas->size(), glm::vec2(1440, 1920));
  EXPECT_EQ(top.GetComponent<Rect>()->canvasMin, glm::vec2(720 - 50, 120));
}

// Each case on a fresh engine: a lower button, and over it an upper one changed by the case.
TEST(UiRoutingTest, PointerGoesToTheTopmostInteractableWidgetOrToNothing) {
  struct Case {
    const char* what;
    // Receives the upper button's own object, so a group added by a case sits on the button
    // itself. The lambdas capture nothing, which lets them convert to plain function pointers.
    void (*cover)(Canvas& canvas, GameObject& top);
    int lowerClicks, upperClicks;
  };
  const Case cases[] = {
      {"the later sibling is on top", [](Canvas&, GameObject&) {}, 0, 1},
      {"a group that lets the pointer through",
       [](Canvas&, GameObject& top) { top.AddComponent<CanvasGroup>().blocksRaycasts = false; }, 1,
       0},
      {"a blocking, non-interactable group",
       [](Canvas&, GameObject& top) { top.AddComponent<CanvasGroup>().interactable = false; }, 0,
       0},
      {"a non-interactable button on top",
       [](Canvas&, GameObject& top) { top.GetComponent<Button>()->interactable = false; }, 0, 0},
      {"an input-blocking overlay over both",
       [](Canvas& c, GameObject&) {
         // Created after both buttons directly under the canvas, so it lies above them; it has no
         // click of its own, and neither counter may move.
         CreateStretched(c.transform(), "overlay").AddComponent<Blocker>();
       },
       0, 0},
      {"an inactive cover", [](Canvas&, GameObject& top) { top.SetActive(false); }, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestEngine e;
    UiSystem::Of(*e);
    Canvas& canvas = CreateCanvas(*e, "Canvas");
    canvas.SetScreenSize({720, 1280});
    int lower = 0, upper = 0;
    Button& a = CreateButton(canvas.transform(), "lower", "", {0.5f, 0.5f}, {0, 0}, {400, 200});
    a.OnClick.Subscribe([&] { ++lower; });
    // The upper button sits one level deeper than the lower one, so the order on screen has to
    // follow the whole tree and not just siblings. The stretched holder covers the canvas but
    // takes no press itself, as the inactive case shows by reaching the lower button.
    auto& holder = CreateStretched(canvas.transform(), "holder");
    Button& b = CreateButton(holder.transform(), "upper", "", {0.5f, 0.5f}, {100, 50}, {400, 200});
    b.OnClick.Subscribe([&] { ++upper; });
    c.cover(canvas, b.gameObject());
    e.Frames(1);
    // The lower button spans (340, 860) to (740, 1060) and the upper one (440, 910) to (840,
    // 1110); the point (660, 1030) is inside both.
    const glm::vec2 at = glm::vec2(540 + 120, 960 + 70) * canvas.scaleFactor();  // in both
    e->input().PointerPress(at);
    e.Frames(1);
    e->input().PointerRelease(at);
    e.Frames(1);
    EXPECT_EQ(lower, c.lowerClicks);
    EXPECT_EQ(upper, c.upperClicks);
  }
}

TEST_F(UiTest, AClickNeedsTheReleaseOnTheSameWidget) {
  int clicks = 0, downs = 0, ups = 0;
  Button& b = MakeButton("b", {0, 0}, &clicks);
  b.OnPointerDownEvent.Subscribe([&] { ++downs; });
  b.OnPointerUpEvent.Subscribe([&] { ++ups; });
  e.Frames(1);
  // The release at (10, 10) is far outside the button, yet the button still hears the pointer go
  // up. Each down is thus paired with an up, and only the click depends on where the release
  // falls.
  Click(Centre(b), {10, 10});  // dragged off before release
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  Click(Centre(b));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, KeysMoveTheFocusAndConfirmTheFocusedButton) {
  int first = 0, second = 0;
  MakeButton("first", {0, -300}, &first);
  // Shares the counter of the first button, so a confirm that wrongly reached it would show up in
  // the check that first is still 0.
  Button& off = MakeButton("off", {0, 0}, &first);
  off.interactable = false;  // skipped by the focus
  MakeButton("second", {0, 300}, &second);
  e.Frames(1);
  auto press = [&](engine::Key k) {
    e->input().PressKey(k);
    e.Frames(1);
    e->input().ReleaseKey(k);
    e.Frames(1);
  };
  // The first Tab focuses the first button and the second one passes over the disabled button to
  // the last.
  press(engine::Key::Tab);
  press(engine::Key::Tab);
  press(engine::Key::GamepadSouth);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  press(engine::Key::Tab);  // wraps around to the first
  press(engine::Key::Enter);
  EXPECT_EQ(first, 1);
}

// A press on any widget (a button, a bare panel, an overlay) is the interface's; one on nothing
// reaches the game and takes the keyboard focus off the controls.
TEST_F(UiTest, APressOnAWidgetIsTheInterfacesAndOneOnNothingIsTheGames) {
  auto& probe = e->CreateObject("probe").AddComponent<PressProbe>();
  int clicks = 0;
  Button& b = MakeButton("b", {0, -600}, &clicks);
  Image& panel = CreatePanel(canvas->transform(), "panel", {0.5f, 0.5f}, {0, 0}, {400, 200});
  // Leaves only the panel's own rectangle, without the shadow drawn around it.
  panel.shadow = false;
  auto& overlay = CreateWidget(canvas->transform(), "overlay", {0.5f, 0.5f}, {0, 500}, {400, 200});
  overlay.AddComponent<Blocker>();
  e.Frames(1);
  for (glm::vec2 at : {Centre(b), Centre(panel), Centre(*overlay.GetComponent<Rect>())}) {
    Click(at);
    EXPECT_EQ(probe.presses, 0) << at.x << "," << at.y;
  }
  EXPECT_EQ(clicks, 1);
  // The button was clicked first and the panel and overlay after it, so a press on a widget that
  // is not a control leaves the focus where it was.
  EXPECT_EQ(system.focused(), &b) << "the pressed control has the focus";
  Click({100, 100});
  EXPECT_EQ(probe.presses, 1);
  EXPECT_EQ(system.focused(), nullptr);
}

// The confirm keys press the focused control only while no window lies over it, and a confirm
// the control took is not the game's press; Space is never a confirm key.
TEST_F(UiTest, ConfirmKeysReachOnlyAnUncoveredFocusedControl) {
  auto& probe = e->CreateObject("probe").AddComponent<PressProbe>();
  int lower = 0, upper = 0;
  Button& low = MakeButton("low", {0, 300}, &lower);
  MakeButton("up", {0, -300}, &upper);
  e.Frames(1);
  auto press = [&](engine::Key k) {
    e->input().PressKey(k);
    e.Frames(1);
    e->input().ReleaseKey(k);
    e.Frames(1);
  };
  system.SetFocus(&low);
  // Space counts as a press for the game even while a control is focused, and the control stays
  // unclicked.
  press(engine::Key::Space);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(probe.presses, 1);
  press(engine::Key::GamepadSouth);
  EXPECT_EQ(lower, 1);
  EXPECT_EQ(probe.presses, 1) << "the button took the confirm";
  // A window opens over the lower button.
  auto& window = CreateWidget(canvas->transform(), "window", {0.5f, 0.5f}, {0, 300}, {800, 400});
  // The window spans (140, 1060) to (940, 1460) and hides the whole lower button, (340, 1160) to
  // (740, 1360); the upper one stays clear.
  window.AddComponent<Image>();
  e.Frames(1);
  press(engine::Key::Enter);
  press(engine::Key::GamepadSouth);
  EXPECT_EQ(lower, 1) << "covered";
  // Two keys were pressed but the total rises by one, so only one of these confirm keys is also a
  // press for the game.
  EXPECT_EQ(probe.presses, 2) << "nobody took it: the game's";
  // Two Tabs are needed to prove it: with both buttons in the round the focus would go to the
  // upper one and back to the lower.
  press(engine::Key::Tab);  // the covered button is out of the round
  press(engine::Key::Tab);
  press(engine::Key::Enter);
  EXPECT_EQ(upper, 1);
  EXPECT_EQ(lower, 1);
  window.SetActive(false);
  press(engine::Key::Tab);
  press(engine::Key::Enter);
  EXPECT_EQ(lower, 2) << "uncovered again";
}

TEST_F(UiTest, ToggleFlipsOnClickAndSliderFollowsThePointer) {
  Toggle& t = CreateToggle(canvas->transform(), "t", {0.5f, 0.2f}, {0, 0}, false);
  Slider& s = CreateSlider(canvas->transform(), "s", {0.5f, 0.6f}, {0, 0}, {600, 100}, 0);
  std::vector<bool> seen;
  t.onValueChanged.Subscribe([&](bool on) { seen.push_back(on); });
  e.Frames(1);
  Click(Centre(t));
  EXPECT_TRUE(t.isOn());
  EXPECT_TRUE(t.graphicOn->activeSelf());
  Click(Centre(t));
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  auto* r = s.GetComponent<Rect>();
  const float y = Centre(s).y;
  const float k = canvas->scaleFactor();
  // 150 units into a 600 unit slider is a quarter, hence 0.25.
  e->input().PointerPress(glm::vec2(r->canvasMin.x + 150, y) * k);
  e.Frames(1);
  EXPECT_NEAR(s.value(), 0.25f, 0.01f);
  // The pointer is now outside the slider but still held, so the drag stays with the widget that
  // took the press.
  e->input().PointerMove(glm::vec2(r->canvasMax.x + 500, y) * k);  // past the end: clamped
  e.Frames(1);
  EXPECT_FLOAT_EQ(s.value(), 1.0f);
  e->input().PointerRelease(glm::vec2(r->canvasMax.x, y) * k);
  e.Frames(1);
  EXPECT_FLOAT_EQ(s.fill->fillAmount, 1.0f);
}

TEST_F(UiTest, BestFitPicksTheLargestSizeThatFits) {
  FontAtlas& fonts = system.fonts();
  ASSERT_TRUE(fonts.ok());
  auto& o = CreateWidget(canvas->transform(), "label", {0.5f, 0.5f}, {0, 0}, {400, 120});
  Text& t = o.AddComponent<Text>();
  t.bestFit = true;
  t.minSize = 10;
  t.maxSize = 100;
  t.SetText("Недостаточно монет для покупки");
  t.Arrange(fonts, {400, 120});
  // The size is a result of Arrange, so each change of text or limits is followed by a new Arrange
  // before it is read.
  const float chosen = t.resolvedSize();
  EXPECT_GT(chosen, 10);
  EXPECT_LT(chosen, 100);
  EXPECT_GE(t.lineCount(), 2) << "wrapped at the spaces";
  // The next size up does not fit; the chosen one does.
  Text& probe = o.AddComponent<Text>();
  probe.SetText(t.text());
  probe.bestFit = true;
  // Equal limits leave one size to choose, which forces the layout at one unit above the chosen
  // size.
  probe.minSize = probe.maxSize = chosen + 1;
  probe.Arrange(fonts, {400, 120});
  // The line height is measured at the bake size and scaled to the size in use. The check against
  // 120.5 leaves half a unit for rounding.
  const float height = static_cast<float>(probe.lineCount()) * fonts.lineHeight() * (chosen + 1) /
                       FontAtlas::kBakeSize;
  EXPECT_GT(height, 120.5f);
  // Too long for even the minimum: the minimum.
  t.SetText(std::string(3000, 'W'));
  t.Arrange(fonts, {400, 120});
  EXPECT_FLOAT_EQ(t.resolvedSize(), 10);
}

TEST_F(UiTest, CyrillicHasItsOwnGlyphsAndRichTagsAreNotDrawn) {
  FontAtlas& fonts = system.fonts();
  ASSERT_TRUE(fonts.ok());
  const GlyphInfo* ya = fonts.Glyph(U'Я', false);
  ASSERT_NE(ya, nullptr);
  EXPECT_NE(ya, fonts.Glyph(0xFFFD, false));
  EXPECT_NE(fonts.Glyph(U'ё', true), fonts.Glyph(0xFFFD, true));
  auto& o = CreateWidget(canvas->transform(), "rich", {0.5f, 0.5f}, {0, 0}, {800, 100});
  RichText& rich = o.AddComponent<RichText>();
  rich.SetText("<b>Да</b> <color=#FF0000>нет</color>");
  const auto& glyphs = rich.Arrange(fonts, {800, 100});
  // Five letters remain from the two words: the tags and the space yield no glyphs. Index 2 is
  // therefore the first letter of the coloured word, where FF in the red channel becomes 1.0.
  ASSERT_EQ(glyphs.size(), 5u);
  EXPECT_TRUE(glyphs[2].ownColor);
  EXPECT_FLOAT_EQ(glyphs[2].color.r, 1.0f);
  Text& plain = o.AddComponent<Text>();  // a plain label shows tags as they are
  plain.SetText("<b>Да</b>");
  // All characters count here: three for the opening tag, two letters and four for the closing
  // tag.
  EXPECT_EQ(plain.Arrange(fonts, {800, 100}).size(), 9u);
}

TEST(Utf8Test, MalformedBytesBecomeReplacementCharacters) {
  // The three characters take one, two and three bytes.
  EXPECT_EQ(DecodeUtf8("Aж€"), (std::u32string{U'A', U'ж', U'€'}));
  EXPECT_EQ(DecodeUtf8("a\xC3"), (std::u32string{U'a', 0xFFFD}));                 // cut short
  // E2 announces two more bytes, but 28 cannot continue it, so E2 alone is replaced and 28 is read
  // again as a bracket. A1 is a continuation byte with nothing to continue and is replaced too.
  EXPECT_EQ(DecodeUtf8("\xE2\x28\xA1"), (std::u32string{0xFFFD, U'(', 0xFFFD}));  // bad tail
}

TEST_F(UiTest, AFilledImageDrawsItsShareAndAFadedGroupDrawsNothing) {
  Image& bar = CreatePanel(canvas->transform(), "bar", {0.5f, 0.5f}, {0, 0}, {400, 40});
  bar.shadow = false;
  bar.type = ImageType::Filled;
  bar.SetFillAmount(0.25f);
  Batch batch;
  BuildBatch(*canvas, batch);
  ASSERT_EQ(batch.vertices().size(), 4u);
  // A quarter of 400 units is 100, measured along the top edge of the single quad.
  EXPECT_FLOAT_EQ(batch.vertices()[1].position.x - batch.vertices()[0].position.x, 100);
  EXPECT_FLOAT_EQ(batch.vertices()[0].half.x, 200) << "the shape keeps its full size";
  bar.gameObject().AddComponent<CanvasGroup>().alpha = 0;
  BuildBatch(*canvas, batch);
  // The same batch is built again, so an empty result also shows that the earlier vertices were
  // dropped.
  EXPECT_TRUE(batch.vertices().empty());
  // The setter clamps to the range 0 to 1.
  bar.SetFillAmount(7);
  EXPECT_FLOAT_EQ(bar.fillAmount, 1);
}

}  // namespace

namespace {

// Widgets made under a canvas, however deep, paint with its style; a colour passed in wins; a
// widget under no canvas gets the defaults.
TEST(WidgetStyleTest, ShorthandsPaintWithTheirCanvasStyle) {
  TestEngine e("widget-style");
  WidgetStyle style;
  // Every field gets a different colour, so a widget painted from the wrong field fails its check.
  style.panel = {0.1f, 0.2f, 0.3f, 1};
  style.ink = {0.4f, 0.5f, 0.6f, 1};
  style.button = {0.7f, 0.1f, 0.1f, 1};
  style.buttonBottom = {0.6f, 0.1f, 0.1f, 1};
  style.buttonRim = {0.3f, 0.0f, 0.0f, 1};
  style.accent = {0.1f, 0.1f, 0.8f, 1};
  style.accentRim = {0.0f, 0.0f, 0.4f, 1};
  style.track = {0.5f, 0.5f, 0.5f, 1};
  style.barTrack = {0.2f, 0.2f, 0.2f, 0.5f};
  Canvas& themed = CreateCanvas(*e, "Themed", 0, style);
  // Two plain levels lie between the canvas and the widgets, so the style has to be found by
  // walking up the parents.
  engine::Transform& deep =
      CreateStretched(CreateStretched(themed.transform(), "a").transform(), "b").transform();
  EXPECT_EQ(CreatePanel(deep, "p", {0, 0}, {0, 0}, {10, 10}).color, style.panel);
  EXPECT_EQ(CreateText(deep, "t", "", {0, 0}, {0, 0}, {10, 10}).color, style.ink);
  Button& b = CreateButton(deep, "b", "", {0, 0}, {0, 0}, {10, 10});
  const Image& face = *b.GetComponent<Image>();
  EXPECT_EQ(face.color, style.button);
  EXPECT_EQ(face.gradientBottom, style.buttonBottom);
  EXPECT_EQ(face.outlineColor, style.buttonRim);
  Toggle& t = CreateToggle(deep, "t", {0, 0}, {0, 0}, true);
  EXPECT_EQ(t.GetComponent<Image>()->color, style.track);
  EXPECT_EQ(t.graphicOn->GetComponent<Image>()->color, style.accent);
  EXPECT_EQ(t.graphicOn->GetComponent<Image>()->outlineColor, style.accentRim);
  Slider& s = CreateSlider(deep, "s", {0, 0}, {0, 0}, {100, 10}, 0.5f);
  // The slider's fill uses the button colour, while the fill of a bar below uses the accent.
  EXPECT_EQ(s.fill->color, style.button);
  Image& fill = CreateBar(deep, "bar", {0, 0}, {0, 0}, {100, 10});
  EXPECT_EQ(fill.color, style.accent);
  // CreateBar returns the fill; the track behind it is its parent and has a colour separate from
  // the track of toggles.
  EXPECT_EQ(fill.transform().parent()->gameObject().GetComponent<Image>()->color, style.barTrack);

  const engine::Color given{0.9f, 0.8f, 0.7f, 1};
  EXPECT_EQ(CreatePanel(deep, "given", {0, 0}, {0, 0}, {10, 10}, given).color, given);
  EXPECT_EQ(CreateBar(deep, "given", {0, 0}, {0, 0}, {100, 10}, given).color, given);

  Canvas& plain = CreateCanvas(*e, "Plain");
  EXPECT_EQ(CreatePanel(plain.transform(), "p", {0, 0}, {0, 0}, {10, 10}).color,
            WidgetStyle{}.panel);
  GameObject& loose = e->CreateObject("NoCanvas");
  EXPECT_EQ(CreateText(loose.transform(), "t", "", {0, 0}, {0, 0}, {10, 10}).color,
            WidgetStyle{}.ink);
}

}  // namespace
