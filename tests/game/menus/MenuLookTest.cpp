// The menu and its windows drawn in English and Russian: every text fits its box, the menu's
// blocks and the HUD's keep apart, and nothing reaches into the banner's strip. With
// HORSEGAME_SHOTS_DIR set, the frames are written there as PNG files for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/ads/BannerPlacement.h"
#include "game/core/CustomToast.h"
#include "game/gameservice/GameServiceManager.h"
#include "game/menus/SettingsWindow.h"
#include "game/quests/DailyQuestsWindow.h"
#include "support/EnvGuard.h"
#include "support/GlContext.h"
#include "support/TextFit.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

using menu_test::MenuRun;

// Shown texts under `root` whose laid-out glyphs leave their rectangle.
using testing_support::Overflowing;

const engine::ui::Rect& RectOf(engine::GameObject& o) {
  return *o.GetComponent<engine::ui::Rect>();
}

bool Overlap(const engine::ui::Rect& a, const engine::ui::Rect& b) {
  return a.canvasMin.x < b.canvasMax.x && b.canvasMin.x < a.canvasMax.x &&
         a.canvasMin.y < b.canvasMax.y && b.canvasMin.y < a.canvasMax.y;
}

class MenuLook : public ::testing::TestWithParam<const char*> {};

TEST_P(MenuLook, EveryTextFitsAndTheBlocksKeepApartAboveTheBanner) {
  const std::string language = GetParam();
  testing_support::EnvGuard lang("HORSEGAME_LANGUAGE", language);
  testing_support::GlContext gl(540, 960);
  ASSERT_TRUE(gl.ok()) << gl.error();
  MenuRun m("menu-look-" + language, 2, 100, 0,
            R"({"formats": {"appOpen": {"fill": 0}}, "services": {"gamesLatency": 0.1}})");
  auto* renderer = &gl.AddRenderer(m.engine());
  // Drawn only when looked at: software GL every frame would take most of the test's time.
  renderer->SetEnabled(false);
  ASSERT_NE(m.controller(), nullptr);
  auto& menu = m.menu();
  const char* dir = std::getenv("HORSEGAME_SHOTS_DIR");
  auto shot = [&](const std::string& name, engine::GameObject& root) {
    m.run().Seconds(0.6);  // past the fades
    EXPECT_TRUE(root.activeInHierarchy()) << name;
    for (const std::string& bad : Overflowing(m.engine(), root))
      ADD_FAILURE() << name << " (" << language << "): " << bad << " leaves its box";
    renderer->DrawFrame();
    if (dir)
      renderer->ReadScreen().WritePng(std::string(dir) + "/look-" + name + "-" + language + ".png");
  };
  shot("menu", menu.gameObject());

  // The menu's blocks and the HUD's coins and keys: no two on top of each other.
  engine::Transform& m0 = menu.transform();
  std::vector<std::pair<std::string, const engine::ui::Rect*>> blocks;
  for (const char* name : {"SettingsButton", "DailyQuestButton", "LevelPanel", "TapToPlay",
                           "JumpPower", "ShopButton"}) {
    engine::Transform* t = m0.Find(name);
    ASSERT_NE(t, nullptr) << name;
    blocks.emplace_back(name, &RectOf(t->gameObject()));
  }
  engine::Transform& hud = m.windows().hudWindow->transform();
  blocks.emplace_back("Coins", &RectOf(hud.Find("Coins")->gameObject()));
  blocks.emplace_back("Keys", &RectOf(hud.Find("Keys")->gameObject()));
  for (size_t i = 0; i < blocks.size(); ++i)
    for (size_t j = i + 1; j < blocks.size(); ++j)
      EXPECT_FALSE(Overlap(*blocks[i].second, *blocks[j].second))
          << blocks[i].first << " and " << blocks[j].first << " overlap";
  // The banner's strip starts where the room ends: every block ends above it.
  const auto& room = RectOf(menu.transform().parent()->gameObject());
  auto* offset = menu.transform().parent()->gameObject().GetComponent<AdsSystem::AdsBannerOffset>();
  ASSERT_NE(offset, nullptr);
  EXPECT_GT(offset->zoneHeight(), 0) << "the banner's strip is kept free";
  const float canvasTall = m.Canvas(menu).size().y;
  EXPECT_LE(room.canvasMax.y, canvasTall - offset->zoneHeight() + 0.5f);
  for (const auto& [name, rect] : blocks)
    EXPECT_LE(rect->canvasMax.y, room.canvasMax.y + 0.5f) << name;
  // The network's drawn banner fits the strip kept for it, in this window's size too.
  engine::GameObject* banner = m.engine().Find("AdBanner");
  ASSERT_NE(banner, nullptr) << "the banner is shown";
  const auto& strip = RectOf(banner->transform().Find("Strip")->gameObject());
  EXPECT_GT(strip.canvasMax.y - strip.canvasMin.y, 0);
  EXPECT_LE(strip.canvasMax.y - strip.canvasMin.y, offset->zoneHeight() + 0.5f);

  menu.jumpUpgradeBuyButton->OnClick.Raise();  // 100 coins: too few
  auto* toast = m.engine().FindObjectOfType<CustomToast>(true);
  ASSERT_NE(toast, nullptr);
  m.run().Seconds(0.3);
  ASSERT_TRUE(toast->showing());
  for (const std::string& bad : Overflowing(m.engine(), toast->gameObject()))
    ADD_FAILURE() << "toast (" << language << "): " << bad << " leaves its box";
  renderer->DrawFrame();
  if (dir) renderer->ReadScreen().WritePng(std::string(dir) + "/look-toast-" + language + ".png");
  m.run().Seconds(1.5);

  menu.OnSettingsButton();
  shot("settings", menu.settingsWindow->gameObject());
  GameServices::GameServiceManager::Instance().Auth({}, false);
  m.run().Seconds(0.3);
  shot("settings-signed-in", menu.settingsWindow->gameObject());
  menu.settingsWindow->OnExit();
  m.run().Seconds(0.5);

  menu.OnDailyQuestButton();
  shot("quests-none", menu.dailyQuestsWindow->gameObject());
  using Managers::DailyQuestSystem::QuestProgress;
  using Managers::DailyQuestSystem::QuestType;
  std::vector<QuestProgress> quests(3);
  const QuestType types[] = {QuestType::TakePhoto, QuestType::LandingExcellent,
                             QuestType::TouchBottle};
  for (int i = 0; i < 3; ++i) {
    quests[i].QuestInfo.questType = types[i];
    quests[i].QuestInfo.rewardValue = 150 * (i + 1);
    quests[i].GoalValue = 10 + i;
    quests[i].ProgressValue = 3 * i;
  }
  menu.dailyQuestsWindow->SetQuests(quests);
  shot("quests", menu.dailyQuestsWindow->gameObject());
  auto& window = *menu.dailyQuestsWindow;
  const auto& done = RectOf(window.continueButton->gameObject());
  for (size_t i = 0; i < window.questItems.size(); ++i) {
    const auto& row = RectOf(window.questItems[i]->gameObject());
    EXPECT_FALSE(Overlap(row, done)) << "quest " << i << " runs under the button";
    if (i > 0) {
      EXPECT_FALSE(Overlap(row, RectOf(window.questItems[i - 1]->gameObject()))) << "quest " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuLook, ::testing::Values("en", "ru"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
