/*
 * Builds the pop-up word labels as world meshes instead of UI text. CreateLandingLabels makes one
 * label per grade and hands the pointers to the notification controller. For each,
 * CreateLandingLabel looks up the word, BlockText turns it into small boxes and reports its width,
 * and the plate is sized from that width. The label object turns to the camera while its child
 * "Plate" is scaled and moved by the animator, so the two motions never write to the same
 * transform.
 */
#include "game/horse/LandingLabels.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/horse/Landing.h"
#include "game/localization/TLocalizationManager.h"

namespace Horse {
namespace {

// Turns its object to face the main camera.
class FaceCamera : public engine::Component {
 public:
  void LateUpdate() override {
    auto* camera = engine::render::Camera::main();
    if (!camera) return;
    const glm::vec3 toCamera = camera->transform().position() - transform().position();
    // This is a squared length, so the limit is one millimetre; closer than that there is no
    // usable direction and the last rotation stays.
    if (glm::dot(toCamera, toCamera) < 1e-6f) return;
    transform().SetRotation(engine::render::LookRotation(-toCamera));
  }
};

std::shared_ptr<engine::animation::AnimatorController> LabelController() {
  using engine::animation::AnimationClip;
  auto hidden = std::make_shared<AnimationClip>();
  hidden->name = "Hidden";
  // The track finds its object by name, so "Plate" here must match the child created in
  // CreateLandingLabel.
  hidden->TrackFor("Plate").scale.keys = {{0.0f, glm::vec3(0)}};
  auto show = std::make_shared<AnimationClip>();
  show->name = "Show";
  show->loop = false;
  // Overshoots to 1.25 at 0.15 s, settles at 1 by 0.3 s, holds until 1 s and is gone at 1.3 s. The
  // last key equals Hidden's scale, so the change of state does not show.
  show->TrackFor("Plate").scale.keys = {{0.0f, glm::vec3(0)},
                                        {0.15f, glm::vec3(1.25f)},
                                        {0.3f, glm::vec3(1)},
                                        {1.0f, glm::vec3(1)},
                                        {1.3f, glm::vec3(0)}};
  show->TrackFor("Plate").position.keys = {{0.0f, glm::vec3(0)}, {1.3f, glm::vec3(0, 0.6f, 0)}};
  auto controller = std::make_shared<engine::animation::AnimatorController>();
  controller->AddState("Hidden", hidden);
  controller->AddState("Show", show);
  controller->AddParameter("Start", engine::animation::ParameterType::Trigger);
  // FindState needs "Show" to be added already, so the states come first.
  auto& start = controller->AddAnyStateTransition(controller->FindState("Show"));
  start.conditions.push_back({LandingNotificationItem::Start});
  start.canTransitionToSelf = true;  // a new grade of the same kind restarts its label
  auto& end = controller->AddTransition("Show", "Hidden");
  end.hasExitTime = true;
  end.exitTime = 1.0f;
  return controller;
}

// The word in blocks: each glyph of the interface font sampled on a coarse grid, with a small
// box wherever the glyph mostly covers a cell; chunky lettering in the game's low-poly look,
// lying just in front of the plate (the label's -z faces the camera). Returns the word's width.
constexpr float kLetterCell = 0.022f;  // metres per cell; a capital is about nine cells tall

float BlockText(const engine::ui::FontAtlas& fonts, const std::u32string& text, float cell,
                std::vector<engine::render::MeshPart>& out) {
  using engine::ui::FontAtlas;
  if (!fonts.ok() || text.empty()) return 0;
  constexpr float kCellPx = FontAtlas::kBakeSize / 12;  // bake pixels per cell
  const float top = fonts.ascent() * 0.78f;             // capitals' top above the baseline
  // The grid ends 2% of the ascent below the baseline, so the tails of letters such as "g" are cut
  // off.
  const int rows = static_cast<int>(std::ceil((top + fonts.ascent() * 0.02f) / kCellPx));
  float pen = 0;
  std::vector<std::pair<int, int>> cells;
  auto coverage = [&](const engine::ui::GlyphInfo& g, float gx, float gy) {
    // gx, gy: bake pixels relative to the glyph's pen position, y down from the baseline
    const glm::vec2 span = g.offset1 - g.offset0;
    if (span.x <= 0 || span.y <= 0) return 0.0f;
    const glm::vec2 t = (glm::vec2(gx, gy) - g.offset0) / span;
    // The glyphs sit side by side in the atlas: stay clear of the edges of this one's box.
    if (t.x < 0.03f || t.y < 0.03f || t.x > 0.97f || t.y > 0.97f) return 0.0f;
    const glm::vec2 uv = g.uv0 + t * (g.uv1 - g.uv0);
    const int x =
        std::clamp(static_cast<int>(uv.x * FontAtlas::kAtlasSize), 0, FontAtlas::kAtlasSize - 1);
    const int y =
        std::clamp(static_cast<int>(uv.y * FontAtlas::kAtlasSize), 0, FontAtlas::kAtlasSize - 1);
    return fonts.pixels()[static_cast<size_t>(y) * FontAtlas::kAtlasSize + x] / 255.0f;
  };
  for (char32_t c : text) {
    const engine::ui::GlyphInfo* g = fonts.Glyph(c, true);
    // A character without a glyph adds neither blocks nor width.
    if (!g) continue;
    // Columns are counted from the start of the word, not of the glyph, so all letters share one
    // grid; the pen is taken off again when sampling.
    const int first = static_cast<int>(std::floor((pen + g->offset0.x) / kCellPx));
    const int last = static_cast<int>(std::ceil((pen + g->offset1.x) / kCellPx));
    for (int col = first; col < last; ++col)
      for (int row = 0; row < rows; ++row) {
        float sum = 0;
        for (int sy = 0; sy < 3; ++sy)
          for (int sx = 0; sx < 3; ++sx)
            sum += coverage(*g, (col + (sx + 0.5f) / 3) * kCellPx - pen,
                            (row + (sy + 0.5f) / 3) * kCellPx - top);
        // Nine samples per cell: five fully covered ones give 0.56 and fill it, four give 0.44 and
        // leave it empty.
        if (sum / 9 > 0.45f) cells.emplace_back(col, row);
      }
    pen += g->advance;
  }
  const float width = pen / kCellPx * cell;
  auto block = engine::render::Meshes::Box(glm::vec3(cell, cell, cell * 0.8f));
  for (auto [col, row] : cells) {
    // Centres the word on the plate: with 10 rows, row 0 lies 4.5 cells above the middle and row 9
    // as far below. The plate is 0.04 deep, so its front is at -0.02, and adding half a block's
    // depth (0.4 of a cell) rests the block's back on it.
    const glm::vec3 at((col + 0.5f) * cell - width * 0.5f, (rows * 0.5f - row - 0.5f) * cell,
                       -0.02f - cell * 0.4f);
    out.push_back({block, glm::translate(glm::mat4(1), at), engine::Color::White()});
  }
  return width;
}

}  // namespace

LandingNotificationItem& CreateLandingLabel(engine::Engine& engine, engine::Transform& parent,
                                            engine::Color color, const std::string& textKey) {
  using engine::render::Meshes::Box;
  // Read once and built into the mesh, so a later change of language does not alter a label that
  // already exists.
  const std::string text = TTools::TLocalizationManager::Instance().GetLocalText(textKey);
  std::vector<engine::render::MeshPart> parts;
  const float width = BlockText(engine::ui::UiSystem::Of(engine).fonts(),
                                engine::ui::DecodeUtf8(text), kLetterCell, parts);
  engine::GameObject& label = engine.CreateObject("LandingLabel", &parent);
  label.AddComponent<FaceCamera>();
  engine::GameObject& plate = engine.CreateObject("Plate", &label.transform());
  // Hidden from the moment it is created, before the animator has set any scale.
  plate.transform().SetLocalScale(glm::vec3(0));
  // Leaves a margin of 0.08 at each end of the word; with no text or no usable font the width is 0
  // and a plate 0.16 wide remains.
  parts.push_back({engine::render::Meshes::RoundedBox({width + 0.16f, 0.36f, 0.04f}, 0.08f, 1),
                   glm::mat4(1), color});
  auto& renderer = plate.AddComponent<engine::render::MeshRenderer>(
      engine::render::Meshes::Combine(parts),
      engine::render::Material::Unlit(engine::Color::White()));
  renderer.castShadows = false;
  auto& item = label.AddComponent<LandingNotificationItem>();
  // The animator sits on the label, the parent of the "Plate" its clips name.
  item.notifyAnimator = &label.AddComponent<engine::animation::Animator>(LabelController());
  return item;
}

void CreateLandingLabels(engine::Engine& engine, LandingNotificationController& notification) {
  // All three labels share this parent and get no offset, so they occupy the same spot and only
  // their zero scale keeps the idle ones out of sight.
  engine::Transform& parent = notification.transform();
  notification.excellent =
      &CreateLandingLabel(engine, parent, {0.3f, 0.75f, 0.3f, 1}, "landing_excellent_label");
  notification.headshot =
      &CreateLandingLabel(engine, parent, {0.9f, 0.32f, 0.25f, 1}, "landing_headshot_label");
  notification.backside =
      &CreateLandingLabel(engine, parent, {0.92f, 0.62f, 0.15f, 1}, "landing_backside_label");
}

}  // namespace Horse
