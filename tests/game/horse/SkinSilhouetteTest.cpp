// Skins tell apart by shape: the outlines of the skins' figures, drawn side on through a real GL
// context, differ from each other, not only their colours.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/economy/Skin.h"
#include "game/horse/HorseTemplates.h"
#include "support/GlContext.h"
#include "support/TestEngine.h"

namespace {

using namespace engine::render;
using Managers::ShopManager::Skin;

constexpr int kSize = 96;

// Side on, from in front at three quarters, and from behind and above as the level's camera
// follows the horse (which faces -z).
constexpr glm::vec3 kEyes[] = {{-3.7f, 1.0f, -0.2f}, {-1.7f, 1.8f, -3.3f}, {0.3f, 2.6f, 3.4f}};
constexpr size_t kViews = std::size(kEyes);

// Which pixels the figure covers in each view.
std::vector<bool> Outline(Renderer& renderer, engine::Engine& e, Camera& camera,
                          const std::string& model) {
  std::vector<bool> covered;
  engine::GameObject* figure = e.templates().Instantiate(Horse::FigureTemplateName(model));
  if (!figure) return covered;
  const auto renderers = figure->GetComponentsInChildren<MeshRenderer>(true);
  for (glm::vec3 eye : kEyes) {
    camera.transform().SetPosition(eye);
    camera.transform().SetRotation(LookRotation(glm::vec3(0, 0.85f, -0.15f) - eye));
    const Image img = renderer.Capture(camera, renderers);
    if (img.width() != kSize) return {};
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const engine::Color c = img.At(x, y);
        covered.push_back(c.r > 0.02f || c.g > 0.02f || c.b > 0.02f);
      }
  }
  e.Destroy(figure);
  return covered;
}

TEST(SkinSilhouettes, EveryAnimalSkinHasAnOutlineOfItsOwn) {
  testing_support::GlContext gl(64, 64);
  ASSERT_TRUE(gl.ok()) << gl.error();
  testing_support::TestEngine e("skin-outlines");
  auto& renderer = gl.AddRenderer(*e);
  ASSERT_TRUE(renderer.ok());
  Horse::RegisterHorseTemplates(*e);
  auto& camera = e->CreateObject("camera").AddComponent<Camera>();
  camera.targetTexture = std::make_shared<RenderTarget>(kSize, kSize);
  camera.clearFlags = ClearFlags::SolidColor;
  camera.backgroundColor = engine::Color::Black();
  camera.fieldOfView = 30;
  // Unlit shapes would do as well; a bright sun keeps every lit face clear of the background.
  e->CreateObject("sun").AddComponent<DirectionalLight>().shadows = false;

  struct Drawn {
    std::string name;
    std::vector<bool> covered;
  };
  std::vector<Drawn> drawn;
  for (const auto& n : Utilities::Json::EnumNames<Skin>::kNames) {
    if (static_cast<int>(n.value) >= 200) continue;  // the riders share a horse
    const std::string model = "Horse_" + std::string(n.name);
    drawn.push_back({model, Outline(renderer, *e, camera, model)});
    ASSERT_EQ(drawn.back().covered.size(), kViews * kSize * kSize) << model;
  }
  ASSERT_EQ(drawn.size(), 24u);
  // Two outlines are the same shape when hardly a pixel of either lies outside the other: a
  // recoloured horse differs in none; the closest looks here differ in over 8% of their area.
  for (size_t a = 0; a < drawn.size(); ++a)
    for (size_t b = a + 1; b < drawn.size(); ++b) {
      int either = 0, one = 0;
      for (size_t i = 0; i < drawn[a].covered.size(); ++i) {
        const bool x = drawn[a].covered[i], y = drawn[b].covered[i];
        either += x || y;
        one += x != y;
      }
      ASSERT_GT(either, 0);
      const double apart = static_cast<double>(one) / either;
      EXPECT_GT(apart, 0.06) << drawn[a].name << " and " << drawn[b].name << " differ in "
                             << apart * 100 << "% of their outline";
    }
}

}  // namespace
